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
    // At most one summary notification is ever armed.
    m_notices->cancel(dailySummaryId);
    const QTime at(hour, minute);
    if (!at.isValid()) {
        qDebug() << "daily summary schedule failed: no such time" << hour << minute;
        co_return false;
    }
    const bool available = co_await m_notices->available();
    if (!available || !m_notices) {
        qDebug() << "daily summary schedule failed: no notification server answers";
        co_return false;
    }
    if (stillWanted && !stillWanted())
        co_return false;
    m_notices->armDaily(dailySummaryId, nextOccurrence(m_clock.now(), at, m_zone), at, m_zone,
                        dailySummaryNotice());
    co_return true;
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
