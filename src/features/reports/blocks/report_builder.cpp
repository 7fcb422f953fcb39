#include "features/reports/blocks/report_builder.h"

#include "features/reports/blocks/sales_reports.h"
#include "features/reports/catalogue/report_catalogue.h"

#include <QHash>

namespace tandivo::reports {

namespace {

using Builder = Report (*)(const ReportInputs &);

const QHash<QString, Builder> &builders()
{
    static const QHash<QString, Builder> table{
        {QStringLiteral("sales_summary"), &salesSummaryReport},
        {QStringLiteral("sales_analysis"), &salesAnalysisReport},
        {QStringLiteral("product_sales"), &productSalesReport},
        {QStringLiteral("category_sales"), &categorySalesReport},
        {QStringLiteral("salesperson"), &salespersonReport},
        {QStringLiteral("customer_sales"), &customerSalesReport},
        {QStringLiteral("doc_type"), &documentTypeReport},
    };
    return table;
}

} // namespace

const AnalyticsAnswer &analyticsOf(const ReportInputs &inputs)
{
    static const AnalyticsAnswer none;
    return inputs.answers.analytics ? *inputs.answers.analytics : none;
}

Report buildReport(const ReportInputs &inputs)
{
    if (const Builder build = builders().value(inputs.reportId))
        return build(inputs);
    return {currentEntry(inputs.reportId).title, {}};
}

} // namespace tandivo::reports
