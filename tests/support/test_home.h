#pragma once

// A temporary folder that holds the preference file, the database and the
// print files of one test (through TANDIVO_HOME); removed at the end.

#include <QString>
#include <QTemporaryDir>

namespace tandivo::test {

class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString preferencesFile() const;
    QString databaseFile() const; // documents/kovani.sqlite

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace tandivo::test
