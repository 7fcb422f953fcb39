/*
 * Points TANDIVO_HOME at a temporary folder for as long as the object lives, then restores the
 * earlier environment.
 */
#include "test_home.h"

#include <QDir>

namespace tandivo::test {

TestHome::TestHome()
    : m_previous(qgetenv("TANDIVO_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("TANDIVO_HOME"))
{
    qputenv("TANDIVO_HOME", m_dir.path().toUtf8());
}

TestHome::~TestHome()
{
    // A variable set to an empty value differs from an unset one, hence the flag.
    if (m_hadPrevious)
        qputenv("TANDIVO_HOME", m_previous);
    else
        qunsetenv("TANDIVO_HOME");
}

QString TestHome::preferencesFile() const
{
    return m_dir.filePath(QStringLiteral("preferences.ini"));
}

QString TestHome::databaseFile() const
{
    return m_dir.filePath(QStringLiteral("documents/kovani.sqlite"));
}

} // namespace tandivo::test
