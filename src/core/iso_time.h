#pragma once

// The one reader of the ISO 8601 date-times the service sends.
//
//     if (const std::optional<IsoTime> t = readIsoTime(u"2024-06-15 12:00:00 +02:00"))
//         use(t->at);                      // 10:00 UTC, to the microsecond
//
// Accepted: a calendar date in extended ("2024-06-15") or basic ("20240615")
// form, its year also expanded with a sign ("+002024-06-15", "-000001-01-01");
// optionally "T", "t" or a space and a time of hours, minutes and seconds,
// extended ("12:30:05") or basic ("123005"), hours or minutes alone allowed,
// "24:00:00" as the end of the day, a fraction of the last unit after "." or
// ","; after a time, optionally a space and a zone: "Z", "z", "+02", "+0200",
// "+02:00" or "-05:30". Text without a zone is local time: a local time the
// clocks skip reads as if the change had not happened yet (02:30 on a
// spring-forward night is 03:30 of the new offset). Fractions finer than a
// microsecond are dropped.

#include <QDateTime>
#include <QStringView>

#include <chrono>
#include <optional>

namespace tandivo {

using Instant = std::chrono::sys_time<std::chrono::microseconds>;

struct IsoTime
{
    Instant at;
    // The zone the text named, in seconds east of UTC; none for local time.
    std::optional<int> offsetSeconds;
};

// None when the text is not such a date-time (surrounding white space included).
std::optional<IsoTime> readIsoTime(QStringView text);

// The same text as its clock reading, before any local time is looked up:
// microseconds from 1970-01-01 00:00 on the text's own clock, and its zone.
// For long lists that only need the day a text names (no zone database).
struct IsoWall
{
    qint64 wallUs = 0;
    std::optional<int> offsetSeconds;

    // The day in UTC for a text with a zone, the day it names for one
    // without ("24:00" being the start of the next).
    QDate namedDay() const;
};
std::optional<IsoWall> readIsoWall(QStringView text);

// The same instant to the millisecond, in UTC for "Z", at its offset for
// other zones, in local time when the text named none.
QDateTime toDateTime(const IsoTime &t);

} // namespace tandivo
