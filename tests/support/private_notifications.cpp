/*
 * PrivateBus writes a bus configuration into its temporary folder, starts dbus-daemon on it and
 * reads the address the daemon prints. NotificationServerDouble connects to that address, takes
 * the desktop notification name and records what its exported slots receive. Those slots are
 * called through Qt's event loop, so the thread that owns the double must keep it running.
 */
#include "private_notifications.h"

#include <QDBusConnectionInterface>
#include <QFile>

#include <atomic>
#include <stdexcept>

namespace tandivo::test {

PrivateBus::PrivateBus()
{
    const QString config = m_dir.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("PrivateBus: no configuration file");
    // The socket lies in the temporary folder too, and own="*" is what lets the double claim its
    // service name.
    file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                   .arg(m_dir.filePath(QStringLiteral("bus")))
                   .toUtf8());
    // Closing flushes QFile's buffer, so the daemon finds the complete text.
    file.close();
    // With --nofork the daemon stays the very process m_daemon holds, which the destructor relies
    // on to stop it; --print-address sends the address to the output read below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(5000))
        throw std::runtime_error("PrivateBus: dbus-daemon did not start");
    // Output may arrive in pieces, so this waits for a whole line, up to five seconds for each
    // piece.
    while (!m_daemon.canReadLine())
        if (!m_daemon.waitForReadyRead(5000))
            throw std::runtime_error("PrivateBus: dbus-daemon gave no address");
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    m_daemon.kill(); // the daemon this object started, by its process
    // Members are destroyed in reverse order, so the daemon gets time to end before m_dir removes
    // the folder with its socket.
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateBus::connect(const QString &name) const
{
    // Qt hands back the existing connection when a name is reused. The counter keeps them apart:
    // asking for "app" twice can give "app1" and "app2".
    static std::atomic<int> made{0};
    return QDBusConnection::connectToBus(m_address, name + QString::number(++made));
}

NotificationServerDouble::NotificationServerDouble(const PrivateBus &bus)
{
    QDBusConnection c = bus.connect(QStringLiteral("notification-server"));
    m_connection = c.name();
    // The object is registered before the name, so a client that sees the name appear finds the
    // object already there.
    if (!c.isConnected() ||
        !c.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots) ||
        !c.registerService(QStringLiteral("org.freedesktop.Notifications")))
        throw std::runtime_error("NotificationServerDouble: the name is not ours");
}

NotificationServerDouble::~NotificationServerDouble()
{
    QDBusConnection c(m_connection);
    c.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    c.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(m_connection);
}

QList<uint> NotificationServerDouble::open() const
{
    QList<uint> ids;
    // A replacement repeats its id in the list, so each id is taken once: shown 1, 2, 1 with 2
    // closed gives just 1.
    for (const Shown &s : shown)
        if (!ids.contains(s.id) && !closed.contains(s.id))
            ids.append(s.id);
    return ids;
}

uint NotificationServerDouble::Notify(const QString &appName, uint replacesId, const QString &,
                                      const QString &summary, const QString &body, const QStringList &actions,
                                      const QVariantMap &, int)
{
    // Zero means "replaces nothing", which is why m_next starts at 1. A replacement keeps the id
    // it names and uses up no new one.
    const uint id = replacesId ? replacesId : m_next++;
    shown.append({appName, replacesId, summary, body, id, actions});
    return id;
}

void NotificationServerDouble::CloseNotification(uint id)
{
    closed.append(id);
}

QStringList NotificationServerDouble::GetCapabilities()
{
    return capabilities;
}

QString NotificationServerDouble::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    // A direct C++ call has no D-Bus message to answer later, so it gets its answer at once even
    // while holding. For a held call the delayed reply makes Qt ignore the empty return value.
    if (holdServerInformation && calledFromDBus()) {
        setDelayedReply(true);
        m_held.append(message());
        return {};
    }
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("double");
}

void NotificationServerDouble::answerHeld()
{
    QDBusConnection c(m_connection);
    // A reply lists the return value first and then the output parameters in their declared order:
    // name, vendor, version, specification version.
    for (const QDBusMessage &call : std::as_const(m_held))
        c.send(call.createReply({QStringLiteral("double"), QStringLiteral("tests"), QStringLiteral("1"),
                                 QStringLiteral("1.2")}));
    // Without this a second call would answer the same messages again.
    m_held.clear();
}

} // namespace tandivo::test
