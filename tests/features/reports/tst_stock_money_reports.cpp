// The payments, stock, purchases and debtors reports from small answers:
// the price of an item at a tier, the performance rows in each order, the
// titles by detail level and tier, the margin and percent forms, payment
// methods in words and a payment without an invoice number.
#include "features/reports/blocks/report_builder.h"
#include "features/reports/blocks/stock_reports.h"

#include "core/json.h"

#include <QApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::reports;

// Needed so that performanceOrders_data can keep a PerformanceOrder in a test column. It must be
// at global scope and ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(tandivo::reports::PerformanceOrder)

namespace {

// Filters are left at their defaults, which the expected titles rely on: summary level and no
// price tier. Tests set what they need on the returned copy.
ReportInputs inputsFor(const QString &id, const char *answer)
{
    ReportInputs in;
    in.reportId = id;
    in.currency = QStringLiteral("GHS");
    in.answers.analytics = std::make_shared<const AnalyticsAnswer>(
        AnalyticsAnswer::fromJson(json::parse(std::string_view(answer)).as_object()));
    return in;
}

// A report as lines: its title, then each block's title, headers and rows, cells joined by " | ".
QStringList shown(const Report &r)
{
    QStringList out{r.title};
    for (const ReportBlock &b : r.blocks) {
        out << QStringLiteral("--") << b.title;
        // Summary blocks have no headers and go straight to their rows. A table with headers but
        // no rows still gives its header line, which the empty answers below check.
        if (b.hasHeaders)
            out << b.headers().join(QStringLiteral(" | "));
        for (const ui::BlockRow &row : b.table.rows) {
            QStringList cells;
            for (const ui::BlockCell &c : row.cells)
                cells << c.text;
            out << cells.join(QStringLiteral(" | "));
        }
    }
    return out;
}

// Wraps one item in a full answer, so that its price fields are read by the same fromJson as real
// stock. The list then holds just that item, and it is returned by value because the answer ends
// with this function.
StockDetailLine stockItem(const char *json)
{
    const AnalyticsAnswer a = AnalyticsAnswer::fromJson(
        json::parse("{\"stock\":{\"stockDetail\":[" + std::string(json) + "]}}").as_object());
    return a.stock.stockDetail.first();
}

// Each stock item covers one pricing case: Rice has a wholesale price, Beans has that tier at
// null, and Sample has neither retail nor tiers. The performance lines mix no sales, a loss,
// nothing on hand and a negative count, so that each order gives its own result or shows how ties
// fall.
const char *kStock = R"({"stock":{"totalUnits":30.4,"totalCost":1234.5,
  "outOfStock":[{"name":"Soap","branch":"Main"}],
  "byCategory":[{"name":"Food","units":25,"cost":1000},{"name":"Home","units":5.4,"cost":234.5}],
  "stockDetail":[{"sku":"R1","name":"Rice","category":"Food","qty":10,"cost":60,"retail":100,"tiers":{"Wholesale":80},"valueCost":600},
                 {"name":"Beans","qty":20.4,"cost":31.1,"retail":50,"tiers":{"Wholesale":null},"valueCost":634.5},
                 {"sku":"X","name":"Sample","qty":3,"cost":0,"valueCost":0}],
  "sellingPrices":[{"name":"Rice","cost":60,"retail":90,"margin":33.4}],
  "reorder":[{"name":"Rice","branch":"Main","qty":2.5,"reorder":20}],
  "stockPerformance":[{"sku":"A","name":"Idle","lastSold":null,"onHand":5,"unitCost":1,"amountSold":0,"qtySold":0,"profit":0,"profitPct":0},
                      {"sku":"B","name":"Seller","lastSold":"2024-03-05","onHand":2,"unitCost":3,"amountSold":900,"qtySold":12,"profit":300,"profitPct":33.44},
                      {"sku":"C","name":"Loser","lastSold":"2024-03-06T10:00:00Z","onHand":0,"unitCost":5,"amountSold":40,"qtySold":2,"profit":-4,"profitPct":-10},
                      {"name":"Gone","onHand":-1,"amountSold":10,"qtySold":1,"profit":1},
                      {"sku":"E","name":"Stale","onHand":9,"amountSold":0,"qtySold":0,"profit":0}],
  "tierNames":["Wholesale"]}})";

