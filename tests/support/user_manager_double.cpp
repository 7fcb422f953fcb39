/*
 * Plays the unit manager on the bus with plain lists and maps in place of processes. Reload copies
 * unit texts from the folder into the loaded map, starting looks a unit up there and remembers the
 * text it started from, and stopping only takes it off the active list. Enabling and disabling
 * work on symlinks in the folder and do not consult the loaded units. A call is logged before it
 * can be refused, so the log also shows failed attempts.
 */
#include "user_manager_double.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace tandivo::test {

// The order of the three strings is the wire format, and the reading operator must follow the same
// order.
QDBusArgument &operator<<(QDBusArgument &out, const UnitFileChange &change)
{
    out.beginStructure();
    out << change.type << change.file << change.destination;
    out.endStructure();
    return out;
}

const QDBusArgument &operator>>(const QDBusArgument &in, UnitFileChange &change)
{
    in.beginStructure();
    in >> change.type >> change.file >> change.destination;
    in.endStructure();
    return in;
}

UserManagerDouble::UserManagerDouble(const PrivateBus &bus, QString unitFolder)
    : unitPath{unitFolder, QStringLiteral("/etc/systemd/user"), QStringLiteral("/usr/lib/systemd/user")},
      m_folder(std::move(unitFolder))
{
    // The element type and its list are registered before the object is exported, because QtDBus
    // needs both to marshal the lists of changes.
    qDBusRegisterMetaType<UnitFileChange>();
    qDBusRegisterMetaType<QList<UnitFileChange>>();
    QDBusConnection c = bus.connect(QStringLiteral("user-manager"));
    m_connection = c.name();
    // The object is registered before the name is claimed, so a client that sees the name already
    // finds the object behind it.
    if (!c.isConnected() ||
        !c.registerObject(QStringLiteral("/org/freedesktop/systemd1"), this,
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
        !c.registerService(QStringLiteral("org.freedesktop.systemd1")))
        throw std::runtime_error("UserManagerDouble: the name is not ours");
}

UserManagerDouble::~UserManagerDouble()
{
    QDBusConnection c(m_connection);
    c.unregisterService(QStringLiteral("org.freedesktop.systemd1"));
    c.unregisterObject(QStringLiteral("/org/freedesktop/systemd1"));
    QDBusConnection::disconnectFromBus(m_connection);
}

bool UserManagerDouble::refused(const QString &method)
{
    if (refuse != method)
        return false;
    // Sending the error also marks the reply as delayed, so whatever the slot returns afterwards
    // is not sent. This needs a D-Bus call in progress.
    sendErrorReply(QDBusError::Failed, QStringLiteral("refused by the test"));
    return true;
}

void UserManagerDouble::Reload()
{
    calls << QStringLiteral("Reload");
    if (refused(QStringLiteral("Reload")))
        return;
    // Rebuilt from nothing, so a unit whose file was deleted disappears, while a refused reload
    // keeps the earlier texts. Active units are left alone.
    loaded.clear();
    const QDir folder(m_folder);
    for (const QString &name :
         folder.entryList({QStringLiteral("*.timer"), QStringLiteral("*.service")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            loaded.insert(name, QString::fromUtf8(file.readAll()));
    }
}

// The method name serves both as the log entry and as the key compared with the refusal setting.
QDBusObjectPath UserManagerDouble::start(const QString &method, const QString &name, const QString &mode)
{
    calls << QStringLiteral("%1 %2 %3").arg(method, name, mode);
    if (refused(method))
        return {};
    if (!loaded.contains(name)) {
        sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                       QStringLiteral("Unit %1 not found.").arg(name));
        return {};
    }
    // Restarting an active unit must not list it twice, yet its started text is still replaced by
    // what the last Reload read.
    if (!active.contains(name))
        active << name;
    started.insert(name, loaded.value(name));
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1"));
}

QDBusObjectPath UserManagerDouble::StartUnit(const QString &name, const QString &mode)
{
    // A timer that has fired stays active: starting it again changes nothing.
    if (active.contains(name)) {
        // Logged here because start() is not reached; the started text stays that of the earlier
        // start.
        calls << QStringLiteral("StartUnit %1 %2").arg(name, mode);
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1"));
    }
    return start(QStringLiteral("StartUnit"), name, mode);
}

QDBusObjectPath UserManagerDouble::RestartUnit(const QString &name, const QString &mode)
{
    return start(QStringLiteral("RestartUnit"), name, mode);
}

QDBusObjectPath UserManagerDouble::StopUnit(const QString &name, const QString &mode)
{
    calls << QStringLiteral("StopUnit %1 %2").arg(name, mode);
    if (refused(QStringLiteral("StopUnit")))
        return {};
    // Either is enough: a unit whose file was deleted before a Reload is no longer loaded but may
    // still be active, and can be stopped.
    if (!loaded.contains(name) && !active.contains(name)) {
        sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"),
                       QStringLiteral("Unit %1 not loaded.").arg(name));
        return {};
    }
    active.removeAll(name);
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/2"));
}

// QtDBus treats the non-const reference as a further output, so the reply carries the flag and
// then the list of changes.
bool UserManagerDouble::EnableUnitFiles(const QStringList &files, bool, bool,
                                        QList<tandivo::test::UnitFileChange> &changes)
{
    calls << QStringLiteral("EnableUnitFiles ") + files.join(QLatin1Char(' '));
    if (refused(QStringLiteral("EnableUnitFiles")))
        return false;
    const QDir folder(m_folder);
    folder.mkpath(QStringLiteral("timers.target.wants"));
    for (const QString &unit : files) {
        const QString link = folder.filePath(QStringLiteral("timers.target.wants/") + unit);
        // Only a link newly made is reported: enabling the same unit twice gives one change, then
        // none. The check looks at the link itself, so one whose target is gone still counts as
        // present.
        if (!QFileInfo(link).isSymLink() && QFile::link(folder.filePath(unit), link))
            changes.append({QStringLiteral("symlink"), link, folder.filePath(unit)});
    }
    return true;
}

QList<tandivo::test::UnitFileChange> UserManagerDouble::DisableUnitFiles(const QStringList &files, bool)
{
    calls << QStringLiteral("DisableUnitFiles ") + files.join(QLatin1Char(' '));
    QList<UnitFileChange> changes;
    if (refused(QStringLiteral("DisableUnitFiles")))
        return changes;
    const QDir folder(m_folder);
    for (const QString &unit : files) {
        const QString link = folder.filePath(QStringLiteral("timers.target.wants/") + unit);
        // Works after the unit file was deleted too, since the link is tested and removed without
        // touching its target. A unit that was not enabled adds no change.
        if (QFileInfo(link).isSymLink() && QFile::remove(link))
            changes.append({QStringLiteral("unlink"), link, QString()});
    }
    return changes;
}

} // namespace tandivo::test
