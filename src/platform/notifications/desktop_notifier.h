#pragma once

// Desktop notifications shown at once through the desktop's notification
// server (org.freedesktop.Notifications over D-Bus). A notification is named
// by what it is for and the caller's number: showing under a name replaces
// the one shown under it, and never one of another purpose, even where two
// purposes use the same number.
//
//     const platform::NoticeId test{QStringLiteral("cashReminderTest"), 8802};
//     DbusNotifier notifier;                       // the session bus
//     const bool shown = co_await notifier.show(test, {tr("Today's cash"), text});

#include <QCoro/QCoroTask>

#include <QDBusConnection>
#include <QMetaType>
#include <QString>

#include <map>
#include <memory>

namespace tandivo::platform {

// A notification's name: its purpose ("cashReminder", "dailySummary") and
// the number the caller gives it within that purpose.
struct NoticeId
{
    QString purpose;
    int number = 0;

    friend bool operator==(const NoticeId &a, const NoticeId &b)
    {
        return a.number == b.number && a.purpose == b.purpose;
    }
    friend bool operator<(const NoticeId &a, const NoticeId &b)
    {
        return a.number != b.number ? a.number < b.number : a.purpose < b.purpose;
    }
};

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
    virtual QCoro::Task<bool> show(NoticeId id, DesktopNotice notice) = 0;
    // Takes back what is shown under `id`, if anything.
    virtual QCoro::Task<> withdraw(NoticeId id) = 0;
};

class DbusNotifier final : public DesktopNotifier
{
public:
    // `bus`: the session bus unless a test gives its private one.
    explicit DbusNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                          QString appName = QStringLiteral("Tandivo"));

    QCoro::Task<bool> serverPresent() override;
    QCoro::Task<bool> show(NoticeId id, DesktopNotice notice) override;
    QCoro::Task<> withdraw(NoticeId id) override;

private:
    QDBusConnection m_bus;
    QString m_appName;
    // Our name -> the server's id, of what was shown. Shared with the calls
    // under way, which may end after the notifier is gone.
    std::shared_ptr<std::map<NoticeId, uint>> m_serverIds = std::make_shared<std::map<NoticeId, uint>>();
};

} // namespace tandivo::platform

Q_DECLARE_METATYPE(tandivo::platform::NoticeId)