// Holds the odd cases of the money reports: an empty payment method, a payment without "orderNo",
// one with a null date and no client or source, a supplier name with markup in it, and a debtor
// who owes 0.
const char *kMoney = R"({
  "payments":{"total":1500,"byMethod":[{"method":"mobile_money","amount":1000},{"method":"","amount":500}],
    "detail":[{"date":"2024-03-05T09:00:00","method":"cash","orderNo":"INV-1","client":"Ama","source":"Sale","amount":1000},
              {"date":"2024-03-06","method":"card","client":"Kofi","source":"Payment","amount":300},
              {"date":null,"method":"cheque","orderNo":"INV-3","amount":200}]},
  "purchases":{"totalCost":5000.4,"totalUnits":120.5,"paymentsTotal":3000,
    "topProducts":[{"name":"Rice","qty":100,"cost":4000}],
    "supplierStatements":[{"name":"Kasapreko","purchased":3000,"paid":3000,"balance":0},{"name":"<b>Acme</b>","purchased":2000.4,"paid":0,"balance":2000.4}],
    "paymentsByMethod":[{"method":"cheque","amount":3000}],
    "series":[{"date":"2024-03-04","cost":5000.4}]},
  "debtors":{"total":1234.5,"customers":[{"name":"Ama","balance":1000},{"name":"Kofi","balance":234.5},{"name":"Esi","balance":0}]}})";

} // namespace

