/*
 * Arms and takes back the close-of-business notification through the NotificationSchedule, and
 * asks whether one can be shown. Arming and cancelling use the same dailySummaryId, which is how a
 * cancel finds what was armed. The schedule may be gone by the time a method runs, so each checks
 * the pointer first and then answers false or does nothing.
 */
#include "services/reports/summary_notify.h"

#include "core/next_occurrence.h"

#include <QCoreApplication>
#include <QDebug>

namespace tandivo::reports {

platform::DesktopNotice dailySummaryNotice()
{
    return {QCoreApplication::translate("tandivo::reports", "Today's business"),
            QCoreApplication::translate("tandivo::reports", "Your sales and restocking list are ready.")};
}

QCoro::Task<bool> SummaryNotify::scheduleDailySummaryNotification(int hour, int minute,
                                                                  std::function<bool()> stillWanted)
{
    if (!m_notices)
        co_return false;
    const QTime at(hour, minute);
    // An hour of 24 or a minute of 60 makes the QTime invalid.
    if (!at.isValid()) {
        m_notices->cancel(dailySummaryId); // at most one summary notification is ever armed
        qDebug() << "daily summary schedule failed: no such time" << hour << minute;
        co_return false;
    }
    using Kept = platform::NotificationSchedule::Kept;
    // With a closing time of 20:00, a call at 21:30 arms for 20:00 on the next day.
    const QDateTime first = nextOccurrence(m_clock.now(), at, m_zone);
    QCoro::Task<Kept> keeping = m_notices->keepDaily(dailySummaryId, first, at, m_zone, dailySummaryNotice(),
                                                     {}, std::move(stillWanted));
    const Kept kept = co_await std::move(keeping);
    if (kept == Kept::noServer)
        qDebug() << "daily summary schedule failed: no notification server answers";
    // The schedule is not touched after the wait, as it may have gone meanwhile.
    co_return kept == Kept::byDesktop || kept == Kept::whileOpen;
}

QCoro::Task<> SummaryNotify::cancelDailySummaryNotification()
{
    if (m_notices)
        m_notices->cancel(dailySummaryId);
    co_return;
}

QCoro::Task<bool> SummaryNotify::requestDailySummaryPermission()
{
    if (!m_notices)
        co_return false;
    const bool available = co_await m_notices->available();
    if (!available)
        qDebug() << "daily summary permission failed: no notification server answers";
    co_return available;
}

} // namespace tandivo::reports
