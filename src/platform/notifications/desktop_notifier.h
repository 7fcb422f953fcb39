#pragma once

// Desktop notifications shown at once through the desktop's notification
// server (org.freedesktop.Notifications over D-Bus). The caller's own id
// names a notification: showing under an id replaces the one shown under it.
//
//     DbusNotifier notifier;                       // the session bus
//     const bool shown = co_await notifier.show(8802, {tr("Today's cash"), text});

#include <QCoro/QCoroTask>

#include <QDBusConnection>
#include <QString>

#include <map>
#include <memory>

namespace tandivo::platform {

struct DesktopNotice
{
    QString title;
    QString body; // plain text: escaped only for a server that reads markup in it
};

class DesktopNotifier
{
public:
    virtual ~DesktopNotifier() = default;
    // Whether a notification server answers; asked again on every call.
    virtual QCoro::Task<bool> serverPresent() = 0;
    // Shows `notice` under `id`; false when no server took it.
    virtual QCoro::Task<bool> show(int id, DesktopNotice notice) = 0;
    // Takes back what is shown under `id`, if anything.
    virtual QCoro::Task<> withdraw(int id) = 0;
};

class DbusNotifier final : public DesktopNotifier
{
public:
    // `bus`: the session bus unless a test gives its private one.
    explicit DbusNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                          QString appName = QStringLiteral("Tandivo"));

    QCoro::Task<bool> serverPresent() override;
    QCoro::Task<bool> show(int id, DesktopNotice notice) override;
    QCoro::Task<> withdraw(int id) override;

private:
    QDBusConnection m_bus;
    QString m_appName;
    // Our id -> the server's, of what was shown. Shared with the calls under
    // way, which may end after the notifier is gone.
    std::shared_ptr<std::map<int, uint>> m_serverIds = std::make_shared<std::map<int, uint>>();
};

} // namespace tandivo::platform
