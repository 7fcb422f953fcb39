/*
 * Turns a report id into its blocks by looking the id up in two tables of functions: one for
 * builders that need the inputs alone, one for those that also take the stock figures. Both public
 * builds work out the stock figures first, whatever the id, and hand them to buildWith. The
 * variant with key figures passes the same object on to reportHero, which is how the two parts
 * come to agree.
 */
#include "features/reports/blocks/report_builder.h"

#include "features/reports/blocks/money_reports.h"
#include "features/reports/blocks/own_reports.h"
#include "features/reports/blocks/sales_reports.h"
#include "features/reports/blocks/stock_reports.h"
#include "features/reports/catalogue/report_catalogue.h"

#include <QHash>

namespace tandivo::reports {

namespace {

using Builder = Report (*)(const ReportInputs &);

const QHash<QString, Builder> &builders()
{
    // Filled once, at the first call, and only read afterwards, so builds on several threads can
    // share it.
    static const QHash<QString, Builder> table{
        {QStringLiteral("sales_summary"), &salesSummaryReport},
        {QStringLiteral("sales_analysis"), &salesAnalysisReport},
        {QStringLiteral("product_sales"), &productSalesReport},
        {QStringLiteral("category_sales"), &categorySalesReport},
        {QStringLiteral("salesperson"), &salespersonReport},
        {QStringLiteral("customer_sales"), &customerSalesReport},
        {QStringLiteral("doc_type"), &documentTypeReport},
        {QStringLiteral("payments_summary"), &paymentsSummaryReport},
        {QStringLiteral("payments_method"), &paymentsByMethodReport},
        {QStringLiteral("stock_qty"), &stockQuantityReport},
        {QStringLiteral("selling_prices"), &sellingPricesReport},
        {QStringLiteral("reorder"), &reorderReport},
        {QStringLiteral("out_of_stock"), &outOfStockReport},
        {QStringLiteral("purchases_summary"), &purchasesSummaryReport},
        {QStringLiteral("top_purchased"), &topPurchasedReport},
        {QStringLiteral("supplier_statement"), &supplierStatementReport},
        {QStringLiteral("purchase_payments"), &purchasePaymentsReport},
        {QStringLiteral("debtors"), &debtorsReport},
        {QStringLiteral("invoices"), &invoicesReport},
        {QStringLiteral("sales_payments"), &salesPaymentsReport},
        {QStringLiteral("expiring"), &expiringReport},
        {QStringLiteral("receivables"), &receivablesReport},
        {QStringLiteral("integrity"), &integrityReport},
    };
    return table;
}

// Reports that share worked-out figures with their key figures.
using SharingBuilder = Report (*)(const ReportInputs &, const StockFigures &);

const QHash<QString, SharingBuilder> &sharingBuilders()
{
    static const QHash<QString, SharingBuilder> table{
        {QStringLiteral("stock_value"), &stockValueReport},
        {QStringLiteral("stock_performance"), &stockPerformanceReport},
    };
    return table;
}

Report buildWith(const ReportInputs &inputs, const StockFigures &stock)
{
    // QHash::value gives a null pointer for an id the table lacks, so the search falls through to
    // the plain builders and then to the report of a title alone.
    if (const SharingBuilder build = sharingBuilders().value(inputs.reportId))
        return build(inputs, stock);
    if (const Builder build = builders().value(inputs.reportId))
        return build(inputs);
    return {currentEntry(inputs.reportId).title, {}};
}

} // namespace

const AnalyticsAnswer &analyticsOf(const ReportInputs &inputs)
{
    // Static because a reference to it is returned. The other branch refers to the answer held by
    // `inputs`, so keep the inputs alive and unchanged while the result is in use.
    static const AnalyticsAnswer none;
    return inputs.answers.analytics ? *inputs.answers.analytics : none;
}

Report buildReport(const ReportInputs &inputs)
{
    return buildWith(inputs, stockFiguresOf(inputs));
}

ReportWithHero buildReportWithHero(const ReportInputs &inputs)
{
    const StockFigures stock = stockFiguresOf(inputs);
    return {buildWith(inputs, stock), reportHero(inputs, stock)};
}

} // namespace tandivo::reports
