#pragma once

// One notice of this device that comes every day at a local time: armed for
// the next time the local clock shows it (nextOccurrence, so a change to or
// from summer time does not move it an hour) and again for each next day once
// shown; kept by the desktop so that it comes with Tandivo closed too, or by
// the running application where the desktop cannot
// (NotificationSchedule::keepDaily). None of these throws: each answers, and
// writes why it failed to the debug log under the notice's name.
//
//     const DailyNotice reminder{cashReminderId, QStringLiteral("cash reminder"), cashReminderNotice()};
//     if (!co_await armDaily(notices, reminder, 18, 0, clock.now(), zone)) ... // none can appear here

#include "core/json.h"
#include "platform/notifications/notification_schedule.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>

#include <functional>

namespace tandivo::notices {

struct DailyNotice
{
    platform::NoticeId id;
    // What the debug log calls it ("cash reminder").
    QString name;
    platform::DesktopNotice text;
};

// Armed for the next hour:minute after `now` on the clock of `zone`, in
// place of what was armed; false (nothing armed) when no notification can be
// shown here, or when hour:minute is no time of day (what was armed goes
// then: at most one of a notice is ever armed). `showToday` and
// `stillWanted` as NotificationSchedule::keepDaily takes them.
QCoro::Task<bool> armDaily(QPointer<platform::NotificationSchedule> notices, DailyNotice notice, int hour,
                           int minute, QDateTime now, QTimeZone zone,
                           platform::NotificationSchedule::ShowIf showToday = {},
                           std::function<bool()> stillWanted = {});

// The hour or minute of a daily notice's settings: a JSON number cut to its
// whole part, `fallback` when missing or null; anything else, or a figure
// beyond 0 to `highest`, throws json::FormatError naming the field.
int clockPart(const json::bj::object &o, std::string_view key, int fallback, int highest);

// The desktop asks no question: true when notifications can be shown.
QCoro::Task<bool> canShow(QPointer<platform::NotificationSchedule> notices, QString name);

} // namespace tandivo::notices
