#include "platform/notifications/notification_schedule.h"

#include "core/async.h"
#include "core/next_occurrence.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace tandivo::platform {

namespace {

// After a timer's moment, so that the running application does not arm the
// next day's before the manager has fired today's; and before it, so that a
// day passed over is known before the manager shows it.
constexpr qint64 rearmAfterMs = 60 * 1000;
constexpr qint64 askAheadMs = 60 * 1000;

} // namespace

NotificationSchedule::NotificationSchedule()
    : NotificationSchedule(std::make_unique<DbusNotifier>(), Clock::system(),
                           std::make_unique<SystemdUserTimers>())
{
}

NotificationSchedule::NotificationSchedule(std::unique_ptr<DesktopNotifier> notifier, const Clock &clock,
                                           std::unique_ptr<UserTimers> timers, QString program)
    : m_notifier(std::move(notifier)), m_clock(clock), m_timers(std::move(timers)),
      m_program(std::move(program))
{
}

NotificationSchedule::~NotificationSchedule() = default;

QString NotificationSchedule::noticeName(const NoticeId &id)
{
    QString name;
    for (const QChar c : id.purpose) {
        if (c.isUpper() && !name.isEmpty())
            name += QLatin1Char('-');
        const QChar lower = c.toLower();
        name += (lower.isLetterOrNumber() && lower.unicode() < 0x80) ? lower : QLatin1Char('-');
    }
    return name;
}

QCoro::Task<bool> NotificationSchedule::available()
{
    co_return co_await m_notifier->serverPresent();
}

QCoro::Task<bool> NotificationSchedule::showNow(NoticeId id, DesktopNotice notice)
{
    co_return co_await m_notifier->show(id, std::move(notice));
}

void NotificationSchedule::arm(NoticeId id, QDateTime at, DesktopNotice notice)
{
    cancel(id);
    arrange(id, std::move(at), std::move(notice));
}

void NotificationSchedule::arrange(const NoticeId &id, QDateTime at, DesktopNotice notice)
{
    Armed &armed = m_armed[id];
    armed.at = std::move(at);
    armed.notice = std::move(notice);
    armed.timer = std::make_unique<QTimer>();
    armed.timer->setSingleShot(true);
    armed.timer->setTimerType(Qt::PreciseTimer);
    connect(armed.timer.get(), &QTimer::timeout, this, [this, id] { check(id); });
    wait(id);
}

void NotificationSchedule::armDaily(NoticeId id, QDateTime first, QTime at, QTimeZone zone, DesktopNotice notice,
                                    ShowIf showIf)
{
    arm(id, std::move(first), std::move(notice));
    Armed &armed = m_armed.at(id);
    armed.daily = std::pair{at, std::move(zone)};
    armed.showIf = std::move(showIf);
}

QCoro::Task<NotificationSchedule::Kept> NotificationSchedule::keepDaily(NoticeId id, QDateTime first,
                                                                        QTime at, QTimeZone zone,
                                                                        DesktopNotice notice, ShowIf showIf,
                                                                        std::function<bool()> stillWanted)
{
    QPointer<NotificationSchedule> self(this);
    dropHere(id);
    const quint64 mine = renew(id);
    const bool server = co_await m_notifier->serverPresent();
    if (!self || m_generation[id] != mine || (stillWanted && !stillWanted()))
        co_return Kept::dropped;
    if (!server) {
        cancel(id); // none can be shown: no timer either
        co_return Kept::noServer;
    }
    const QString program = m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
    const QString name = noticeName(id);
    TimerJob job{QStringLiteral("tandivo-") + name, first, program, {QStringLiteral("--notify"), name}};
    const bool held = co_await m_timers->schedule(std::move(job));
    // A newer arming or taking back came meanwhile: its own step on the
    // timer, queued after this one, decides what is left.
    if (!self || m_generation[id] != mine)
        co_return Kept::dropped;
    if (stillWanted && !stillWanted()) {
        cancel(id);
        co_return Kept::dropped;
    }
    if (!held) {
        armDaily(id, first, at, zone, std::move(notice), std::move(showIf));
        co_return Kept::whileOpen;
    }
    arrange(id, first, std::move(notice));
    Armed &armed = m_armed.at(id);
    armed.daily = std::pair{at, std::move(zone)};
    armed.showIf = std::move(showIf);
    armed.byDesktop = true;
    wait(id); // its first look is now ahead of the moment
    co_return Kept::byDesktop;
}

void NotificationSchedule::cancel(NoticeId id)
{
    renew(id);
    dropHere(id);
    startDetached(m_timers->cancel(QStringLiteral("tandivo-") + noticeName(id)));
}

