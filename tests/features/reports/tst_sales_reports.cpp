// The sales reports from small answers: the summary's rows, revenue grouped
// by day, month and year, the list reports with and without the profit
// column, document types in words, the detailed salesperson and customer
// reports grouped and ordered by revenue; the cell formats; an id that draws
// no report. Every figure cell keeps the number it was made from.
#include "features/reports/blocks/report_builder.h"
#include "features/reports/blocks/report_formats.h"
#include "features/reports/blocks/sales_reports.h"

#include "core/json.h"

#include <QApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::reports;

// Lets a Grouping travel through a QVariant, which is how revenueGrouped_data hands it to
// revenueGrouped. The macro has to stand at global scope, so it comes before the unnamed namespace
// and spells out the full name.
Q_DECLARE_METATYPE(tandivo::reports::Grouping)

namespace {

// The text is a whole answer as an object, with "sales" as a key at its top level. It goes through
// the same fromJson as any answer, so keys left out of the text test how the reader fills them.
std::shared_ptr<const AnalyticsAnswer> analytics(const char *text)
{
    return std::make_shared<const AnalyticsAnswer>(
        AnalyticsAnswer::fromJson(json::parse(std::string_view(text)).as_object()));
}

std::shared_ptr<const InvoicesAnswer> invoices(const char *text)
{
    return std::make_shared<const InvoicesAnswer>(
        InvoicesAnswer::fromJson(json::parse(std::string_view(text)).as_object()));
}

// Sets the id, the currency and the analytics answer. The filters keep their defaults and no
// invoice list is held; a test that needs other values changes the returned copy before it builds
// the report.
ReportInputs inputsFor(const QString &id, const char *answer)
{
    ReportInputs in;
    in.reportId = id;
    in.currency = QStringLiteral("GHS");
    in.answers.analytics = analytics(answer);
    return in;
}

// A block as text: its title, then "headers" and each row, cells joined by " | ".
QStringList shown(const ReportBlock &b)
{
    QStringList out{b.title};
    // The summary block has no headers, so its rows follow the title at once. Expected lists
    // depend on this: a header line there would shift every later line.
    if (b.hasHeaders)
        out << b.headers().join(QStringLiteral(" | "));
    // Just the text of a cell is compared here. The number kept beside it is checked in
    // numbersBehindTheCells.
    for (const ui::BlockRow &row : b.table.rows) {
        QStringList cells;
        for (const ui::BlockCell &c : row.cells)
            cells << c.text;
        out << cells.join(QStringLiteral(" | "));
    }
    return out;
}

// The "--" before each block makes the block borders part of the comparison. A report without
// blocks comes out as its title alone, which is what the "ai_assistant" row expects.
QStringList shown(const Report &r)
{
    QStringList out{r.title};
    for (const ReportBlock &b : r.blocks)
        out << QStringLiteral("--") << shown(b);
    return out;
}

// The values are picked for their edges: halves and near-halves for rounding, a series out of date
// order with 2024-01-20 in it twice, a product without "profit", and a document type, CREDIT, that
// has no words of its own. Changing a figure here changes the expected rows of several tests.
const char *kSales = R"({"sales":{"totalRevenue":12345.6,"untaxedRevenue":10735.3,"cogs":7000.4,
  "grossProfit":3734.9,"margin":34.79,"orderCount":42,"avgOrder":293.94,"totalCollected":10000,"outstanding":-2345.5,
  "series":[{"date":"2024-01-05","revenue":100},{"date":"2024-02-01","revenue":30},{"date":"2024-01-20","revenue":50},
            {"date":"2024-01-20","revenue":0.4},{"date":"2023-12-31","revenue":7}],
  "topProducts":[{"name":"Rice 5kg","qty":12.5,"revenue":1234.4,"profit":-10.6},{"name":"Oil","qty":1,"revenue":99.5}],
  "byCategory":[{"name":"Food","qty":3,"revenue":300,"profit":50}],
  "bySalesperson":[{"name":"Ama","orders":7,"revenue":700,"profit":70}],
  "byCustomer":[{"name":"Kofi","orders":2,"revenue":200.5,"profit":20}],
  "byType":[{"type":"INVOICE","count":40,"total":12000},{"type":"LAYBY","count":1,"total":300},
            {"type":"REFUND","count":1,"total":45.6},{"type":"CREDIT","count":3,"total":1}]}})";

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once for each row. Q_OBJECT in a .cpp file needs the .moc include after the class, at the end of
// the file.
class TestSalesReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reports_data()
    {
        // The values streamed into each row must follow these columns in order and type. A plain
        // string literal is taken as a QString.
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("profit");
        QTest::addColumn<QStringList>("expected");
        // Money is rounded to whole units and a half goes away from zero: 12345.6 gives 12,346 and
        // -2345.5 gives -2,346. The margin keeps one decimal, 34.79 to 34.8%, and the minus sign
        // stands after the currency.
        QTest::newRow("summary") << "sales_summary" << true
                                 << QStringList{"Sales Summary",
                                                "--",
                                                "Summary",
                                                "Revenue (incl. tax) | GHS 12,346",
                                                "Net sales (untaxed) | GHS 10,735",
                                                "Cost of goods sold | GHS 7,000",
                                                "Gross profit | GHS 3,735",
                                                "Margin | 34.8%",
                                                "Orders | 42",
                                                "Average order | GHS 294",
                                                "Collected | GHS 10,000",
                                                "Outstanding | GHS -2,346"};
        // Quantities are rounded too, 12.5 to 13, and a loss of 10.6 shows as GHS -11. Oil has no
        // "profit" in the answer and gets GHS 0, so the row still fills all four columns.
        QTest::newRow("products") << "product_sales" << true
                                  << QStringList{"Product Sales",
                                                 "--",
                                                 "Products",
                                                 "Product | Qty | Revenue | Profit",
                                                 "Rice 5kg | 13 | GHS 1,234 | GHS -11",
                                                 "Oil | 1 | GHS 100 | GHS 0"};
        // With the switch off the header and the cells lose the column together; the other cells
        // read the same as in the row above.
        QTest::newRow("products without profit")
            << "product_sales" << false << QStringList{"Product Sales",
                                                       "--",
                                                       "Products",
                                                       "Product | Qty | Revenue",
                                                       "Rice 5kg | 13 | GHS 1,234",
                                                       "Oil | 1 | GHS 100"};
        QTest::newRow("categories") << "category_sales" << true
                                    << QStringList{"Category Sales", "--", "Categories",
                                                   "Category | Qty | Revenue | Profit",
                                                   "Food | 3 | GHS 300 | GHS 50"};
        // At the default detail level this id draws one table from "bySalesperson". The same id at
        // the detailed level is built from invoices and has another title, as detailedReports
        // shows.
        QTest::newRow("salespersons")
            << "salesperson" << true
            << QStringList{"Sales by Salesperson", "--", "Salespersons",
                           "Salesperson | Orders | Revenue | Profit", "Ama | 7 | GHS 700 | GHS 70"};
        QTest::newRow("customers without profit")
            << "customer_sales" << false
            << QStringList{"Sales by Customer", "--", "Customers", "Customer | Orders | Revenue",
                           "Kofi | 2 | GHS 201"};
        // This report has no profit column to drop. Known types get words, LAYBY to Layby and
        // REFUND to Refunds, while CREDIT is shown as it was written.
        QTest::newRow("document types, whatever the switch") << "doc_type" << false
                                                             << QStringList{"Sales by Document Type",
                                                                            "--",
                                                                            "Document types",
                                                                            "Type | Count | Total",
                                                                            "Invoices | 40 | GHS 12,000",
                                                                            "Layby | 1 | GHS 300",
                                                                            "Refunds | 1 | GHS 46",
                                                                            "CREDIT | 3 | GHS 1"};
        QTest::newRow("the AI assistant") << "ai_assistant" << true << QStringList{"AI Assistant"};
        // An id that matches no report gives the same title as "ai_assistant" and no blocks, so a
        // caller gets a valid empty report.
        QTest::newRow("an unknown id") << "nope" << true << QStringList{"AI Assistant"};
    }
    void reports()
    {
        QFETCH(QString, id);
        QFETCH(bool, profit);
        // The inputs are built first and the switch set afterwards, so each row differs from the
        // defaults in the profit filter alone.
        ReportInputs in = inputsFor(id, kSales);
        in.filters.profit = profit;
        // QTEST looks up the column by this name, so the string must match the one given to
        // addColumn.
        QTEST(shown(buildReport(in)), "expected");
    }

    void numbersBehindTheCells()
    {
        // The filters stay at their defaults, and cells.at(3) below exists only because the profit
        // column is shown by default.
        const Report r = buildReport(inputsFor(QStringLiteral("product_sales"), kSales));
        // A reference into r, which is why the report is held in a local for the whole test.
        const ui::BlockRow &rice = r.blocks.at(0).table.rows.at(0);
        // A name cell has no number at all, which is different from a number of 0.
        QCOMPARE(rice.cells.at(0).number, std::nullopt);
        // The cell reads "13" but carries 12.5. Whatever uses the number works with the exact
        // value and not with the rounded text.
        QCOMPARE(rice.cells.at(1).number, std::optional<double>(12.5));
        QCOMPARE(rice.cells.at(2).number, std::optional<double>(1234.4));
        QCOMPARE(rice.cells.at(3).number, std::optional<double>(-10.6));
        // An empty "sales" object still draws every summary row. Row 5, counted from 0, is Orders,
        // and cell 1 is its value.
        const Report summary = buildReport(inputsFor(QStringLiteral("sales_summary"), R"({"sales":{}})"));
        // No "orderCount": "0".
        QCOMPARE(summary.blocks.at(0).table.rows.at(5).cells.at(1).text, QStringLiteral("0"));
    }

    void revenueGrouped_data()
    {
        QTest::addColumn<Grouping>("grouping");
        QTest::addColumn<QStringList>("rows");
        // The two entries for 2024-01-20 are joined, 50 + 0.4 = 50.4, shown as GHS 50. The rows
        // come in date order although the answer lists February before that day and 2023 last.
        QTest::newRow("day: the same date added")
            << Grouping::day
            << QStringList{"Revenue by Day",       "Day | Revenue",       "2023-12-31 | GHS 7",
                           "2024-01-05 | GHS 100", "2024-01-20 | GHS 50", "2024-02-01 | GHS 30"};
        // January adds three entries, 100 + 50 + 0.4 = 150.4, shown as GHS 150. December 2023
        // stays a month of its own.
        QTest::newRow("month") << Grouping::month
                               << QStringList{"Revenue by Month", "Month | Revenue", "2023-12 | GHS 7",
                                              "2024-01 | GHS 150", "2024-02 | GHS 30"};
        // 2024 adds 100 + 30 + 50 + 0.4 = 180.4, shown as GHS 180.
        QTest::newRow("year") << Grouping::year
                              << QStringList{"Revenue by Year", "Year | Revenue", "2023 | GHS 7",
                                             "2024 | GHS 180"};
    }
    void revenueGrouped()
    {
        QFETCH(Grouping, grouping);
        ReportInputs in = inputsFor(QStringLiteral("sales_analysis"), kSales);
        in.filters.grouping = grouping;
        const Report r = buildReport(in);
        QCOMPARE(r.title, QStringLiteral("Sales Analysis"));
        // Compares the first block alone through the block overload of shown, so the rows hold
        // neither the report title nor a "--".
        QTEST(shown(r.blocks.at(0)), "rows");
        // The points keep the unrounded sums.
        if (grouping == Grouping::month)
            QCOMPARE(groupedRevenue(in.answers.analytics->sales.series, grouping).at(1).value, 150.4);
    }

    void detailedReports()
    {
        // "margin" is an amount here and is shown as Profit. The four invoices cover a cashier of
        // spaces, a missing cashier, a missing client, a null date and a date that can't be read.
        const char *detail = R"({"invoices":[
            {"number":"INV-1","date":"2024-03-05","cashier":"Ama","client":"Kofi","amount":500,"margin":50.5},
            {"number":"INV-2","date":"2024-03-06T09:00:00Z","cashier":"  ","client":"Esi","amount":400,"margin":40},
            {"number":"INV-3","date":null,"client":"Kofi","amount":500.25,"margin":-5},
            {"number":"INV-4","date":"soon","cashier":"Ama","amount":1000,"margin":100}]})";
        ReportInputs in = inputsFor(QStringLiteral("salesperson"), kSales);
        in.filters.detail = DetailLevel::detailed;
        in.answers.invoiceDetail = invoices(detail);
        // Ama has 500 + 1000 = 1,500.00 and comes before Unknown with 400 + 500.25 = 900.25, as
        // the larger revenue goes first. A cashier of spaces and a missing one share the Unknown
        // group. Inside a group the invoices keep the answer's order: INV-1 at 500 stands before
        // INV-4 at 1,000.
        QCOMPARE(shown(buildReport(in)),
                 (QStringList{
                     "Sales by Salesperson (Detailed)", "--",
                     "Ama  \u2014  2 invoice(s) \u00b7 Revenue GHS 1,500.00 \u00b7 Profit GHS 150.50",
                     "Number | Date | Client | Amount | Profit", "INV-1 | 05/03/2024 | Kofi | 500.00 | 50.50",
                     "INV-4 | soon |  | 1,000.00 | 100.00", "--",
                     "Unknown  \u2014  2 invoice(s) \u00b7 Revenue GHS 900.25 \u00b7 Profit GHS 35.00",
                     "Number | Date | Client | Amount | Profit", "INV-2 | 06/03/2024 | Esi | 400.00 | 40.00",
                     "INV-3 | \u2014 | Kofi | 500.25 | -5.00"}));
        // The same inputs go on: the detail level and the invoices stay set, and just the id and
        // the profit switch change.
        in.reportId = QStringLiteral("customer_sales");
        in.filters.profit = false;
        // Kofi's 500 + 500.25 = 1,000.25 beats the 1,000.00 of Unknown by a quarter, which fixes
        // the order. Without profit, both the heading's profit part and the column go. The cashier
        // cell of INV-2 keeps its two spaces, so four stand between the bars.
        QCOMPARE(shown(buildReport(in)),
                 (QStringList{"Sales by Customer (Detailed)", "--",
                              "Kofi  \u2014  2 invoice(s) \u00b7 Revenue GHS 1,000.25",
                              "Number | Date | Cashier | Amount", "INV-1 | 05/03/2024 | Ama | 500.00",
                              "INV-3 | \u2014 |  | 500.25", "--",
                              "Unknown  \u2014  1 invoice(s) \u00b7 Revenue GHS 1,000.00",
                              "Number | Date | Cashier | Amount", "INV-4 | soon | Ama | 1,000.00", "--",
                              "Esi  \u2014  1 invoice(s) \u00b7 Revenue GHS 400.00",
                              "Number | Date | Cashier | Amount", "INV-2 | 06/03/2024 |    | 400.00"}));
        // No invoices held, or none in the period.
        in.answers.invoiceDetail.reset();
        // The notice is a block without headers and with one row of two cells, the second empty,
        // hence the bar at the end of the line.
        QCOMPARE(shown(buildReport(in)), (QStringList{"Sales by Customer (Detailed)", "--", "No invoices",
                                                      "No sales in this period | "}));
        // An empty list takes the same path as no list, so a caller need not tell the two apart.
        in.answers.invoiceDetail = invoices(R"({"invoices":[]})");
        QCOMPARE(buildReport(in).blocks.at(0).title, QStringLiteral("No invoices"));
    }

    void formats_data()
    {
        // The format functions run while the table is filled, so "written" already holds their
        // result and formats() only compares two strings.
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        const QString ghs = QStringLiteral("GHS");
        QTest::newRow("whole money") << wholeMoney(ghs, 1234.4) << "GHS 1,234";
        QTest::newRow("whole money, half up") << wholeMoney(ghs, 2.5) << "GHS 3";
        QTest::newRow("whole money, negative") << wholeMoney(ghs, -1234.6) << "GHS -1,235";
        QTest::newRow("money with decimals") << money2(ghs, 1234.4) << "GHS 1,234.40";
        QTest::newRow("money with decimals, negative") << money2(ghs, -0.5) << "GHS -0.50";
        QTest::newRow("plain amount") << plainAmount(1234.4) << "1,234.40";
        // Quantities are rounded like money, 1234.5 to 1235, but take no thousands separator.
        QTest::newRow("whole quantity") << wholeQuantity(1234.5) << "1235";
        QTest::newRow("percent") << percentText(33.44) << "33.4%";
        QTest::newRow("date") << reportDate(QStringLiteral("2024-03-05")) << "05/03/2024";
        // Without a zone the day is kept as written, even at 23:30.
        QTest::newRow("date and time without a zone")
            << reportDate(QStringLiteral("2024-03-05T23:30:00")) << "05/03/2024";
        // 23:30 at two hours behind UTC is 01:30 UTC on the next day, so the date moves from the
        // 5th to the 6th.
        QTest::newRow("a time with a zone: its day in UTC")
            << reportDate(QStringLiteral("2024-03-05T23:30:00-02:00")) << "06/03/2024";
        QTest::newRow("null") << reportDate(std::nullopt) << "\u2014";
        // Text that isn't a date comes back unchanged, while null gives a dash; the reader can see
        // which of the two the answer held.
        QTest::newRow("no date") << reportDate(QStringLiteral("next week")) << "next week";
        QTest::newRow("method: empty") << paymentMethodWords(QString()) << "Other";
        QTest::newRow("method: mobile money")
            << paymentMethodWords(QStringLiteral("mobile_money")) << "Mobile Money";
        QTest::newRow("method: bank") << paymentMethodWords(QStringLiteral("bank")) << "Bank Transfer";
        // A method without words of its own gets a capital first letter and nothing more: the
        // underscore stays.
        QTest::newRow("method: another") << paymentMethodWords(QStringLiteral("voucher_x")) << "Voucher_x";
        QTest::newRow("type: lay-by") << documentTypeWords(QStringLiteral("LAYBY")) << "Layby";
        // The match is case-sensitive: INVOICE becomes Invoices, but "invoice" is returned as it
        // is.
        QTest::newRow("type: another") << documentTypeWords(QStringLiteral("invoice")) << "invoice";
    }
    void formats()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }
};

// Makes main(), with the application object that the tests run under, and runs every private slot
// of the class.
QTEST_MAIN(TestSalesReports)
#include "tst_sales_reports.moc"
