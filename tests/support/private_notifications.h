#pragma once

// A D-Bus session bus of the test's own, never the user's: a dbus-daemon
// with no service folders (nothing installed is started on demand), stopped
// by its process id when the test ends. And a notification server on it
// that records every call, as a desktop's would receive them.
//
//     PrivateBus bus;
//     NotificationServerDouble server(bus);
//     DbusNotifier notifier(bus.connect(QStringLiteral("app")));
//     wait(notifier.show({QStringLiteral("test"), 8802}, {title, body}));
//     QCOMPARE(server.shown.back().title, title);

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace tandivo::test {

class PrivateBus
{
public:
    // Throws std::runtime_error when the daemon does not start.
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    QString address() const { return m_address; }
    // A connection of its own to this bus, under a name unique in the process.
    QDBusConnection connect(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

class NotificationServerDouble : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown
    {
        QString app;
        uint replaces = 0;
        QString title;
        QString body;
        uint id = 0; // what the server answered
        QStringList actions; // key and label pairs of buttons
    };

    // Owns org.freedesktop.Notifications on a connection of its own.
    explicit NotificationServerDouble(const PrivateBus &bus);
    ~NotificationServerDouble() override;

    QList<Shown> shown;
    QList<uint> closed;
    // What GetCapabilities announces ("body-markup": the body is read as markup).
    QStringList capabilities{QStringLiteral("body")};
    // The ids shown and not closed.
    QList<uint> open() const;
    // While true, GetServerInformation gets no answer until answerHeld():
    // a desktop's server that is slow to say it is there.
    bool holdServerInformation = false;
    int held() const { return int(m_held.size()); }
    void answerHeld();

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

private:
    QString m_connection;
    uint m_next = 1;
    QList<QDBusMessage> m_held;
};

} // namespace tandivo::test
