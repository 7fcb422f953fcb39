/*
 * Does date arithmetic on local calendar days, converting each instant to local time before taking
 * its date.
 */
#include "core/day_span.h"

#include "core/iso_time.h"

#include <algorithm>

namespace tandivo {

int calendarDaysBetween(const QDateTime &start, const QDateTime &end)
{
    const qint64 days = start.toLocalTime().date().daysTo(end.toLocalTime().date());
    // Two times on the same day differ by 0 and count as 1, as does an end before the start.
    return int(std::clamp<qint64>(days, 1, 100000));
}

DaySpan openingSpan(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    return {local, local.addDays(1)};
}

DaySpan withStartDay(DaySpan span, QDate picked)
{
    span.start = picked.startOfDay();
    // Start picked as 10 March with an end of 9 March: the end becomes midnight on 11 March.
    if (!(span.end > span.start))
        span.end = span.start.addDays(1);
    return span;
}

DaySpan withEndDay(DaySpan span, QDate picked)
{
    const QDateTime start = picked.startOfDay();
    span.end = start > span.start ? start : span.start.addDays(1);
    return span;
}

QDate localDayOfText(QStringView isoText)
{
    const std::optional<IsoTime> t = readIsoTime(isoText);
    return t ? toDateTime(*t).toLocalTime().date() : QDate();
}

PickableDays pickableDaysUntil(const QDateTime &now, QDate last)
{
    return {now.toLocalTime().addDays(-1).date(), last};
}

} // namespace tandivo
