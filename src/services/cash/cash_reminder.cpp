/*
 * Reads the reminder's settings from the service's answer, writes them back whole and works out
 * the offset from UTC that goes with them. The settings hold a plain clock time without a zone, so
 * the offset is computed apart and handed to toBody by the caller.
 */
#include "services/cash/cash_reminder.h"

#include "core/json_convert.h"
#include "core/next_occurrence.h"
#include "core/time_of_day.h"
#include "services/notices/daily_notice.h"

namespace tandivo::cash {

namespace {

namespace bj = boost::json;

bool flagUnlessFalse(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    // Only a JSON false switches the flag off; a missing member, null, 0 or the text "false" all
    // read as on.
    return !(v && v->is_bool() && !v->get_bool());
}

} // namespace

ReminderSettings ReminderSettings::fromJson(const bj::value &answer)
{
    const bj::object &o = json::asObject(answer, "the reminder");
    ReminderSettings s;
    s.enabled = flagUnlessFalse(o, "enabled");
    s.hour = notices::clockPart(o, "hour", 18, 23);
    s.minute = notices::clockPart(o, "minute", 0, 59);
    s.skipIfEntered = flagUnlessFalse(o, "skipIfEntered");
    s.viaEmail = json::flagIfTrue(o, "viaEmail");
    return s;
}

bj::object ReminderSettings::toBody(int offsetMinutes) const
{
    return bj::object{{"enabled", enabled},       {"hour", hour},         {"minute", minute},
                      {"skipIfEntered", skipIfEntered}, {"viaEmail", viaEmail}, {"utcOffsetMinutes", offsetMinutes}};
}

int ReminderSettings::utcOffsetMinutesAtNext(const QDateTime &now, const QTimeZone &zone) const
{
    // The offset is taken at the coming reminder, not at `now`: if the clock goes from +60 to +120
    // minutes overnight and today's time has passed, this gives 120. offsetFromUtc counts seconds,
    // hence the division.
    const QDateTime next = nextOccurrence(now, QTime(hour, minute), zone);
    return next.toTimeZone(zone).offsetFromUtc() / 60;
}

QString reminderTimeText(int hour, int minute)
{
    return timeOfDayText(QTime(hour, minute));
}

int utcOffsetMinutes(const QDateTime &at)
{
    return at.toLocalTime().offsetFromUtc() / 60;
}

} // namespace tandivo::cash
