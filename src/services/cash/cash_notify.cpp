#include "services/cash/cash_notify.h"

#include <QCoreApplication>
#include <QDebug>

namespace tandivo::cash {

namespace {

QString trNotify(const char *text)
{
    return QCoreApplication::translate("tandivo::cash", text);
}

} // namespace

platform::DesktopNotice cashReminderNotice()
{
    return {trNotify("Today's cash"), trNotify("Have you written down what came in and went out today?")};
}

platform::DesktopNotice cashReminderTestNotice()
{
    return {trNotify("Today's cash"), trNotify("This is what your evening reminder will look like.")};
}

notices::DailyNotice cashReminder()
{
    return {cashReminderId, QStringLiteral("cash reminder"), cashReminderNotice()};
}

QCoro::Task<bool> CashNotify::scheduleCashReminder(int hour, int minute,
                                                   platform::NotificationSchedule::ShowIf showToday,
                                                   std::function<bool()> stillWanted)
{
    return notices::armDaily(m_notices, cashReminder(), hour, minute, m_clock.now(), m_zone,
                             std::move(showToday), std::move(stillWanted));
}

QCoro::Task<> CashNotify::cancelCashReminder()
{
    if (m_notices)
        m_notices->cancel(cashReminderId);
    co_return;
}

QCoro::Task<bool> CashNotify::requestCashNotificationPermission()
{
    return notices::canShow(m_notices, QStringLiteral("cash reminder"));
}

QCoro::Task<bool> CashNotify::showCashReminderNow()
{
    if (!m_notices)
        co_return false;
    const bool shown = co_await m_notices->showNow(cashReminderTestId, cashReminderTestNotice());
    if (!shown)
        qDebug() << "cash reminder test failed: no notification server took it";
    co_return shown;
}

} // namespace tandivo::cash
