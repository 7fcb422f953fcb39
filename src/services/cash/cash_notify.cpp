/*
 * Arms, takes back and tries out the daily cash reminder through the desktop's notification
 * schedule. Each coroutine first looks at the schedule, held by a QPointer that turns null once
 * the schedule is destroyed, and without it answers false or does nothing. After a wait the
 * coroutines read just the answer they waited for and never touch the schedule again, since it may
 * be gone by then.
 */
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
    const QTime at(hour, minute);
    // QTime is invalid for values such as 24:00 or 18:60. The reminder armed earlier is taken back
    // as well, so a refused time leaves none running at the old one.
    if (!at.isValid()) {
        m_notices->cancel(cashReminderId);
        qDebug() << "cash reminder schedule failed: no such time" << hour << minute;
        co_return false;
    }
    using Kept = platform::NotificationSchedule::Kept;
    const QDateTime first = nextOccurrence(m_clock.now(), at, m_zone);
    QCoro::Task<Kept> keeping = m_notices->keepDaily(cashReminderId, first, at, m_zone, cashReminderNotice(),
                                                     std::move(showToday), std::move(stillWanted));
    const Kept kept = co_await std::move(keeping);
    if (kept == Kept::noServer)
        qDebug() << "cash reminder schedule failed: no notification server answers";
    // Any outcome but these two answers false, while only noServer is logged above.
    co_return kept == Kept::byDesktop || kept == Kept::whileOpen;
}

QCoro::Task<> CashNotify::cancelCashReminder()
{
    if (m_notices)
        m_notices->cancel(cashReminderId);
    // The one coroutine keyword in this body; without it the function would be an ordinary one
    // that returns no task.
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
