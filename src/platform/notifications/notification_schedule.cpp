#include "platform/notifications/notification_schedule.h"

#include "core/async.h"
#include "core/next_occurrence.h"

#include <QPointer>

#include <algorithm>

namespace tandivo::platform {

NotificationSchedule::NotificationSchedule() : NotificationSchedule(std::make_unique<DbusNotifier>(), Clock::system())
{
}

NotificationSchedule::NotificationSchedule(std::unique_ptr<DesktopNotifier> notifier, const Clock &clock)
    : m_notifier(std::move(notifier)), m_clock(clock)
{
}

NotificationSchedule::~NotificationSchedule() = default;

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

void NotificationSchedule::cancel(NoticeId id)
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

void NotificationSchedule::wait(const NoticeId &id)
{
    Armed &armed = m_armed.at(id);
    const qint64 left = m_clock.now().msecsTo(armed.at);
    armed.timer->start(int(std::clamp<qint64>(left, 0, m_longestWait.count())));
}

void NotificationSchedule::check(const NoticeId &id)
{
    const auto it = m_armed.find(id);
    if (it == m_armed.end())
        return;
    if (m_clock.now() < it->second.at) {
        wait(id);
        return;
    }
    DesktopNotice notice = it->second.notice;
    ShowIf showIf = it->second.showIf;
    if (const auto daily = it->second.daily) {
        // The next one after now: a machine that slept through some days
        // shows one reminder, not one for each day missed.
        const QDateTime next = nextOccurrence(std::max(m_clock.now(), it->second.at), daily->first, daily->second);
        armDaily(id, next, daily->first, daily->second, notice, showIf);
    } else {
        drop(it->second);
        m_armed.erase(it); // once: nothing more until armed again
    }
    startDetached(fire(id, std::move(notice), std::move(showIf)));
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
