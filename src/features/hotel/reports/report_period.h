#pragma once

// The period a hotel report covers and the request that asks for it, worked
// out from the clock each time the report loads. Days are the shop's local
// calendar days.
//
//     const ReportPeriod p = reportPeriod(QStringLiteral("lastMonth"), std::nullopt, clock.now());
//     api.get(QStringLiteral("/hotel/reports"), reportQuery(p, QStringLiteral("week")));
//
// Every period is whole days, those of the date-range sheet's presets: from
// the first day's midnight to the midnight that starts the day after the
// last (today included), also across a change of the clocks. A custom period
// covers exactly the days chosen.

#include "data/remote/api_path.h"
#include "shared/date_range.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo::hotel {

struct ReportPeriod
{
    QDateTime from;
    QDateTime to;

    bool operator==(const ReportPeriod &) const = default;
};

// "month" (this month to today), "lastMonth", "last7" (today and the six
// days before), "last30" or "custom"; a value not known, or a custom range
// without a chosen one, counts as "month".
ReportPeriod reportPeriod(const QString &range, const std::optional<DateRange> &custom, const QDateTime &now);

// "from", "to" (UTC with milliseconds and "Z", encoded) and "groupBy".
ApiQuery reportQuery(const ReportPeriod &period, const QString &groupBy);

// What the date-range sheet offers for a custom period: 1 January three
// years back up to 1 January next year, starting from the range in use or
// this month so far.
struct CustomChoice
{
    QDateTime first;
    QDateTime last;
    DateRange initial;
};
CustomChoice customChoice(const std::optional<DateRange> &custom, const QDateTime &now);

// The day as 5/12/2026; empty for an invalid day.
QString reportDayText(QDate day);
// The custom chip's label: "1/12/2026 – 13/12/2026".
QString customRangeText(const DateRange &range);

} // namespace tandivo::hotel
