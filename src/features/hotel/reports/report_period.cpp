#include "features/hotel/reports/report_period.h"

#include "core/iso_text.h"

namespace tandivo::hotel {

namespace {

QDate monthStartOf(const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    return {today.year(), today.month(), 1};
}

} // namespace

ReportPeriod reportPeriod(const QString &range, const std::optional<DateRange> &custom, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const QDate monthStart = monthStartOf(local);
    // Calendar days: "a day later" keeps the time of day across a clock change.
    const QDateTime dayAhead = local.addDays(1);
    if (range == QLatin1String("lastMonth"))
        return {startOfDay(monthStart.addMonths(-1)), startOfDay(monthStart)};
    if (range == QLatin1String("last7"))
        return {local.addDays(-7), dayAhead};
    if (range == QLatin1String("last30"))
        return {local.addDays(-30), dayAhead};
    if (range == QLatin1String("custom") && custom)
        return {custom->start, startOfDay(custom->end.toLocalTime().date().addDays(1))};
    return {startOfDay(monthStart), dayAhead};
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
    return {startOfDay(QDate(year - 3, 1, 1)), endOfDay(QDate(year + 1, 1, 1)),
            custom.value_or(DateRange{startOfDay(monthStartOf(local)), local})};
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
