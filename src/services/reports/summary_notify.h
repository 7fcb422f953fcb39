#pragma once

// The close-of-business notification on this device: "Today's business",
// armed for the next time the local clock shows the closing time
// (nextOccurrence, so a change to or from summer time does not move it an
// hour) and again for each next closing time once shown; kept by the
// desktop so that it comes with Tandivo closed too, or by the running
// application where the desktop cannot (NotificationSchedule::keepDaily);
// taken back. It
// shares its number with the cash reminder's test notification: its own
// purpose keeps the one from replacing or taking back the other. None of
// these throws: each answers, and writes why it failed to the debug log.
//
//     SummaryNotify notify(scope.shared<platform::NotificationSchedule>(), scope.clock());
//     if (!co_await notify.scheduleDailySummaryNotification(20, 0)) ... // none can appear here

#include "platform/notifications/notification_schedule.h"

#include "core/clock.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QTimeZone>

#include <functional>

namespace tandivo::reports {

inline const platform::NoticeId dailySummaryId{QStringLiteral("dailySummary"), 8802};

platform::DesktopNotice dailySummaryNotice();

class SummaryNotify
{
public:
    SummaryNotify(platform::NotificationSchedule &notices, const Clock &clock,
                  QTimeZone zone = QTimeZone::systemTimeZone())
        : m_notices(&notices), m_clock(clock), m_zone(std::move(zone))
    {
    }

    // Armed for the next hour:minute on the local clock, in place of what was
    // armed; false (nothing armed) when no notification can be shown here.
    // `stillWanted` is asked once the notification server has answered,
    // which can take long: false then arms nothing.
    QCoro::Task<bool> scheduleDailySummaryNotification(int hour, int minute,
                                                       std::function<bool()> stillWanted = {});
    QCoro::Task<> cancelDailySummaryNotification();
    // The desktop asks no question: true when notifications can be shown.
    QCoro::Task<bool> requestDailySummaryPermission();

private:
    // Process-wide, but a test's may go while a call waits on the bus.
    QPointer<platform::NotificationSchedule> m_notices;
    const Clock &m_clock;
    QTimeZone m_zone;
};

} // namespace tandivo::reports
