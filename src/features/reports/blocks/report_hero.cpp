/*
 * Chooses by report id one function that fills the tiles and the headline chart. The figures come
 * from the analytics answer through analyticsOf, and for two stock reports also from the
 * StockFigures the caller worked out. Amounts go through the same format functions as the cells of
 * the blocks. Nothing is kept between calls, and a report without key figures gets an empty hero.
 */
#include "features/reports/blocks/report_hero.h"

#include "features/reports/blocks/report_builder.h"
#include "features/reports/blocks/report_formats.h"
#include "features/reports/blocks/sales_reports.h"

#include "core/format.h"

#include <QCoreApplication>

namespace tandivo::reports {

namespace {

QString heroText(const char *text)
{
    return QCoreApplication::translate("ReportHero", text);
}

ReportHero salesSummaryHero(const ReportInputs &in)
{
    const SalesSection &s = analyticsOf(in).sales;
    const QString &c = in.currency;
    // A missing count shows as "0", as it does in the summary block of the same report; a present
    // one keeps its own text.
    const QString orders = s.orderCount ? s.orderCount->text : QStringLiteral("0");
    // The chart is set even when the series is empty, and then has a title and no points.
    return {{{heroText("Revenue"), wholeMoney(c, s.totalRevenue), Glyph::trendingUp, ui::Hue::green},
             {heroText("Gross profit"), wholeMoney(c, s.grossProfit), Glyph::savings, ui::Hue::teal},
             {heroText("Margin"), percentText(s.margin), Glyph::percent, ui::Hue::deepPurple},
             {heroText("Orders"), orders, Glyph::receiptLong, ui::Hue::indigo},
             {heroText("Collected"), wholeMoney(c, s.totalCollected), Glyph::payments, ui::Hue::blue},
             {heroText("Outstanding"), wholeMoney(c, s.outstanding), Glyph::hourglassBottom, ui::Hue::orange}},
            HeadlineChart{heroText("Sales over time"), HeadlineKind::columns,
                          groupedRevenue(s.series, in.filters.grouping)}};
}

ReportHero salesAnalysisHero(const ReportInputs &in)
{
    // No tiles here, only the chart. Its points come from the same groupedRevenue call as the rows
    // of the report's table, so each column has its row. The word stands inside the title and is
    // therefore lower case, unlike the one groupingWord gives for headers.
    const Grouping g = in.filters.grouping;
    const QString word = g == Grouping::year    ? heroText("year")
                         : g == Grouping::month ? heroText("month")
                                                : heroText("day");
    return {{},
            HeadlineChart{heroText("Revenue by ") + word, HeadlineKind::columns,
                          groupedRevenue(analyticsOf(in).sales.series, g)}};
}

ReportHero categorySalesHero(const ReportInputs &in)
{
    const QList<ItemSales> &categories = analyticsOf(in).sales.byCategory;
    // With no categories the hero is wholly empty and isEmpty() holds, so no titled ring without
    // slices is left.
    if (categories.isEmpty())
        return {};
    HeadlineChart chart{heroText("Sales by category"), HeadlineKind::ring, {}};
    for (const ItemSales &c : categories)
        chart.points.append({c.name, c.revenue});
    return {{}, std::move(chart)};
}

ReportHero paymentsSummaryHero(const ReportInputs &in)
{
    const PaymentsSection &p = analyticsOf(in).payments;
    // The total is the one in the answer, not a sum over the methods. Both tiles stand even when
    // no method is listed; only the ring is then left out.
    ReportHero hero{{{heroText("Total received"), wholeMoney(in.currency, p.total), Glyph::payments, ui::Hue::teal},
                     {heroText("Methods"), QString::number(p.byMethod.size()), Glyph::wallet, ui::Hue::indigo}},
                    std::nullopt};
    if (!p.byMethod.isEmpty()) {
        HeadlineChart chart{heroText("Received by method"), HeadlineKind::ring, {}};
        // One slice for each entry, in the order of the answer; entries are not merged, even if
        // their codes lead to the same words.
        for (const MethodAmount &m : p.byMethod)
            chart.points.append({paymentMethodWords(m.method), m.amount});
        hero.chart = std::move(chart);
    }
    return hero;
}

ReportHero stockQuantityHero(const ReportInputs &in)
{
    const StockSection &s = analyticsOf(in).stock;
    // The second tile counts the entries of the out-of-stock list, while the first shows a total
    // that came with the answer.
    return {{{heroText("Items on hand"), format::fixed(s.totalUnits, 0), Glyph::inventory2, ui::Hue::brown},
             {heroText("Out of stock"), QString::number(s.outOfStock.size()), Glyph::removeShoppingCart,
              ui::Hue::red}},
            std::nullopt};
}

ReportHero stockValueHero(const ReportInputs &in, const StockFigures &f)
{
    // The cost is read from the answer, the second value from the shared stock figures; its label
    // names the price tier chosen in the filters.
    return {{{heroText("Value (cost)"), wholeMoney(in.currency, analyticsOf(in).stock.totalCost), Glyph::savings,
              ui::Hue::green},
             {heroText("Value (") + sellTierLabel(in.filters.priceTier) + QLatin1Char(')'),
              wholeMoney(in.currency, f.tierTotal), Glyph::sell, ui::Hue::teal}},
            std::nullopt};
}

ReportHero stockPerformanceHero(const ReportInputs &in, const StockFigures &f)
{
    // Sums the unrounded figures and rounds once, in the tile: two lines of 10.4 make 20.8 and
    // show as 21, although each alone shows as 10. The lines are held by pointer, so what they
    // point to must still be alive here.
    double amount = 0;
    double profit = 0;
    for (const StockPerformanceLine *l : f.performance) {
        amount += l->amountSold;
        profit += l->profit;
    }
    return {{{heroText("Items"), QString::number(f.performance.size()), Glyph::inventory2, ui::Hue::brown},
             {heroText("Amount sold"), wholeMoney(in.currency, amount), Glyph::pointOfSale, ui::Hue::teal},
             {heroText("Profit"), wholeMoney(in.currency, profit), Glyph::savings, ui::Hue::green}},
            std::nullopt};
}

ReportHero purchasesSummaryHero(const ReportInputs &in)
{
    const PurchasesSection &p = analyticsOf(in).purchases;
    const QString &c = in.currency;
    // Balances are added with their sign, so 500 and -120 make 380 owed. Without statements the
    // tile shows zero.
    double owed = 0;
    for (const SupplierStatement &s : p.supplierStatements)
        owed += s.balance;
    ReportHero hero{
        {{heroText("Purchases (cost)"), wholeMoney(c, p.totalCost), Glyph::shoppingCart, ui::Hue::brown},
         {heroText("Units received"), format::fixed(p.totalUnits, 0), Glyph::localShipping, ui::Hue::indigo},
         {heroText("Paid suppliers"), wholeMoney(c, p.paymentsTotal), Glyph::payments, ui::Hue::teal},
         {heroText("Owed suppliers"), wholeMoney(c, owed), Glyph::hourglassBottom, ui::Hue::orange}},
        std::nullopt};
    if (!p.series.isEmpty()) {
        HeadlineChart chart{heroText("Purchases over time (at cost)"), HeadlineKind::columns, {}};
        // Takes the points one by one as they come, with no grouping by the filter, unlike the
        // revenue charts.
        for (const CostPoint &point : p.series)
            chart.points.append({point.date, point.cost});
        hero.chart = std::move(chart);
    }
    return hero;
}

} // namespace

ReportHero reportHero(const ReportInputs &in, const StockFigures &stock)
{
    // The ids must be spelled as in the tables of report_builder.cpp: a different spelling raises
    // no error and simply gives no key figures.
    const QString &id = in.reportId;
    if (id == u"sales_summary")
        return salesSummaryHero(in);
    if (id == u"sales_analysis")
        return salesAnalysisHero(in);
    if (id == u"category_sales")
        return categorySalesHero(in);
    if (id == u"payments_summary")
        return paymentsSummaryHero(in);
    if (id == u"stock_qty")
        return stockQuantityHero(in);
    if (id == u"stock_value")
        return stockValueHero(in, stock);
    if (id == u"stock_performance")
        return stockPerformanceHero(in, stock);
    if (id == u"purchases_summary")
        return purchasesSummaryHero(in);
    if (id == u"purchase_payments")
        return {{{heroText("Paid to suppliers"), wholeMoney(in.currency, analyticsOf(in).purchases.paymentsTotal),
                  Glyph::payments, ui::Hue::teal}},
                std::nullopt};
    if (id == u"debtors") {
        // The amount owed keeps two decimals here, where the other tiles round money to whole
        // units.
        const DebtorsSection &d = analyticsOf(in).debtors;
        return {{{heroText("Total owed"), money2(in.currency, d.total), Glyph::wallet, ui::Hue::deepPurple},
                 {heroText("Debtors"), QString::number(d.customers.size()), Glyph::groups, ui::Hue::indigo}},
                std::nullopt};
    }
    // Reached by reports without key figures and by unknown ids alike; isEmpty() is then true.
    return {};
}

int kpiColumns(int width)
{
    return width > 640 ? 3 : 2;
}

} // namespace tandivo::reports