// The slots ending in _data feed the slots they are named after, one run for each row. The other
// slot, performanceRowsAsShown, runs once.
class TestStockMoneyReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sellPrice_data()
    {
        // The item is kept as JSON text and parsed in the test itself, so a row can describe
        // shapes that a filled struct couldn't, such as a tier at null.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("tier");
        QTest::addColumn<double>("price");
        // An empty tier stands for no choice. The item has a wholesale price, yet retail is used
        // because nobody asked for the tier.
        QTest::newRow("no tier: retail") << R"({"retail":100,"tiers":{"Wholesale":80}})"
                                         << "" << 100.0;
        QTest::newRow("the tier's price") << R"({"retail":100,"tiers":{"Wholesale":80}})"
                                          << "Wholesale" << 80.0;
        // The item has tiers, but not the chosen one. The price falls back to retail and never to
        // another tier: 100, not 70.
        QTest::newRow("a tier the item lacks") << R"({"retail":100,"tiers":{"Trade":70}})"
                                               << "Wholesale" << 100.0;
        // A null means no price was set, so it is handled like a missing tier.
        QTest::newRow("a tier at null") << R"({"retail":100,"tiers":{"Wholesale":null}})"
                                        << "Wholesale" << 100.0;
        // A list where an object is expected counts as having no tiers. Reading it must neither
        // fail nor pick up the 80.
        QTest::newRow("tiers not an object") << R"({"retail":100,"tiers":[80]})"
                                             << "Wholesale" << 100.0;
        // With nothing to fall back on the price is 0, so a value worked out from it is 0 as well.
        QTest::newRow("no retail, no tier") << R"({"tiers":{}})"
                                            << "Wholesale" << 0.0;
        // A tier at 0 is a real price and wins over retail. A test for "is it nonzero" in place of
        // "is it set" would turn this into 100.
        QTest::newRow("a tier at 0") << R"({"retail":100,"tiers":{"Wholesale":0}})"
                                     << "Wholesale" << 0.0;
    }
    void sellPrice()
    {
        QFETCH(QString, item);
        QFETCH(QString, tier);
        QFETCH(double, price);
        // The column can't hold an absent value in a plain QString, so the empty string is turned
        // into nullopt here.
        const std::optional<QString> chosen = tier.isEmpty() ? std::nullopt : std::optional<QString>(tier);
        // qPrintable points into a temporary that lives to the end of this statement, which is
        // long enough because stockItem copies the text into a std::string.
        QCOMPARE(sellPriceOf(stockItem(qPrintable(item)), chosen), price);
    }

    void performanceOrders_data()
    {
        // The caption is the title expected on the report's single block, so each row checks the
        // order and its wording together.
        QTest::addColumn<PerformanceOrder>("order");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("caption");
        // Stale and Idle sold nothing (more on hand first); Seller sold 12; Loser and Gone hold none.
        QTest::newRow("slow") << PerformanceOrder::slow << QStringList{"Stale", "Idle", "Seller"}
                              << "Slow-moving stock";
        // Sold 12, 2 and 1, then two at 0. Idle and Stale tie and keep the answer's order, though
        // Stale has more on hand. Lines with nothing on hand stay in, unlike in the slow order.
        QTest::newRow("qty") << PerformanceOrder::qty
                             << QStringList{"Seller", "Loser", "Gone", "Idle", "Stale"} << "By quantity sold";
        // Amounts 900, 40 and 10, then the tie at 0, again in the answer's order.
        QTest::newRow("amount") << PerformanceOrder::amount
                                << QStringList{"Seller", "Loser", "Gone", "Idle", "Stale"}
                                << "By amount sold";
        // A loss comes after no profit.
        QTest::newRow("profit") << PerformanceOrder::profit
                                << QStringList{"Seller", "Gone", "Idle", "Stale", "Loser"} << "By profit";
    }
    void performanceOrders()
    {
        QFETCH(PerformanceOrder, order);
        QFETCH(QStringList, names);
        QFETCH(QString, caption);
        // The answer is the same for each row; only the order in the filters changes.
        ReportInputs in = inputsFor(QStringLiteral("stock_performance"), kStock);
        in.filters.performanceOrder = order;
        // performanceRows gives pointers to lines, so the answer they come from must stay alive
        // while the names are read. Here it is held by in.
        QStringList got;
        for (const StockPerformanceLine *l :
             performanceRows(in.answers.analytics->stock.stockPerformance, order))
            got << l->name;
        QCOMPARE(got, names);
        // The same order once more, now through the whole report. The names were compared above,
        // so the title and the number of rows are enough here: 3 for the slow order, which leaves
        // out Loser at 0 and Gone at -1, and 5 for the others.
        const Report r = buildReport(in);
        QCOMPARE(r.blocks.size(), 1);
        QCOMPARE(r.blocks.first().title, caption);
        QCOMPARE(r.blocks.first().table.rows.size(), names.size());
    }

    void reports_data()
    {
        // The detail level and the tier are plain text here and are turned into filter values in
        // reports(). An empty tier means that none is chosen.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("tier");
        QTest::addColumn<QStringList>("lines");
        // The out-of-stock figure is the length of the "outOfStock" list, here 1. Units and values
        // are rounded: 30.4 to 30, 5.4 to 5 and 234.5 to GHS 235.
        QTest::newRow("stock quantity") << "stock_qty"
                                        << "summary"
                                        << ""
                                        << QStringList{"Stock Quantity",
                                                       "--",
                                                       "Summary",
                                                       "Total items on hand | 30",
                                                       "Out of stock items | 1",
                                                       "--",
                                                       "Quantity by category",
                                                       "Category | On hand | Value",
                                                       "Food | 25 | GHS 1,000",
                                                       "Home | 5 | GHS 235"};
        // Rice 10 x 100 + Beans 20.4 x 50 + Sample 3 x 0.
        QTest::newRow("stock value at retail") << "stock_value"
                                               << "summary"
                                               << ""
                                               << QStringList{"Stock Value — at Retail",
                                                              "--",
                                                              "Summary",
                                                              "Value at cost | GHS 1,235",
                                                              "Value at Retail | GHS 2,020",
                                                              "--",
                                                              "Value by category",
                                                              "Category | On hand | Value",
                                                              "Food | 25 | GHS 1,000",
                                                              "Home | 5 | GHS 235"};
        // Rice takes its tier, 10 x 80 = 800, and Beans with a null tier falls back to retail,
        // 20.4 x 50 = 1,020, which makes 1,820. The value comes from the exact 20.4, not from the
        // 20 on show. The tier's name goes into the title, the heading and two column headers, and
        // a missing SKU or category leaves an empty cell.
        QTest::newRow("stock value detailed at a tier")
            << "stock_value"
            << "detailed"
            << "Wholesale"
            << QStringList{"Stock Value (Detailed) — at Wholesale",
                           "--",
                           "3 product(s) · At cost GHS 1,235 · At Wholesale GHS 1,820",
                           "SKU | Product | Category | On hand | Cost | Wholesale | Value at cost | Value at "
                           "Wholesale",
                           "R1 | Rice | Food | 10 | 60.00 | 80.00 | 600.00 | 800.00",
                           " | Beans |  | 20 | 31.10 | 50.00 | 634.50 | 1,020.00",
                           "X | Sample |  | 3 | 0.00 | 0.00 | 0.00 | 0.00"};
        // The margin 33.4 is shown as 33%, without a decimal, while the stock performance report
        // writes its percent as 33.4%. The two forms are kept apart on purpose of these expected
        // lines, so a shared formatter would break one of them.
        QTest::newRow("selling prices: a whole margin")
            << "selling_prices"
            << "summary"
            << ""
            << QStringList{"Selling Prices", "--", "Products", "Product | Cost | Retail | Margin",
                           "Rice | GHS 60 | GHS 90 | 33%"};
        // The 2.5 on hand is rounded for display to 3. The line itself comes from the "reorder"
        // list of the answer.
        QTest::newRow("re-order") << "reorder"
                                  << "summary"
                                  << ""
                                  << QStringList{"Re-order Report", "--", "At or below minimum",
                                                 "Product | Location | On hand | Re-order to",
                                                 "Rice | Main | 3 | 20"};
        QTest::newRow("out of stock")
            << "out_of_stock"
            << "summary"
            << "" << QStringList{"Out of Stock", "--", "Out of stock", "Product | Location", "Soap | Main"};
        // "Methods used" counts the entries of "byMethod". The empty method is one of them, so it
        // counts toward the 2 and is listed as Other. Payments carry two decimals here, unlike the
        // whole amounts of the stock reports.
        QTest::newRow("payments summary") << "payments_summary"
                                          << "summary"
                                          << ""
                                          << QStringList{"Payments Summary",
                                                         "--",
                                                         "Summary",
                                                         "Total received | GHS 1,500.00",
                                                         "Methods used | 2",
                                                         "--",
                                                         "By method",
                                                         "Method | Amount",
                                                         "Mobile Money | GHS 1,000.00",
                                                         "Other | GHS 500.00"};
        // The heading counts the three lines of "detail" and gives their total once with the
        // currency; the cells below have plain amounts. A missing invoice number, customer or
        // source leaves an empty cell, but a null date becomes a dash. The time in the first date
        // is dropped.
        QTest::newRow("payments detailed: without an invoice number")
            << "payments_summary"
            << "detailed"
            << ""
            << QStringList{"Payments (Detailed)",
                           "--",
                           "Every payment received — 3 · GHS 1,500.00",
                           "Date | Method | Invoice | Customer | Source | Amount",
                           "05/03/2024 | Cash | INV-1 | Ama | Sale | 1,000.00",
                           "06/03/2024 | Card |  | Kofi | Payment | 300.00",
                           "— | Cheque | INV-3 |  |  | 200.00"};
        // The detailed level changes neither the title nor the rows of this report, although the
        // answer does hold the single payments.
        QTest::newRow("payments by method, either level")
            << "payments_method"
            << "detailed"
            << ""
            << QStringList{
                   "Payments by Method", "--", "By method", "Method | Amount", "Mobile Money | GHS 1,000.00",
                   "Other | GHS 500.00"};
        // The answer also has products, suppliers, payments and a series, but this report draws
        // the three totals and nothing else. 5000.4 becomes GHS 5,000 and 120.5 units become 121.
        QTest::newRow("purchases summary: one block, no table")
            << "purchases_summary"
            << "summary"
            << ""
            << QStringList{"Purchases Summary",
                           "--",
                           "Summary",
                           "Purchases (cost) | GHS 5,000",
                           "Units received | 121",
                           "Payments to suppliers | GHS 3,000"};
        QTest::newRow("top purchased") << "top_purchased"
                                       << "summary"
                                       << ""
                                       << QStringList{"Top Purchased", "--", "Products",
                                                      "Product | Qty | Cost", "Rice | 100 | GHS 4,000"};
        // The markup in the second name must reach the cell as written, neither escaped nor
        // stripped at this stage. A balance of 0 is written out as GHS 0 and the supplier stays in
        // the list.
        QTest::newRow("supplier statement: paid in full owes zero")
            << "supplier_statement"
            << "summary"
            << ""
            << QStringList{"Supplier Statement",
                           "--",
                           "Suppliers",
                           "Supplier | Purchased | Paid | Owing",
                           "Kasapreko | GHS 3,000 | GHS 3,000 | GHS 0",
                           "<b>Acme</b> | GHS 2,000 | GHS 0 | GHS 2,000"};
        // The 3,000 paid to suppliers has two decimals here but none in the purchases summary, so
        // the two reports format the same figure differently.
        QTest::newRow("purchase payments: a cheque") << "purchase_payments"
                                                     << "summary"
                                                     << ""
                                                     << QStringList{"Purchase Payments",
                                                                    "--",
                                                                    "Summary",
                                                                    "Total paid to suppliers | GHS 3,000.00",
                                                                    "--",
                                                                    "By method",
                                                                    "Method | Amount",
                                                                    "Cheque | GHS 3,000.00"};
        // The count is the length of the customer list, 3, not the number who still owe. Esi at 0
        // is counted and drawn like the others.
        QTest::newRow("debtors: counted whatever their balances") << "debtors"
                                                                  << "summary"
                                                                  << ""
                                                                  << QStringList{"Debtors",
                                                                                 "--",
                                                                                 "Summary",
                                                                                 "Total owed | GHS 1,234.50",
                                                                                 "Debtors | 3",
                                                                                 "--",
                                                                                 "Who owes you",
                                                                                 "Customer | Balance",
                                                                                 "Ama | GHS 1,000.00",
                                                                                 "Kofi | GHS 234.50",
                                                                                 "Esi | GHS 0.00"};
    }
    void reports()
    {
        QFETCH(QString, id);
        QFETCH(QString, detail);
        QFETCH(QString, tier);
        QFETCH(QStringList, lines);
        // Chooses which sample the id is drawn from. The prefix covers stock_qty and stock_value;
        // the other three ids have to be named. A new stock report with another prefix must be
        // added here, or it would be built from the money sample, which has no stock in it.
        const bool stock =
            id.startsWith(u"stock") || id == u"selling_prices" || id == u"reorder" || id == u"out_of_stock";
        ReportInputs in = inputsFor(id, stock ? kStock : kMoney);
        // Any text but "detailed" means summary, so a misspelt level in a row would quietly run
        // the summary report.
        in.filters.detail = detail == u"detailed" ? DetailLevel::detailed : DetailLevel::summary;
        // The tier is left unset for an empty string. Setting it to "" would be a chosen tier with
        // no name, which is a different case from no choice.
        if (!tier.isEmpty())
            in.filters.priceTier = tier;
        QCOMPARE(shown(buildReport(in)), lines);
    }

    void performanceRowsAsShown()
    {
        // Goes on from performanceOrders, which checks names and counts: here the cells of the
        // rows are compared.
        ReportInputs in = inputsFor(QStringLiteral("stock_performance"), kStock);
        in.filters.performanceOrder = PerformanceOrder::amount;
        const Report r = buildReport(in);
        QCOMPARE(r.title, QStringLiteral("Stock Performance Report"));
        // Skips the title, the "--" and the block title, then takes the header line and the first
        // three rows, leaving out Idle and Stale. Gone has no part number, last sale, unit cost or
        // percent in the answer and shows an empty cell, a dash, 0.00 and 0.0%. Its count of -1 is
        // shown as it is, and the time with a zone on Loser's last sale gives 06/03/2024.
        QCOMPARE(shown(r).mid(3, 4),
                 (QStringList{
                     "Part No | Details | Last Sold | On Hand | Unit Cost | Amount | Qty Sold | Profit | %",
                     "B | Seller | 05/03/2024 | 2 | 3.00 | 900.00 | 12 | 300.00 | 33.4%",
                     "C | Loser | 06/03/2024 | 0 | 5.00 | 40.00 | 2 | -4.00 | -10.0%",
                     " | Gone | — | -1 | 0.00 | 10.00 | 1 | 1.00 | 0.0%"}));
    }

    // An answer without any sections must still draw a complete report: totals at 0 and tables
    // with headers but no rows. These rows pin that down for one payments, one debtors and one
    // stock report.
    void emptyAnswers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("payments") << "payments_summary"
                                  << QStringList{
                                         "Payments Summary", "--", "Summary",   "Total received | GHS 0.00",
                                         "Methods used | 0", "--", "By method", "Method | Amount"};
        // The count comes from a list that isn't in the answer, so it is 0, and the table below it
        // keeps its title and headers.
        QTest::newRow("debtors") << "debtors"
                                 << QStringList{"Debtors",     "--", "Summary",      "Total owed | GHS 0.00",
                                                "Debtors | 0", "--", "Who owes you", "Customer | Balance"};
        QTest::newRow("stock value") << "stock_value" << QStringList{"Stock Value — at Retail",
                                                                     "--",
                                                                     "Summary",
                                                                     "Value at cost | GHS 0",
                                                                     "Value at Retail | GHS 0",
                                                                     "--",
                                                                     "Value by category",
                                                                     "Category | On hand | Value"};
    }
    void emptyAnswers()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, lines);
        // "{}" is the smallest answer the helper can take, since it needs an object at the top
        // level. The filters are untouched, which is why the stock value title reads "at Retail"
        // and no title says "(Detailed)".
        QCOMPARE(shown(buildReport(inputsFor(id, "{}"))), lines);
    }
};

// Makes main() and runs the slots. The .moc include has to follow the class, because the code in
// it refers to the class's full definition.
QTEST_MAIN(TestStockMoneyReports)
#include "tst_stock_money_reports.moc"
