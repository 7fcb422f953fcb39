#pragma once

// The stock reports, drawn from the "stock" section of the analytics
// answer: units on hand, the value at cost and at a chosen price tier (with
// the list of every product), selling prices, what to re-order, what is out
// of stock, and how each product sold in one of four orders.
//
// The tier total and the performance rows are worked out once per build
// (stockFiguresOf) and shared by the reports and their key figures.

#include "features/reports/blocks/report_block.h"
#include "features/reports/blocks/report_inputs.h"

namespace tandivo::reports {

// The price of an item at the tier chosen: the tier's price when the item
// has one, else its retail price (0 when it has none).
double sellPriceOf(const StockDetailLine &item, const std::optional<QString> &tier);

// The performance lines in the order chosen: "slow" keeps those with stock
// on hand, least sold first (more on hand first among equals); the others
// all, largest first. Equal lines keep the answer's order.
QList<const StockPerformanceLine *> performanceRows(const QList<StockPerformanceLine> &lines,
                                                    PerformanceOrder order);

// "Slow-moving stock", "By quantity sold", "By amount sold", "By profit".
QString performanceCaption(PerformanceOrder order);

// The tier's name, "Retail" when none is chosen.
QString sellTierLabel(const std::optional<QString> &tier);

struct StockFigures
{
    double tierTotal = 0; // every product's price at the tier times its quantity
    QList<const StockPerformanceLine *> performance;
};
// Only what the report of the inputs needs; the lines point into the held answer.
StockFigures stockFiguresOf(const ReportInputs &inputs);

Report stockQuantityReport(const ReportInputs &inputs);
Report stockValueReport(const ReportInputs &inputs, const StockFigures &figures);
Report sellingPricesReport(const ReportInputs &inputs);
Report reorderReport(const ReportInputs &inputs);
Report outOfStockReport(const ReportInputs &inputs);
Report stockPerformanceReport(const ReportInputs &inputs, const StockFigures &figures);

} // namespace tandivo::reports
