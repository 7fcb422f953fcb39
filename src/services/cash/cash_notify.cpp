#include "services/cash/cash_notify.h"

#include "core/next_occurrence.h"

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

QCoro::Task<bool> CashNotify::scheduleCashReminder(int hour, int minute,
                                                   platform::NotificationSchedule::ShowIf showToday,
                                                   std::function<bool()> stillWanted)
{
    if (!m_notices)
        co_return false;
    m_notices->cancel(cashReminderId);
    const QTime at(hour, minute);
    if (!at.isValid()) {
        qDebug() << "cash reminder schedule failed: no such time" << hour << minute;
        co_return false;
    }
    const bool available = co_await m_notices->available();
    if (!available || !m_notices) {
        qDebug() << "cash reminder schedule failed: no notification server answers";
        co_return false;
    }
    if (stillWanted && !stillWanted())
        co_return false;
    m_notices->armDaily(cashReminderId, nextOccurrence(m_clock.now(), at, m_zone), at, m_zone,
                        cashReminderNotice(), std::move(showToday));
    co_return true;
}

QCoro::Task<> CashNotify::cancelCashReminder()
{
    if (m_notices)
        m_notices->cancel(cashReminderId);
    co_return;
}

QCoro::Task<bool> CashNotify::requestCashNotificationPermission()
{
    if (!m_notices)
        co_return false;
    const bool available = co_await m_notices->available();
    if (!available)
        qDebug() << "cash reminder permission failed: no notification server answers";
    co_return available;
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
