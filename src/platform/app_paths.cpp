/*
 * Chooses each place from TANDIVO_HOME when it is set, else from Qt's standard locations, and
 * makes the private folders as they are asked for.
 */
#include "platform/app_paths.h"

#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tandivo::platform {

namespace {

QString home()
{
    // Read anew at each call; unset and empty both give an empty string, and so lead to the
    // standard locations.
    return qEnvironmentVariable("TANDIVO_HOME");
}

QString ensureDir(const QString &path, bool privateDir)
{
    if (privateDir)
        makePrivateDir(path);
    else
        QDir().mkpath(path);
    return path;
}

} // namespace

QString appDocumentsDir()
{
    if (!home().isEmpty())
        return ensureDir(home() + QStringLiteral("/documents"), true);
    // This location includes the names main gives the application, so a call before they are set
    // could answer another folder.
    return ensureDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), true);
}

QString preferencesFile()
{
    if (!home().isEmpty())
        return home() + QStringLiteral("/preferences.ini");
    return ensureDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), true) +
           QStringLiteral("/preferences.ini");
}

QString privateTempDir()
{
    if (!home().isEmpty())
        return ensureDir(home() + QStringLiteral("/print"), true);
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt may know no runtime folder; without this fallback the path would become /tandivo-print,
    // at the root of the file system.
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return ensureDir(base + QStringLiteral("/tandivo-print"), true);
}

QString userUnitDir()
{
    if (!home().isEmpty())
        return home() + QStringLiteral("/systemd/user");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/systemd/user");
}

} // namespace tandivo::platform
