#pragma once

// The period of the reports as local date-times and as a line of text, from
// the filters and "now" (read from the clock at each call).
//
//     const ReportPeriod p = reportPeriod(filters, clock.now());
//     rangeLabel(filters, p, branches)  -> "This month (1 Mar 2024 – 15 Mar 2024) · All locations"

#include "features/reports/filters/report_filters.h"

#include "data/models/business_records.h"
#include "services/reports/reports_service.h"

#include <QList>

namespace tandivo::reports {

// "today": today's first moment to now; "7d" and "30d": now less 7 and 30
// whole days of 24 hours (a rolling window) to now; "custom": the start as
// picked to 23:59:59 of its last day; "month" (and "custom" without a range):
// the first moment of this month to now.
ReportPeriod reportPeriod(const ReportFilters &filters, const QDateTime &now);

// The period in words and its dates ("d MMM yyyy"), then " · " and the
// location: "All locations", the branch's name, or "Location" for a branch
// the list does not hold.
QString rangeLabel(const ReportFilters &filters, const ReportPeriod &period, const QList<Branch> &branches);

// What the custom-period picker offers: from 1 January five years back to 1
// January next year, starting on the custom period held or on this month so far.
struct CustomRangeBounds
{
    QDateTime first;
    DateRange initial;
    QDateTime last;
};
CustomRangeBounds customRangeBounds(const ReportFilters &filters, const QDateTime &now);

} // namespace tandivo::reports
