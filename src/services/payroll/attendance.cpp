/*
 * Converts a day's attendance between the service's JSON and the register's entries, and reads the
 * monthly sums. Incoming records pass through readAttendanceTime and entryOf; attendanceBody
 * writes the entries back through attendanceTimeText. Entries hold times of day without a date, so
 * hoursWorked and attendanceBody each work out for themselves when a clock-out falls on the next
 * day, and the two must be changed together.
 */
#include "services/payroll/attendance.h"

#include "services/payroll/pay_amounts.h"

#include "core/format.h"
#include "core/iso_text.h"
#include "core/iso_time.h"
#include "core/json_convert.h"

namespace tandivo::payroll {

namespace bj = boost::json;

namespace {

std::optional<QTime> attendanceTimeMember(const bj::object &o, std::string_view key)
{
    // A number or null in place of the text counts as no time and is not converted.
    const bj::value *v = json::member(o, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return readAttendanceTime(json::toQString(v->get_string()));
}

} // namespace

QStringList attendanceStatuses()
{
    return {status::present, status::absent, status::leave, status::halfDay};
}

bool showsTimes(const QString &s)
{
    // The comparison is exact, so a status outside the four known ones shows no times.
    return s == status::present || s == status::halfDay;
}

AttendanceRecord AttendanceRecord::fromJson(const bj::object &o)
{
    AttendanceRecord r;
    r.employeeId = shownText(o, "employeeId");
    if (const bj::value *s = json::member(o, "status"))
        r.status = json::textForm(*s);
    r.clockIn = attendanceTimeMember(o, "clockIn");
    r.clockOut = attendanceTimeMember(o, "clockOut");
    return r;
}

AttendanceEntry entryOf(const std::optional<AttendanceRecord> &record)
{
    AttendanceEntry e;
    if (!record)
        return e;
    // An empty status is treated like a missing one: the entry keeps PRESENT, and the record's
    // clock times are still taken.
    if (record->status && !record->status->isEmpty())
        e.status = *record->status;
    e.clockIn = record->clockIn;
    e.clockOut = record->clockOut;
    return e;
}

QString attendanceTimeText(QDate day, QTime time)
{
    // The time is rebuilt from hour and minute, so 08:00:45 is sent as 08:00:00.
    return isoUtcText(QDateTime(day, QTime(time.hour(), time.minute()), Qt::UTC));
}

std::optional<QTime> readAttendanceTime(QStringView text)
{
    const std::optional<IsoTime> t = readIsoTime(text);
    if (!t)
        return std::nullopt;
    // Only the time of day survives the shift to UTC: "2024-05-06T01:30:00+02:00" gives 23:30, and
    // that this belongs to the previous date is lost.
    const QTime utc = toDateTime(*t).toUTC().time();
    return QTime(utc.hour(), utc.minute());
}

std::optional<double> hoursWorked(const std::optional<QTime> &in, const std::optional<QTime> &out)
{
    if (!in || !out)
        return std::nullopt;
    // Counted in whole minutes. In at 22:00 is 1320 and out at 06:00 is 360; as 360 is less, a
    // day's 1440 is added, and 1800 - 1320 = 480 minutes gives 8.0 hours. Equal times give 0, not
    // 24.
    const int from = in->hour() * 60 + in->minute();
    int to = out->hour() * 60 + out->minute();
    if (to < from)
        to += 24 * 60;
    return double(to - from) / 60.0;
}

QString hoursText(double hours)
{
    return format::fixed(hours, 1) + QStringLiteral(" h");
}

bj::object attendanceBody(const AttendanceDay &day)
{
    bj::array records;
    records.reserve(size_t(day.entries.size()));
    for (const auto &[employeeId, entry] : day.entries) {
        bj::object r;
        r["employeeId"] = json::toJsonString(employeeId);
        r["status"] = json::toJsonString(entry.status);
        if (entry.clockIn)
            r["clockIn"] = json::toJsonString(attendanceTimeText(day.day, *entry.clockIn));
        if (entry.clockOut) {
            // Without a clock-in there is nothing to compare with, so the clock-out stays on the
            // register's day. With in at 22:00 and out at 06:00 on 2024-05-06, the clock-out is
            // sent as 2024-05-07T06:00:00.000Z.
            const bool nextMorning = entry.clockIn && *entry.clockOut < *entry.clockIn;
            r["clockOut"] = json::toJsonString(
                attendanceTimeText(nextMorning ? day.day.addDays(1) : day.day, *entry.clockOut));
        }
        records.push_back(std::move(r));
    }
    return bj::object{{"date", json::toJsonString(day.day.toString(Qt::ISODate))},
                      {"records", std::move(records)}};
}

AttendanceSummaryRow AttendanceSummaryRow::fromJson(const bj::object &o)
{
    AttendanceSummaryRow r;
    r.name = shownText(o, "name");
    // Counts stay text, so that a count left out remains distinct from "0"; the hours below become
    // a number, where that difference is lost.
    const auto count = [&o](std::string_view key) -> std::optional<QString> {
        const bj::value *v = json::member(o, key);
        return v ? std::optional<QString>(json::textForm(*v)) : std::nullopt;
    };
    r.present = count("present");
    r.absent = count("absent");
    r.leave = count("leave");
    r.halfDay = count("halfDay");
    r.hours = payAmount(json::member(o, "hours"));
    return r;
}

} // namespace tandivo::payroll
