#pragma once

// The daily cash reminder on this device: notification 8801 armed for the
// next time the local clock shows the chosen time (nextOccurrence), kept by
// the desktop so that it comes with Tandivo closed too, or by the running
// application where the desktop cannot (NotificationSchedule::keepDaily);
// taken back; and a test notification (8802) shown at once. None of these
// throws: each answers, and writes why it failed to the debug log.
//
//     CashNotify notify(scope.shared<platform::NotificationSchedule>(), scope.clock());
//     if (!co_await notify.scheduleCashReminder(18, 0)) ... // no notification can appear here

#include "platform/notifications/notification_schedule.h"

#include "core/clock.h"

#include <QCoro/QCoroTask>

#include <functional>

#include <QPointer>
#include <QTimeZone>

namespace tandivo::cash {

// The test shares its number with the close-of-business summary; its own
// purpose keeps it from replacing or taking back the summary.
inline const platform::NoticeId cashReminderId{QStringLiteral("cashReminder"), 8801};
inline const platform::NoticeId cashReminderTestId{QStringLiteral("cashReminderTest"), 8802};

platform::DesktopNotice cashReminderNotice();
platform::DesktopNotice cashReminderTestNotice();

class CashNotify
{
public:
    CashNotify(platform::NotificationSchedule &notices, const Clock &clock,
               QTimeZone zone = QTimeZone::systemTimeZone())
        : m_notices(&notices), m_clock(clock), m_zone(std::move(zone))
    {
    }

    // Armed for the next hour:minute on the local clock; false (nothing
    // armed) when no notification can be shown here. With `showToday`, asked
    // each time it comes due whether that day's is shown, where the running
    // application keeps it (a desktop's timer asks nothing). `stillWanted` is
    // asked once the notification server has answered, which can take long:
    // false then arms nothing.
    QCoro::Task<bool> scheduleCashReminder(int hour, int minute,
                                           platform::NotificationSchedule::ShowIf showToday = {},
                                           std::function<bool()> stillWanted = {});
    QCoro::Task<> cancelCashReminder();
    // The desktop asks no question: true when notifications can be shown.
    QCoro::Task<bool> requestCashNotificationPermission();
    // The test notification; what is armed stays.
    QCoro::Task<bool> showCashReminderNow();

private:
    // Process-wide, but a test's may go while a call waits on the bus.
    QPointer<platform::NotificationSchedule> m_notices;
    const Clock &m_clock;
    QTimeZone m_zone;
};

} // namespace tandivo::cash