QCoro::Task<bool> NotificationSchedule::keptWhileClosed(NoticeId id)
{
    const auto it = m_armed.find(id);
    if (it != m_armed.end())
        co_return it->second.byDesktop;
    co_return co_await m_timers->reachable();
}

quint64 NotificationSchedule::renew(const NoticeId &id)
{
    return ++m_generation[id];
}

void NotificationSchedule::dropHere(const NoticeId &id)
{
    const auto it = m_armed.find(id);
    if (it == m_armed.end())
        return;
    drop(it->second);
    m_armed.erase(it);
}

void NotificationSchedule::drop(Armed &armed)
{
    // The timer may be the one whose timeout runs now: let it finish first.
    armed.timer->stop();
    armed.timer->disconnect(this);
    armed.timer.release()->deleteLater();
}

std::optional<QDateTime> NotificationSchedule::armedAt(NoticeId id) const
{
    const auto it = m_armed.find(id);
    if (it == m_armed.end())
        return std::nullopt;
    return it->second.at;
}

void NotificationSchedule::setLongestWait(std::chrono::milliseconds wait)
{
    m_longestWait = wait;
    for (auto &[id, armed] : m_armed)
        this->wait(id);
}

QDateTime NotificationSchedule::dueOf(const Armed &armed)
{
    if (!armed.byDesktop)
        return armed.at;
    return armed.showIf && !armed.asked ? armed.at.addMSecs(-askAheadMs) : armed.at.addMSecs(rearmAfterMs);
}

void NotificationSchedule::wait(const NoticeId &id)
{
    Armed &armed = m_armed.at(id);
    const qint64 left = m_clock.now().msecsTo(dueOf(armed));
    armed.timer->start(int(std::clamp<qint64>(left, 0, m_longestWait.count())));
}

void NotificationSchedule::check(const NoticeId &id)
{
    const auto it = m_armed.find(id);
    if (it == m_armed.end())
        return;
    Armed &armed = it->second;
    if (m_clock.now() < dueOf(armed)) {
        wait(id);
        return;
    }
    DesktopNotice notice = armed.notice;
    ShowIf showIf = armed.showIf;
    if (armed.byDesktop) {
        const auto [at, zone] = *armed.daily;
        if (showIf && !armed.asked) {
            armed.asked = true;
            const QDateTime moment = armed.at;
            wait(id);
            // Last: a check that answers at once may arm the entry anew.
            startDetached(
                askAhead(id, m_generation[id], moment, at, zone, std::move(notice), std::move(showIf)));
            return;
        }
        // The manager has shown it: only the next day's is armed here, the
        // next after now (a machine that slept through days arms one).
        const QDateTime next = nextOccurrence(std::max(m_clock.now(), armed.at), at, zone);
        startDetached(keepDaily(id, next, at, zone, std::move(notice), std::move(showIf)));
        return;
    }
    if (const auto daily = armed.daily) {
        // The next one after now: a machine that slept through some days
        // shows one reminder, not one for each day missed.
        const QDateTime next = nextOccurrence(std::max(m_clock.now(), armed.at), daily->first, daily->second);
        armDaily(id, next, daily->first, daily->second, notice, showIf);
    } else {
        dropHere(id); // once: nothing more until armed again
    }
    startDetached(fire(id, std::move(notice), std::move(showIf)));
}

QCoro::Task<> NotificationSchedule::askAhead(NoticeId id, quint64 generation, QDateTime moment, QTime at,
                                             QTimeZone zone, DesktopNotice notice, ShowIf showIf)
{
    QPointer<NotificationSchedule> self(this);
    // A check that fails lets it come: better one reminder too many than a day missed.
    bool show = true;
    try {
        show = co_await showIf();
    } catch (...) {
        show = true;
    }
    if (!self || m_generation[id] != generation || show)
        co_return;
    // Not today: the manager's timer moves on to the next day before it fires.
    Q_EMIT passedOver(id);
    const QDateTime next = nextOccurrence(moment, at, zone);
    co_await keepDaily(id, next, at, zone, std::move(notice), std::move(showIf));
}

QCoro::Task<> NotificationSchedule::fire(NoticeId id, DesktopNotice notice, ShowIf showIf)
{
    QPointer<NotificationSchedule> self(this);
    if (showIf) {
        // A check that fails shows it: better one reminder too many than a day missed.
        bool show = true;
        try {
            show = co_await showIf();
        } catch (...) {
            show = true;
        }
        if (!self)
            co_return;
        // Taken back (signed out, switched off) while the check ran.
        if (!show || !m_armed.contains(id)) {
            Q_EMIT passedOver(id);
            co_return;
        }
    }
    const bool shown = co_await m_notifier->show(id, std::move(notice));
    if (self)
        Q_EMIT fired(id, shown);
}

} // namespace tandivo::platform
