#pragma once

// The daily cash reminder's settings as the service keeps them under
// "/cash/reminder": read with their defaults (on, 18:00, skip on, e-mail
// off) and written whole with the device's offset from UTC.
//
//     ReminderSettings s = ReminderSettings::fromJson(co_await cash.reminder());
//     co_await cash.saveReminder(s.toBody(s.utcOffsetMinutesAtNext(clock.now())));

#include "core/json.h"

#include <QDateTime>
#include <QTimeZone>

namespace tandivo::cash {

struct ReminderSettings
{
    bool enabled = true;
    int hour = 18;
    int minute = 0;
    bool skipIfEntered = true;
    bool viaEmail = false;

    // "enabled" and "skipIfEntered" are off only when false, "viaEmail" on
    // only when true; "hour" and "minute" are JSON numbers cut to their whole
    // part. json::FormatError when the answer is no object, or an hour or
    // minute is not a number or not on a clock.
    static ReminderSettings fromJson(const json::bj::value &answer);
    // enabled, hour, minute, skipIfEntered, viaEmail, utcOffsetMinutes.
    json::bj::object toBody(int utcOffsetMinutes) const;
    // The offset from UTC in `zone` when its clock next shows hour:minute
    // after `now`: what the service needs to send the e-mail at that time,
    // also when summer time begins or ends before then.
    int utcOffsetMinutesAtNext(const QDateTime &now, const QTimeZone &zone = QTimeZone::systemTimeZone()) const;
};

// The device's offset from UTC at `at`, in whole minutes, east positive.
int utcOffsetMinutes(const QDateTime &at);
// The time in the user's short time format, without seconds ("18:30", "6:30 PM").
QString reminderTimeText(int hour, int minute);

} // namespace tandivo::cash
