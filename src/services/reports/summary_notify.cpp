#include "services/reports/summary_notify.h"

#include <QCoreApplication>

namespace tandivo::reports {

platform::DesktopNotice dailySummaryNotice()
{
    return {QCoreApplication::translate("tandivo::reports", "Today's business"),
            QCoreApplication::translate("tandivo::reports", "Your sales and restocking list are ready.")};
}

notices::DailyNotice dailySummary()
{
    return {dailySummaryId, QStringLiteral("daily summary"), dailySummaryNotice()};
}

QCoro::Task<bool> SummaryNotify::scheduleDailySummaryNotification(int hour, int minute,
                                                                  std::function<bool()> stillWanted)
{
    return notices::armDaily(m_notices, dailySummary(), hour, minute, m_clock.now(), m_zone, {},
                             std::move(stillWanted));
}

QCoro::Task<> SummaryNotify::cancelDailySummaryNotification()
{
    if (m_notices)
        m_notices->cancel(dailySummaryId);
    co_return;
}

QCoro::Task<bool> SummaryNotify::requestDailySummaryPermission()
{
    return notices::canShow(m_notices, QStringLiteral("daily summary"));
}

} // namespace tandivo::reports
