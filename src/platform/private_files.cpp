/*
 * Creates files and folders closed to group and others, and changes the mode of existing ones only
 * when it grants those classes something.
 */
#include "platform/private_files.h"

#include <QDir>
#include <QFile>

namespace tandivo::platform {

namespace {

constexpr QFileDevice::Permissions groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

void makePrivateFile(const QString &path)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(path);
    if (!file.exists()) {
        // The mode is given at creation, and NewOnly makes the open fail rather than truncate a
        // file that appeared since the check.
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
        return;
    }
    // 0644 becomes 0600, while 0400 has none of these bits and keeps its mode.
    if (file.permissions() & groupOrOthers)
        file.setPermissions(ownerOnly);
}

void makePrivateDir(const QString &path)
{
    QDir().mkpath(path);
    // A folder just made passes the same check as an old one: 0755 becomes 0700.
    if (QFile::permissions(path) & groupOrOthers)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace tandivo::platform
