#pragma once

// The sales reports, drawn from the "sales" section of the analytics answer
// and, for the detailed salesperson and customer reports, from the invoices
// of the period: the summary, revenue by day, month or year, products,
// categories, salespersons, customers and document types.

#include "features/reports/blocks/report_block.h"
#include "features/reports/blocks/report_inputs.h"

#include "shared/charts/chart_point.h"

namespace tandivo::reports {

Report salesSummaryReport(const ReportInputs &inputs);
Report salesAnalysisReport(const ReportInputs &inputs);
Report productSalesReport(const ReportInputs &inputs);
Report categorySalesReport(const ReportInputs &inputs);
Report salespersonReport(const ReportInputs &inputs);
Report customerSalesReport(const ReportInputs &inputs);
Report documentTypeReport(const ReportInputs &inputs);

// The revenue series summed by day (the date as sent), month (its first 7
// characters) or year (its first 4), in ascending order of the key's text.
QList<charts::ChartPoint> groupedRevenue(const QList<RevenuePoint> &series, Grouping grouping);

// "Day", "Month" or "Year".
QString groupingWord(Grouping grouping);

} // namespace tandivo::reports
