/*
 * Converts the summary settings from and to the service's JSON, and works out the UTC offset that
 * is saved with them. The two directions differ: fallbackEmail and fallbackPhone are read but not
 * written, while utcOffsetMinutes is written but not read back.
 */
#include "services/reports/summary_settings.h"

#include "core/json_convert.h"
#include "core/next_occurrence.h"
#include "services/notices/daily_notice.h"

namespace tandivo::reports {

namespace bj = boost::json;

namespace {

// A value of another type, such as a number, reads as empty text too.
QString textOrEmpty(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? json::toQString(v->get_string()) : QString();
}

// Text of blanks only goes out as null, and " x " goes out as "x".
bj::value textOrNull(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    return trimmed.isEmpty() ? bj::value(nullptr) : bj::value(json::toJsonString(trimmed));
}

} // namespace

SummarySettings SummarySettings::fromJson(const bj::value &answer)
{
    const bj::object &o = json::asObject(answer, "the summary settings");
    SummarySettings s;
    s.enabled = json::flagUnlessFalse(o, "enabled");
    s.hour = notices::clockPart(o, "hour", 20, 23);
    s.minute = notices::clockPart(o, "minute", 0, 59);
    s.viaApp = json::flagUnlessFalse(o, "viaApp");
    s.viaEmail = json::flagIfTrue(o, "viaEmail");
    s.viaWhatsapp = json::flagIfTrue(o, "viaWhatsapp");
    s.skipIfNoSales = json::flagUnlessFalse(o, "skipIfNoSales");
    s.email = textOrEmpty(o, "email");
    s.whatsapp = textOrEmpty(o, "whatsapp");
    s.fallbackEmail = textOrEmpty(o, "fallbackEmail");
    s.fallbackPhone = textOrEmpty(o, "fallbackPhone");
    return s;
}

bj::object SummarySettings::toBody(int utcOffsetMinutes) const
{
    bj::object body;
    body["enabled"] = enabled;
    body["hour"] = hour;
    body["minute"] = minute;
    body["viaApp"] = viaApp;
    body["viaEmail"] = viaEmail;
    body["viaWhatsapp"] = viaWhatsapp;
    body["skipIfNoSales"] = skipIfNoSales;
    body["email"] = textOrNull(email);
    body["whatsapp"] = textOrNull(whatsapp);
    body["utcOffsetMinutes"] = utcOffsetMinutes;
    return body;
}

// Takes the offset at the next closing time, not at `now`: if the zone moves from +60 to +120
// minutes before then, the result is 120.
int SummarySettings::utcOffsetMinutesAtNext(const QDateTime &now, const QTimeZone &zone) const
{
    const QDateTime next = nextOccurrence(now, QTime(hour, minute), zone);
    // offsetFromUtc() counts seconds, so 19800 becomes 330 minutes.
    return next.toTimeZone(zone).offsetFromUtc() / 60;
}

// An answer that is no object gives the default result instead of an error, since the send itself
// has already been answered.
SummarySent SummarySent::fromJson(const bj::value &answer)
{
    const bj::object *o = answer.if_object();
    if (!o)
        return {};
    return {json::flagIfTrue(*o, "email"), json::flagIfTrue(*o, "whatsapp")};
}

} // namespace tandivo::reports
