#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tandivo::platform {

namespace {

QString home()
{
    return qEnvironmentVariable("TANDIVO_HOME");
}

QString ensureDir(const QString &path, bool privateDir)
{
    QDir().mkpath(path);
    if (privateDir)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

QString appDocumentsDir()
{
    if (!home().isEmpty())
        return ensureDir(home() + QStringLiteral("/documents"), false);
    return ensureDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), false);
}

QString preferencesFile()
{
    if (!home().isEmpty())
        return home() + QStringLiteral("/preferences.ini");
    return ensureDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), false) +
           QStringLiteral("/preferences.ini");
}

QString privateTempDir()
{
    if (!home().isEmpty())
        return ensureDir(home() + QStringLiteral("/print"), true);
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return ensureDir(base + QStringLiteral("/tandivo-print"), true);
}

} // namespace tandivo::platform
