/*
 * Builds the stock reports as titles and blocks of cells, read from the stock section of the
 * analytics answer that the inputs lead to. stockFiguresOf has to run before stockValueReport and
 * stockPerformanceReport, which take the tier total and the ordered rows from its result; the
 * other reports need the inputs alone. Give both steps the same inputs: the figures depend on the
 * report id, tier and order, and the reports read the tier and order again for their captions. The
 * performance rows are pointers into the answer, so it must outlive the figures.
 */
#include "features/reports/blocks/stock_reports.h"

#include "features/reports/blocks/report_builder.h"
#include "features/reports/blocks/report_formats.h"

#include <QCoreApplication>

#include <algorithm>

namespace tandivo::reports {

namespace {

// The lookup runs at each call, so a text follows the translator installed at that moment, and one
// without a translation comes back as written.
QString stockText(const char *text)
{
    return QCoreApplication::translate("StockReports", text);
}

const StockSection &stockOf(const ReportInputs &in)
{
    // A reference is passed on, not a copy, because performanceRows keeps the addresses of lines
    // found through it.
    return analyticsOf(in).stock;
}

// Units and value at cost by category, as the quantity and value reports show them.
ReportBlock categoriesBlock(const ReportInputs &in, const QString &title)
{
    ReportBlock block =
        tableBlock(title, {stockText("Category"), stockText("On hand"), stockText("Value")});
    for (const CategoryStock &c : stockOf(in).byCategory)
        block.table.rows.append(
            {{textCell(c.name), wholeQuantityCell(c.units), wholeMoneyCell(in.currency, c.cost)}});
    return block;
}

} // namespace

double sellPriceOf(const StockDetailLine &item, const std::optional<QString> &tier)
{
    if (tier) {
        // Presence is tested, not the amount, so a tier price of 0 is returned as 0. With retail
        // 50 and a single tier "Trade" at 42, "Trade" gives 42, while another tier's name or no
        // tier gives 50.
        if (const auto it = item.tiers.constFind(*tier); it != item.tiers.cend())
            return *it;
    }
    return item.retail;
}

QList<const StockPerformanceLine *> performanceRows(const QList<StockPerformanceLine> &lines,
                                                    PerformanceOrder order)
{
    // Only addresses are collected, so sorting moves pointers and leaves the answer untouched.
    // They dangle once the source list is destroyed or reallocated.
    QList<const StockPerformanceLine *> rows;
    rows.reserve(lines.size());
    for (const StockPerformanceLine &l : lines)
        if (order != PerformanceOrder::slow || l.onHand > 0)
            rows.append(&l);
    using Line = const StockPerformanceLine *;
    switch (order) {
    case PerformanceOrder::slow:
        // Lines sold 0 with 3 on hand, sold 2 with 50 and sold 0 with 9 come out as 0 with 9, 0
        // with 3, then 2 with 50. Lines with zero or negative stock were already dropped above.
        std::stable_sort(rows.begin(), rows.end(), [](Line a, Line b) {
            if (a->qtySold != b->qtySold)
                return a->qtySold < b->qtySold;
            return a->onHand > b->onHand;
        });
        break;
    case PerformanceOrder::qty:
        // The comparison must stay strict: with >= two equal lines would each come before the
        // other, which the sort does not allow. The stable sort is what keeps ties in the order of
        // the answer.
        std::stable_sort(rows.begin(), rows.end(), [](Line a, Line b) { return a->qtySold > b->qtySold; });
        break;
    case PerformanceOrder::amount:
        std::stable_sort(rows.begin(), rows.end(),
                         [](Line a, Line b) { return a->amountSold > b->amountSold; });
        break;
    case PerformanceOrder::profit:
        std::stable_sort(rows.begin(), rows.end(), [](Line a, Line b) { return a->profit > b->profit; });
        break;
    }
    return rows;
}

QString performanceCaption(PerformanceOrder order)
{
    // There is no default label, so a compiler that checks enum switches can point out an order
    // added later. Profit leaves the switch for the final return, which also gives a value outside
    // the enum a caption.
    switch (order) {
    case PerformanceOrder::slow:
        return stockText("Slow-moving stock");
    case PerformanceOrder::qty:
        return stockText("By quantity sold");
    case PerformanceOrder::amount:
        return stockText("By amount sold");
    case PerformanceOrder::profit:
        break;
    }
    return stockText("By profit");
}

QString sellTierLabel(const std::optional<QString> &tier)
{
    // Only an unset tier reads as Retail; a tier that is set but has an empty name gives an empty
    // label.
    return tier ? *tier : stockText("Retail");
}

StockFigures stockFiguresOf(const ReportInputs &in)
{
    StockFigures f;
    const StockSection &s = stockOf(in);
    // For other report ids the total stays 0 and the rows stay empty, so figures made for one
    // report cannot serve another.
    if (in.reportId == u"stock_value") {
        // Three units at 42 and two at 50, for instance, add 126 and 100 to make 226.
        for (const StockDetailLine &item : s.stockDetail)
            f.tierTotal += sellPriceOf(item, in.filters.priceTier) * item.qty;
    } else if (in.reportId == u"stock_performance") {
        f.performance = performanceRows(s.stockPerformance, in.filters.performanceOrder);
    }
    return f;
}

Report stockQuantityReport(const ReportInputs &in)
{
    const StockSection &s = stockOf(in);
    // The out of stock figure counts lines, and a line is a product at a branch, so a product
    // listed at two branches counts as two.
    return {stockText("Stock Quantity"),
            {summaryBlock(stockText("Summary"),
                          {{stockText("Total items on hand"), wholeQuantityCell(s.totalUnits)},
                           {stockText("Out of stock items"), countCell(s.outOfStock.size())}}),
             categoriesBlock(in, stockText("Quantity by category"))}};
}

Report stockValueReport(const ReportInputs &in, const StockFigures &figures)
{
    const StockSection &s = stockOf(in);
    const std::optional<QString> &tier = in.filters.priceTier;
    const QString tierLabel = sellTierLabel(tier);
    const QString &c = in.currency;
    // Any detail level other than detailed gets the short form. The value at cost is the total as
    // sent, while the value at the tier was summed from the product lines by stockFiguresOf.
    if (in.filters.detail != DetailLevel::detailed)
        return {stockText("Stock Value \u2014 at ") + tierLabel,
                {summaryBlock(stockText("Summary"),
                              {{stockText("Value at cost"), wholeMoneyCell(c, s.totalCost)},
                               {stockText("Value at ") + tierLabel, wholeMoneyCell(c, figures.tierTotal)}}),
                 categoriesBlock(in, stockText("Value by category"))}};

    // The spaces and dots inside these pieces are part of the text looked up for translation, so
    // changing them loses the match. The tier label is joined on outside them because it may be a
    // name from the data.
    const QString title = QString::number(s.stockDetail.size()) + stockText(" product(s) \u00b7 At cost ") +
                          wholeMoney(c, s.totalCost) + stockText(" \u00b7 At ") + tierLabel +
                          QLatin1Char(' ') + wholeMoney(c, figures.tierTotal);
    ReportBlock block = tableBlock(title, {stockText("SKU"), stockText("Product"), stockText("Category"),
                                           stockText("On hand"), stockText("Cost"), tierLabel,
                                           stockText("Value at cost"), stockText("Value at ") + tierLabel});
    // The index points at the SKU heading above and has to change if the columns are reordered.
    block.codeColumns = {0};
    block.table.rows.reserve(s.stockDetail.size());
    for (const StockDetailLine &item : s.stockDetail) {
        // This is the same price rule stockFiguresOf uses, so the last column, before its cells
        // are formatted, adds up to the total in the title.
        const double price = sellPriceOf(item, tier);
        block.table.rows.append({{textCell(item.sku), textCell(item.name), textCell(item.category),
                                  wholeQuantityCell(item.qty), plainAmountCell(item.cost),
                                  plainAmountCell(price), plainAmountCell(item.valueCost),
                                  plainAmountCell(price * item.qty)}});
    }
    return {stockText("Stock Value (Detailed) \u2014 at ") + tierLabel, {std::move(block)}};
}

Report sellingPricesReport(const ReportInputs &in)
{
    ReportBlock block = tableBlock(stockText("Products"), {stockText("Product"), stockText("Cost"),
                                                           stockText("Retail"), stockText("Margin")});
    // Cost, retail and margin are shown as sent, without working out the margin from the two
    // prices. An empty list leaves a table of headings alone.
    for (const SellingPrice &p : stockOf(in).sellingPrices)
        block.table.rows.append({{textCell(p.name), wholeMoneyCell(in.currency, p.cost),
                                  wholeMoneyCell(in.currency, p.retail), percentCell(p.margin, 0)}});
    return {stockText("Selling Prices"), {std::move(block)}};
}

Report reorderReport(const ReportInputs &in)
{
    ReportBlock block = tableBlock(stockText("At or below minimum"),
                                   {stockText("Product"), stockText("Location"), stockText("On hand"),
                                    stockText("Re-order to")});
    // Quantity and re-order level are not compared here: which lines belong in the report is
    // decided by the answer.
    for (const ReorderLine &l : stockOf(in).reorder)
        block.table.rows.append({{textCell(l.name), textCell(l.branch), wholeQuantityCell(l.qty),
                                  wholeQuantityCell(l.reorder)}});
    return {stockText("Re-order Report"), {std::move(block)}};
}

Report outOfStockReport(const ReportInputs &in)
{
    ReportBlock block = tableBlock(stockText("Out of stock"), {stockText("Product"), stockText("Location")});
    // These are the same lines that stockQuantityReport counts, so its figure equals the number of
    // rows here.
    for (const ProductAt &p : stockOf(in).outOfStock)
        block.table.rows.append({{textCell(p.name), textCell(p.branch)}});
    return {stockText("Out of Stock"), {std::move(block)}};
}

Report stockPerformanceReport(const ReportInputs &in, const StockFigures &figures)
{
    // The caption comes from the inputs but the rows from the figures; both must stem from the
    // same order or the heading would misname the sorting.
    ReportBlock block = tableBlock(
        performanceCaption(in.filters.performanceOrder),
        {stockText("Part No"), stockText("Details"), stockText("Last Sold"), stockText("On Hand"),
         stockText("Unit Cost"), stockText("Amount"), stockText("Qty Sold"), stockText("Profit"), stockText("%")});
    block.codeColumns = {0};
    block.table.rows.reserve(figures.performance.size());
    // The rows arrive filtered and sorted, so they are only formatted here, in the order given.
    for (const StockPerformanceLine *l : figures.performance)
        block.table.rows.append({{textCell(l->sku), textCell(l->name), textCell(reportDate(l->lastSold)),
                                  wholeQuantityCell(l->onHand), plainAmountCell(l->unitCost),
                                  plainAmountCell(l->amountSold), wholeQuantityCell(l->qtySold),
                                  plainAmountCell(l->profit), percentCell(l->profitPct)}});
    return {stockText("Stock Performance Report"), {std::move(block)}};
}

} // namespace tandivo::reports
