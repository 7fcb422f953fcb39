#pragma once

// Desktop notifications armed for a wall-clock moment. The desktop holds no
// notification for later, so the running application keeps each one and
// shows it when its moment comes; with the application closed none comes.
// One per name (NoticeId: a purpose and a number): arming a name again
// replaces what was armed under it. A notification fires once and is then
// forgotten; one armed daily is armed again for the next day as it fires.
// One shown at once (showNow) touches nothing of another purpose, armed or on
// screen, even under the same number.
//
//     const platform::NoticeId reminder{QStringLiteral("cashReminder"), 8801};
//     NotificationSchedule &notices = scope.shared<platform::NotificationSchedule>();
//     notices.arm(reminder, nextOccurrence(now, QTime(18, 0), zone), {tr("Today's cash"), text});
//
// The moment is checked against the clock at least every minute, so a
// machine that slept or a clock that was set wakes it on time, not late.

#include "platform/notifications/desktop_notifier.h"

#include "core/clock.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace tandivo::platform {

class NotificationSchedule : public QObject
{
    Q_OBJECT
public:
    // The session bus's notification server and the system clock.
    NotificationSchedule();
    NotificationSchedule(std::unique_ptr<DesktopNotifier> notifier, const Clock &clock);
    ~NotificationSchedule() override;

    // Whether notifications can be shown here (a server answers).
    QCoro::Task<bool> available();
    // Shows one at once; false when no server took it. What is armed stays.
    QCoro::Task<bool> showNow(NoticeId id, DesktopNotice notice);
    // Arms `id` for `at`, in place of what was armed under it.
    void arm(NoticeId id, QDateTime at, DesktopNotice notice);
    // Asked when a daily notification comes due: false leaves that day's
    // out. It is armed for the next day either way.
    using ShowIf = std::function<QCoro::Task<bool>()>;

    // Arms `id` for `first`, then for each next day the clock of `zone`
    // shows `at` (nextOccurrence); with `showIf`, shown only on the days it
    // answers true (and on those where it fails).
    void armDaily(NoticeId id, QDateTime first, QTime at, QTimeZone zone, DesktopNotice notice, ShowIf showIf = {});
    void cancel(NoticeId id);
    // When `id` is due; none when nothing is armed under it.
    std::optional<QDateTime> armedAt(NoticeId id) const;
    // How often the clock is looked at while waiting (at most; a minute).
    void setLongestWait(std::chrono::milliseconds wait);

Q_SIGNALS:
    // A notification came due and was handed to the server (`shown` false
    // when none took it).
    void fired(NoticeId id, bool shown);
    // A daily notification came due and its ShowIf left it out (or it was
    // taken back while ShowIf was asked).
    void passedOver(NoticeId id);

private:
    struct Armed
    {
        QDateTime at;
        DesktopNotice notice;
        std::optional<std::pair<QTime, QTimeZone>> daily;
        ShowIf showIf;
        std::unique_ptr<QTimer> timer;
    };
    void wait(const NoticeId &id);
    void drop(Armed &armed);
    void check(const NoticeId &id);
    QCoro::Task<> fire(NoticeId id, DesktopNotice notice, ShowIf showIf);

    std::unique_ptr<DesktopNotifier> m_notifier;
    const Clock &m_clock;
    std::map<NoticeId, Armed> m_armed;
    std::chrono::milliseconds m_longestWait{60000};
};

} // namespace tandivo::platform
