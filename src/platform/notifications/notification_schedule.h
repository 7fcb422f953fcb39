#pragma once

// Desktop notifications armed for a wall-clock moment. A daily notice
// (keepDaily) is kept by the desktop's user service manager where one
// answers: its timer runs this program with "--notify <name>" at the moment,
// whether or not the application runs then, and the running application
// shows nothing of its own (no notice twice); once the moment has passed it
// arms the next day's. Where no manager takes it, the running application
// keeps the notice and shows it itself, so with the application closed none
// comes. Notices armed with arm() or armDaily() are always the
// application's own. One per name (NoticeId: a purpose and a number): arming
// a name again replaces what was armed under it, timer included. A
// notification fires once and is then forgotten; one armed daily is armed
// again for the next day as it fires. One shown at once (showNow) touches
// nothing of another purpose, armed or on screen, even under the same number.
//
//     const platform::NoticeId reminder{QStringLiteral("cashReminder"), 8801};
//     NotificationSchedule &notices = scope.shared<platform::NotificationSchedule>();
//     const QDateTime first = nextOccurrence(now, QTime(18, 0), zone);
//     co_await notices.keepDaily(reminder, first, QTime(18, 0), zone, {tr("Today's cash"), text});
//     // the timer "tandivo-cash-reminder" runs "tandivo --notify cash-reminder"
//
// The moment is checked against the clock at least every minute, so a
// machine that slept or a clock that was set wakes it on time, not late.

#include "platform/notifications/desktop_notifier.h"
#include "platform/notifications/user_timers.h"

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
    // How keepDaily armed a notice.
    enum class Kept {
        byDesktop, // the user manager's timer: it comes with the application closed too
        whileOpen, // by this application while it runs: no user manager took it
        noServer,  // not armed: no notification server answers here
        dropped,   // not armed: taken back, armed anew or no longer wanted meanwhile
    };

    // The session bus's notification server and user manager, the system clock.
    NotificationSchedule();
    // `timers`: none by default, so every notice is the application's own;
    // `program`: what the timers run, this program when empty.
    NotificationSchedule(std::unique_ptr<DesktopNotifier> notifier, const Clock &clock,
                         std::unique_ptr<UserTimers> timers = std::make_unique<NoUserTimers>(),
                         QString program = {});
    ~NotificationSchedule() override;

    // The name of `id`'s notice outside the application: its purpose in
    // lower case with dashes ("cashReminder": "cash-reminder"); its timer is
    // "tandivo-" and that name.
    static QString noticeName(const NoticeId &id);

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
    // Arms `id` for `first`, and then for each next day the clock of `zone`
    // shows `at`, in place of what was armed under it (dropped at once): by
    // the user manager where one takes it, else as armDaily does. The timer
    // asks nothing: while the application runs, `showIf` is asked a minute
    // before its moment instead, and false moves it on to the next day
    // (passedOver). Nothing is armed when no notification server answers, or
    // when `stillWanted`, asked once the server and the manager have
    // answered, says no.
    QCoro::Task<Kept> keepDaily(NoticeId id, QDateTime first, QTime at, QTimeZone zone, DesktopNotice notice,
                                ShowIf showIf = {}, std::function<bool()> stillWanted = {});
    // Takes back what is armed under `id`, its timer included.
    void cancel(NoticeId id);
    // Whether `id`'s notice comes with the application closed: armed by the
    // user manager, or, with nothing armed under it, a user manager answers.
    QCoro::Task<bool> keptWhileClosed(NoticeId id);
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
        // Held by the user manager: at its moment this application only arms the next day's.
        bool byDesktop = false;
        // Held so, with its ShowIf asked for this day.
        bool asked = false;
        std::unique_ptr<QTimer> timer;
    };
    void arrange(const NoticeId &id, QDateTime at, DesktopNotice notice);
    static QDateTime dueOf(const Armed &armed);
    QCoro::Task<> askAhead(NoticeId id, quint64 generation, QDateTime moment, QTime at, QTimeZone zone,
                           DesktopNotice notice, ShowIf showIf);
    void wait(const NoticeId &id);
    void drop(Armed &armed);
    void dropHere(const NoticeId &id);
    quint64 renew(const NoticeId &id);
    void check(const NoticeId &id);
    QCoro::Task<> fire(NoticeId id, DesktopNotice notice, ShowIf showIf);

    std::unique_ptr<DesktopNotifier> m_notifier;
    const Clock &m_clock;
    std::unique_ptr<UserTimers> m_timers;
    QString m_program;
    std::map<NoticeId, Armed> m_armed;
    // Bumped by every arming and taking back of a name: an arming that
    // waited on the bus meanwhile leaves the newer one's work alone.
    std::map<NoticeId, quint64> m_generation;
    std::chrono::milliseconds m_longestWait{60000};
};

} // namespace tandivo::platform
