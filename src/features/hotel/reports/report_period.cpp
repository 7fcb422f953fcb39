/*
 * Turns a named or chosen range into a pair of local midnights, and that pair into the query of a
 * report request. Every branch of the choice ends in wholeDays, so a preset and a custom range are
 * cut to days in the same way. The clock reading comes from the caller, and no state is kept
 * between calls.
 */
#include "features/hotel/reports/report_period.h"

#include "core/iso_text.h"

namespace tandivo::hotel {

namespace {

// Whole calendar days: from the first day's midnight to the midnight that
// starts the day after the last, however long the days are.
ReportPeriod wholeDays(const DateRange &days)
{
    // An end of 13 December at 14:30 gives 14 December 00:00. Times are made local first, since
    // the same instant can fall on another day in UTC.
    return {startOfDay(days.start.toLocalTime().date()),
            startOfDay(days.end.toLocalTime().date().addDays(1))};
}

} // namespace

ReportPeriod reportPeriod(const QString &range, const std::optional<DateRange> &custom, const QDateTime &now)
{
    // The match is exact, including case; what matches nothing drops to the last line.
    if (range == QLatin1String("lastMonth"))
        return wholeDays(presetDays(PresetDays::lastMonth, now));
    if (range == QLatin1String("last7"))
        return wholeDays(presetDays(PresetDays::last7Days, now));
    if (range == QLatin1String("last30"))
        return wholeDays(presetDays(PresetDays::last30Days, now));
    if (range == QLatin1String("custom") && custom)
        return wholeDays(*custom);
    return wholeDays(presetDays(PresetDays::thisMonth, now));
}

ApiQuery reportQuery(const ReportPeriod &period, const QString &groupBy)
{
    return {{QStringLiteral("from"), isoUtcText(period.from)},
            {QStringLiteral("to"), isoUtcText(period.to)},
            {QStringLiteral("groupBy"), groupBy}};
}

CustomChoice customChoice(const std::optional<DateRange> &custom, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const int year = local.date().year();
    // With a clock in 2026 the bounds are the start of 1 January 2023 and the end of 1 January
    // 2027.
    return {startOfDay(QDate(year - 3, 1, 1)), endOfDay(QDate(year + 1, 1, 1)),
            custom.value_or(DateRange{presetDays(PresetDays::thisMonth, now).start, local})};
}

QString reportDayText(QDate day)
{
    if (!day.isValid())
        return {};
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QString customRangeText(const DateRange &range)
{
    return reportDayText(range.start.toLocalTime().date()) + QStringLiteral(" – ") +
           reportDayText(range.end.toLocalTime().date());
}

} // namespace tandivo::hotel
