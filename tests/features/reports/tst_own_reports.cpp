// The reports with a request of their own, from small answers: the invoices
// in their four layouts (headings with and without cashier and method, the
// grand totals, the margin percentage, the service's TOTAL row flagged as
// its total), the sales payments with their title by filters in both
// layouts, the expiring batches against a fixed clock in a zone west and
// east of UTC, the receivables buckets from numbers and numeric text, and
// the integrity findings split by severity.
#include "features/reports/blocks/own_reports.h"
#include "features/reports/blocks/report_builder.h"
#include "features/reports/rules/report_reading.h"

#include "core/json.h"

#include "zone_runs.h"

#include <QApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::reports;

namespace {

// Expects the text to hold one JSON object; as_object throws on an array or a scalar. The expiring
// batches come as a bare array, so that test calls json::parse itself.
boost::json::object parsed(const char *text)
{
    return json::parse(std::string_view(text)).as_object();
}

// An answer of one long list read as the service reads it: the list's elements, then the rest.
template <typename Answer> std::shared_ptr<const Answer> answerOf(const char *text)
{
    // The answer names its own long list: the first step of its first list path is taken as a
    // top-level key. An answer with a second list, or with its list nested deeper, would not be
    // fed properly by this helper.
    const boost::json::object o = parsed(text);
    Answer a;
    const std::string key = Answer::listPaths().front().front();
    // A missing key adds no elements and is not an error, which is how the integrity answer {}
    // becomes an empty one.
    if (const boost::json::value *list = o.if_contains(key))
        for (const boost::json::value &e : list->as_array())
            a.addListElement(0, e.as_object());
    // The rest comes after the elements and is handed the whole object, the list still in it.
    a.addRest(o);
    return std::make_shared<const Answer>(std::move(a));
}

// Flattens a report into lines that can be compared: the title, then per block a "--", its title,
// its headers if it has them, and its rows with cells joined by " | ". Empty cells stay visible:
// three empty cells before TOTAL, behind the total mark, read "(total)  |  |  | TOTAL", and a
// message row whose second cell is empty ends in " | ".
QStringList shown(const Report &r)
{
    QStringList out{r.title};
    // Goes through blockCount and blockAt, not r.blocks, because the detailed invoice layouts hold
    // just their grand totals there and make the block of each invoice on request.
    for (int i = 0; i < blockCount(r); ++i) {
        const ReportBlock b = blockAt(r, i);
        out << QStringLiteral("--") << b.title;
        if (b.hasHeaders)
            out << b.headers().join(QStringLiteral(" | "));
        for (const ui::BlockRow &row : b.table.rows) {
            QStringList cells;
            for (const ui::BlockCell &c : row.cells)
                cells << c.text;
            out << (row.serviceTotal ? QStringLiteral("(total) ") : QString()) +
                       cells.join(QStringLiteral(" | "));
        }
    }
    return out;
}

// The inputs the report tests share. The range label is fixed text that the invoice summary
// repeats in its heading, so a change here changes those expected lines. No clock is set; the
// expiring test sets its own.
ReportInputs inputsFor(const QString &id)
{
    ReportInputs in;
    in.reportId = id;
    in.currency = QStringLiteral("GHS");
    in.rangeLabel = QStringLiteral("This month (1 Mar 2024 – 15 Mar 2024) · All locations");
    return in;
}

// Two invoices that differ on purpose: INV-1 has a time in its date, a cashier, a method and one
// line; INV-2 has a bare date, an empty cashier, no method and no lines. The margin in the totals
// is 400 while the listed lines add up to 350, so an expected 400 shows that the totals come from
// the answer and are not summed from the lines. The client in bold tags must come through as
// literal text.
const char *kInvoices = R"({"invoices":[
  {"number":"INV-1","date":"2024-03-05T09:00:00","client":"Ama","cashier":"Kofi","method":"mobile_money",
   "amount":1150,"paid":1000,"due":150,
   "lines":[{"sku":"R1","details":"Rice","qty":2.5,"amount":1150,"cost":800,"margin":350}]},
  {"number":"INV-2","date":"2024-03-06","client":"<b>Esi</b>","cashier":"","amount":50,"paid":50,"due":0}],
  "totals":{"count":2,"amount":1200,"paid":1050,"due":150,"tax":150,"cost":800,"margin":400}})";

} // namespace

// Lets the enum travel through addColumn and QFETCH, which keep values as Qt metatypes. It has to
// stand outside any namespace, with the full name, and before the first use as a column.
Q_DECLARE_METATYPE(tandivo::reports::InvoiceLayout)

class TestOwnReports : public QObject
{
    Q_OBJECT

public:
    explicit TestOwnReports(QString) {}

private Q_SLOTS:
    // Each row gives a layout, an answer as JSON text and the full list of lines that shown must
    // return, so a block, row or cell too many fails as surely as a wrong number.
    void invoices_data()
    {
        QTest::addColumn<InvoiceLayout>("layout");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // The headings shared by the two detailed layouts. INV-1 has all five parts, with
        // mobile_money turned into words; INV-2 leaves out cashier and method together with their
        // separators, so no empty gap stands between the dots.
        const QString head1 =
            "INV-1  ·  05/03/2024  ·  Ama  ·  Kofi  ·  Mobile Money   —   Amount GHS 1,150.00 · "
            "Paid GHS 1,000.00 · Due GHS 150.00";
        const QString head2 =
            "INV-2  ·  06/03/2024  ·  <b>Esi</b>   —   Amount GHS 50.00 · Paid GHS 50.00 · Due GHS 0.00";
        // The margin percentage is margin over amount: 400 / 1200 = 33.3%. Cost is not its base,
        // which would give 50.0%.
        QTest::newRow("summary") << InvoiceLayout::summary << kInvoices
                                 << QStringList{"Invoice Summary",
                                                "--",
                                                "For This month (1 Mar 2024 – 15 Mar 2024) · All locations",
                                                "Invoices | 2",
                                                "Total amount | GHS 1,200.00",
                                                "Total paid | GHS 1,050.00",
                                                "Total due | GHS 150.00",
                                                "Tax | GHS 150.00",
                                                "Cost of goods | GHS 800.00",
                                                "Gross margin | GHS 400.00  (33.3%)"};
        // In the table an empty cashier keeps its cell, unlike in the headings, so the columns
        // stay aligned. Amounts here carry no currency.
        QTest::newRow("totals: the service's row kept as its total")
            << InvoiceLayout::totals << kInvoices
            << QStringList{"Invoice Totals",
                           "--",
                           "2 invoice(s)",
                           "Number | Date | Client | Cashier | Amount | Paid | Due",
                           "INV-1 | 05/03/2024 | Ama | Kofi | 1,150.00 | 1,000.00 | 150.00",
                           "INV-2 | 06/03/2024 | <b>Esi</b> |  | 50.00 | 50.00 | 0.00",
                           "(total)  |  |  | TOTAL | 1,200.00 | 1,050.00 | 150.00"};
        // INV-2 has no lines, yet its block stays, with headers and no rows. The grand totals
        // follow the invoices as the last block.
        QTest::newRow("margins") << InvoiceLayout::margins << kInvoices
                                 << QStringList{"Detailed Invoice Report (Margins)",
                                                "--",
                                                head1,
                                                "SKU | Details | Qty | Amount | Cost | Margin",
                                                "R1 | Rice | 2.50 | 1,150.00 | 800.00 | 350.00",
                                                "--",
                                                head2,
                                                "SKU | Details | Qty | Amount | Cost | Margin",
                                                "--",
                                                "Grand totals",
                                                "Amount | GHS 1,200.00",
                                                "Cost | GHS 800.00",
                                                "Margin | GHS 400.00  (33.3%)"};
        // Without cost the grand totals change too: count, amount, paid and due take the place of
        // cost and margin, so no cost figure can be read from this layout.
        QTest::newRow("no cost") << InvoiceLayout::detailedNoCost << kInvoices
                                 << QStringList{"Detailed Invoice Report (No Cost)",
                                                "--",
                                                head1,
                                                "SKU | Details | Qty | Amount",
                                                "R1 | Rice | 2.50 | 1,150.00",
                                                "--",
                                                head2,
                                                "SKU | Details | Qty | Amount",
                                                "--",
                                                "Grand totals",
                                                "Invoices | 2",
                                                "Amount | GHS 1,200.00",
                                                "Paid | GHS 1,050.00",
                                                "Due | GHS 150.00"};
        // With no totals in the answer, the count falls back to the length of the list, here 2,
        // while the money stays at zero. The percentage of an amount of zero reads 0.0% and is not
        // a division by zero.
        QTest::newRow("no totals: the listed count, zeros")
            << InvoiceLayout::summary << R"({"invoices":[{"number":"A"},{"number":"B"}]})"
            << QStringList{"Invoice Summary",
                           "--",
                           "For This month (1 Mar 2024 – 15 Mar 2024) · All locations",
                           "Invoices | 2",
                           "Total amount | GHS 0.00",
                           "Total paid | GHS 0.00",
                           "Total due | GHS 0.00",
                           "Tax | GHS 0.00",
                           "Cost of goods | GHS 0.00",
                           "Gross margin | GHS 0.00  (0.0%)"};
        // A plain division would give -9 / -5 = 180%, a fine margin on a loss. An amount below
        // zero is therefore treated like zero and gives 0.0%. With no invoices listed, the grand
        // totals are the single block.
        QTest::newRow("a loss on nothing sold: 0.0%")
            << InvoiceLayout::margins << R"({"invoices":[],"totals":{"amount":-5,"margin":-9}})"
            << QStringList{"Detailed Invoice Report (Margins)",
                           "--",
                           "Grand totals",
                           "Amount | GHS -5.00",
                           "Cost | GHS 0.00",
                           "Margin | GHS -9.00  (0.0%)"};
        // An empty list does not lead to a "nothing found" message in this layout: the headers and
        // a TOTAL row of zeros remain.
        QTest::newRow("no invoices: only the TOTAL row")
            << InvoiceLayout::totals << R"({"invoices":[]})"
            << QStringList{"Invoice Totals", "--", "0 invoice(s)",
                           "Number | Date | Client | Cashier | Amount | Paid | Due",
                           "(total)  |  |  | TOTAL | 0.00 | 0.00 | 0.00"};
    }
    void invoices()
    {
        QFETCH(InvoiceLayout, layout);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        ReportInputs in = inputsFor(QStringLiteral("invoices"));
        in.filters.invoiceLayout = layout;
        // The bytes behind qPrintable live until the end of this statement, long enough for the
        // parse and for fromJson to build the answer.
        in.answers.invoices =
            std::make_shared<const InvoicesAnswer>(InvoicesAnswer::fromJson(parsed(qPrintable(answer))));
        QCOMPARE(shown(buildReport(in)), lines);
    }

    // A block per invoice is made when asked for: the report and its reading
    // hold the grand totals alone, and the answer, not its blocks.
    void detailedInvoicesHoldNoBlockPerInvoice_data()
    {
        // Just the two detailed layouts are listed, as they are the ones that show a block per
        // invoice.
        QTest::addColumn<InvoiceLayout>("layout");
        QTest::newRow("no cost") << InvoiceLayout::detailedNoCost;
        QTest::newRow("margins") << InvoiceLayout::margins;
    }
    void detailedInvoicesHoldNoBlockPerInvoice()
    {
        QFETCH(InvoiceLayout, layout);
        ReportInputs in = inputsFor(QStringLiteral("invoices"));
        in.filters.invoiceLayout = layout;
        in.answers.invoices = std::make_shared<const InvoicesAnswer>(InvoicesAnswer::fromJson(parsed(kInvoices)));
        const Report report = buildReport(in);
        // One block is held but three are counted: INV-1, INV-2 and the grand totals. Indexes run
        // in that order, so index 1 must be INV-2.
        QCOMPARE(report.blocks.size(), 1);
        QCOMPARE(blockCount(report), 3);
        QVERIFY(blockAt(report, 1).title.startsWith(u"INV-2"_qs));
        // The reading has to keep the same economy: one block held after readReport, three once
        // allBlocks is called. Filling read.blocks with each invoice would break the first check
        // even though the report looked the same.
        const ReadReport read = readReport(report, in.reportId, in.currency);
        QCOMPARE(read.blocks.size(), 1);
        const ReadBlocks all = read.allBlocks();
        QCOMPARE(all.size(), 3);
        QVERIFY(all.at(0).title.startsWith(u"INV-1"_qs));
        // INV-1 has one line, so its table, made on request, has one row.
        QCOMPARE(all.at(0).table.block.rows.size(), 1);
        QCOMPARE(all.at(2).title, u"Grand totals"_qs);
    }

    // The TOTAL row is no point of the chart drawn above its table.
    void serviceTotalNotCharted()
    {
        // The totals layout is the one with a TOTAL row flagged as the service's total. Its table
        // has three rows but the chart must have two points, INV-1 and INV-2; a third point of
        // 1,200 would stand beside the very amounts it sums.
        ReportInputs in = inputsFor(QStringLiteral("invoices"));
        in.filters.invoiceLayout = InvoiceLayout::totals;
        in.answers.invoices =
            std::make_shared<const InvoicesAnswer>(InvoicesAnswer::fromJson(parsed(kInvoices)));
        const ReadReport read = readReport(buildReport(in), in.reportId, in.currency);
        QCOMPARE(read.blocks.first().chart.points.size(), 2);
    }

    // Codes such as "R1" or "RICE-5" are text, never summed, whatever the numbers in them.
    void codesAreText()
    {
        ReportInputs in = inputsFor(QStringLiteral("invoices"));
        in.filters.invoiceLayout = InvoiceLayout::margins;
        // Both codes end in a number behind a dash, 5 and 1, so a reader that picks numbers out of
        // text could take them for quantities.
        in.answers.invoices = std::make_shared<const InvoicesAnswer>(InvoicesAnswer::fromJson(parsed(
            R"({"invoices":[{"number":"A","lines":[{"sku":"RICE-5","qty":1},{"sku":"OIL-1","qty":2}]}]})")));
        const ReadReport read = readReport(buildReport(in), in.reportId, in.currency);
        // Taken as a copy, so the table outlives the list of blocks that allBlocks returns.
        const ReadTable lines = read.allBlocks().at(0).table;
        // Three things must agree: the kind of the column, its numeric flag and the cell, which
        // holds no number. Qty, at index 2, is checked last to show that true numbers in the same
        // table are still read as such.
        QCOMPARE(lines.kinds.first(), ColumnKind::text);
        QVERIFY(!lines.block.columns.first().numeric);
        QVERIFY(!lines.block.rows.first().cells.first().number);
        QCOMPARE(lines.kinds.at(2), ColumnKind::number);
    }

    // The customer and staff columns hold filter ids, with an empty text for no filter. The
    // expected titles depend on these and on the names that the test puts in its inputs, not on
    // the names in the payments.
    void salesPayments_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // The first payment settles three invoices, 100 + 150 + 50 = 300, and two of them have no
        // date. The second settles none. Together they make the 320.5 of the totals.
        const char *two = R"({"payments":[
          {"customer":"Ama","staff":"Kofi","date":"2024-03-05","method":"cash","amount":300,"source":"Sale",
           "invoices":[{"orderNo":"INV-1","date":"2024-03-01","amount":100},{"orderNo":"INV-2","amount":150},
                       {"orderNo":"INV-3","amount":50}]},
          {"customer":"Esi","staff":"Kofi","date":"2024-03-06","method":"mobile_money","amount":20.5,"source":"Payment"}],
          "totals":{"count":2,"amount":320.5},"byMethod":[{"method":"cash","amount":300},{"method":"mobile_money","amount":20.5}]})";
        // The title says "Ama Owusu", the name found for id c1, while the rows keep "Ama" as the
        // payment has it. The three settled invoices share one cell, and a payment without
        // invoices leaves that cell empty.
        QTest::newRow("both filters, summary")
            << "c1"
            << "u1" << false << two
            << QStringList{"Sales Payments — Ama Owusu · Kofi",
                           "--",
                           "2 payment(s) · GHS 320.50",
                           "Customer | Staff | Date | Paid by | Invoice | Amount",
                           "Ama | Kofi | 05/03/2024 | Cash | INV-1, INV-2, INV-3 | 300.00",
                           "Esi | Kofi | 06/03/2024 | Mobile Money |  | 20.50",
                           "(total)  |  |  |  | TOTAL | 320.50",
                           "--",
                           "By method",
                           "Method | Amount",
                           "Cash | GHS 300.00",
                           "Mobile Money | GHS 20.50"};
        // An id that matches no customer is left out of the title, not shown as a raw code; the
        // staff name still appears. Invoices without a date show a dash, and the methods follow
        // the totals in the same block.
        QTest::newRow("an unknown customer, detailed")
            << "c-gone"
            << "u1" << true << two
            << QStringList{"Sales Payments — Kofi (Detailed)",
                           "--",
                           "Ama  ·  Kofi  ·  05/03/2024  ·  Cash   —   GHS 300.00  (Sale)",
                           "Invoice settled | Invoice date | Amount applied",
                           "INV-1 | 01/03/2024 | 100.00",
                           "INV-2 | — | 150.00",
                           "INV-3 | — | 50.00",
                           "--",
                           "Esi  ·  Kofi  ·  06/03/2024  ·  Mobile Money   —   GHS 20.50  (Payment)",
                           "Invoice settled | Invoice date | Amount applied",
                           "--",
                           "Totals",
                           "Payments | 2",
                           "Total received | GHS 320.50",
                           "Cash | GHS 300.00",
                           "Mobile Money | GHS 20.50"};
        // Here the heading keeps its empty parts: no staff leaves a gap between the dots, no date
        // a dash, no source an empty pair of brackets, and no method reads "Other". The count
        // falls back to the 1 listed payment, but the total received stays 0.00 and is not summed
        // from the 5.
        QTest::newRow("no methods, no totals, detailed")
            << ""
            << "" << true << R"({"payments":[{"customer":"Ama","amount":5}]})"
            << QStringList{"Sales Payments (Detailed)",
                           "--",
                           "Ama  ·    ·  —  ·  Other   —   GHS 5.00  ()",
                           "Invoice settled | Invoice date | Amount applied",
                           "--",
                           "Totals",
                           "Payments | 1",
                           "Total received | GHS 0.00"};
        // With nothing to list the title drops "(Detailed)", although the detailed level was asked
        // for, and one message block takes the place of the totals.
        QTest::newRow("none, detailed: the plain title")
            << ""
            << "" << true << R"({"payments":[]})"
            << QStringList{"Sales Payments", "--", "No payments", "No payments received in this period | "};
    }
    void salesPayments()
    {
        QFETCH(QString, customer);
        QFETCH(QString, staff);
        QFETCH(bool, detailed);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        ReportInputs in = inputsFor(QStringLiteral("sales_payments"));
        // The one customer and the one user that the title can look up; "c-gone" matches neither.
        Customer ama;
        ama.id = QStringLiteral("c1");
        ama.name = QStringLiteral("Ama Owusu");
        in.customers = {ama};
        in.users = {ReportUser{QStringLiteral("u1"), QStringLiteral("Kofi")}};
        // The filters are set only for a non-empty id, so that an empty column means no filter and
        // not a filter on an empty id.
        if (!customer.isEmpty())
            in.filters.customerId = customer;
        if (!staff.isEmpty())
            in.filters.staffId = staff;
        in.filters.detail = detailed ? DetailLevel::detailed : DetailLevel::summary;
        in.answers.salesPayments = answerOf<SalesPaymentsAnswer>(qPrintable(answer));
        QCOMPARE(shown(buildReport(in)), lines);
    }

    // The result counts whole days of 24 hours and drops the fraction towards zero. Half a day
    // past gives 0, not -1, and 30 hours past, -1.25 days, gives -1, not -2. A bare date counts
    // from its local midnight: from noon on the 10th to the 17th is 6.5 days, so 6.
    void daysLeft_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<qint64>("days"); // -999: none
        // The clock reads 12:00 local on 10 March 2025.
        QTest::newRow("later today") << "2025-03-10T23:00:00" << qint64(0);
        QTest::newRow("today's midnight, passed") << "2025-03-10" << qint64(0);
        QTest::newRow("36 hours ahead") << "2025-03-12T00:00:00" << qint64(1);
        QTest::newRow("30 hours ago") << "2025-03-09T06:00:00" << qint64(-1);
        QTest::newRow("a week ahead, a date") << "2025-03-17" << qint64(6);
        // Text that is no date gives an empty result, which the test turns into -999, a value that
        // none of the real cases comes near.
        QTest::newRow("no date") << "soon" << qint64(-999);
    }
    void daysLeft()
    {
        QFETCH(QString, expiry);
        QFETCH(qint64, days);
        // Built in local time, as the expiry texts without a zone are read, so the differences
        // come out the same in whichever zone the test runs.
        const QDateTime now(QDate(2025, 3, 10), QTime(12, 0));
        const std::optional<qint64> left = reports::daysLeft(expiry, now);
        QCOMPARE(left.value_or(-999), days);
    }

    // Both rows use the same three batches. The value is 40 + 999.5 + 0.5 = 1,040 and the units
    // are 5 + 12.4 + 12.6 = 30. The window of 90 or 30 days shows up in the headings.
    void expiring_data()
    {
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<int>("window");
        QTest::addColumn<QStringList>("lines");
        // Headline figures are in whole currency, the Value column in two decimals. The second
        // block lists the expired batch alone; the two that expire soon are merely counted.
        QTest::newRow("summary") << false << 90
                                 << QStringList{"Expiring Stock",
                                                "--",
                                                "Summary (within 90 days)",
                                                "Already expired | 1 batch(es) · GHS 40",
                                                "Expiring soon | 2 batch(es)",
                                                "Total at risk | 3 batch(es) · GHS 1,040",
                                                "Units at risk | 30",
                                                "--",
                                                "Already expired — remove from sale",
                                                "Product | Expired on | On hand | Value",
                                                "Milk | 08/03/2025 | 5 | 40.00"};
        // Yoghurt has 9.5 days left from noon on the 10th, shown as 9. Quantities are rounded,
        // 12.4 to 12 and 12.6 to 13. Cheese has no expiry, so a dash stands for both date and
        // days, and it still counts as expiring.
        QTest::newRow("detailed")
            << true << 30
            << QStringList{"Expiring Stock (Detailed)",
                           "--",
                           "3 batch(es) within 30 days · Value GHS 1,040",
                           "Product | SKU | Batch | Expiry | Time left | On hand | Value | Status",
                           "Milk | M1 | B-1 | 08/03/2025 | Expired | 5 | 40.00 | EXPIRED",
                           "Yoghurt |  |  | 20/03/2025 | 9 days | 12 | 999.50 | Expiring",
                           "Cheese |  |  | — | — days | 13 | 0.50 | Expiring"};
    }
    void expiring()
    {
        QFETCH(bool, detailed);
        QFETCH(int, window);
        QFETCH(QStringList, lines);
        // Kept as local midnight in UTC: shown as that local day, whatever the zone.
        const QString yoghurt = QDateTime(QDate(2025, 3, 20), QTime(0, 0)).toUTC().toString(Qt::ISODate);
        // Yoghurt carries "expired" as the text "true", not the JSON value, and is expected as
        // Expiring: the text does not count as expired. Cheese leaves out expiry and expired
        // altogether.
        const QString answer =
            QStringLiteral(
                R"([{"productName":"Milk","sku":"M1","batchNo":"B-1","expiry":"2025-03-08","expired":true,"qtyRemaining":5,"value":40},
                    {"productName":"Yoghurt","expiry":"%1","expired":"true","qtyRemaining":12.4,"value":999.5},
                    {"productName":"Cheese","qtyRemaining":12.6,"value":0.5}])")
                .arg(yoghurt);
        auto batches = std::make_shared<QList<ExpiringBatch>>();
        // Kept in a variable because the loop below walks an array inside it; a temporary would be
        // gone before the first element was read.
        const boost::json::value list = json::parse(answer.toStdString());
        for (const boost::json::value &b : list.as_array())
            batches->append(ExpiringBatch::fromJson(b.as_object()));
        ReportInputs in = inputsFor(QStringLiteral("expiring"));
        // The report takes its clock from the inputs. Without this fixed noon the days left would
        // change with the day the test runs.
        in.now = QDateTime(QDate(2025, 3, 10), QTime(12, 0));
        in.filters.expiryDays = window;
        in.filters.detail = detailed ? DetailLevel::detailed : DetailLevel::summary;
        in.answers.expiring = batches;
        QCOMPARE(shown(buildReport(in)), lines);
        // The same inputs with an empty list, run for both levels: the title is the plain one even
        // when detailed, and the message names the window, now 180. The extra brackets around the
        // expected list keep its commas from splitting the macro's arguments.
        in.answers.expiring = std::make_shared<QList<ExpiringBatch>>();
        in.filters.expiryDays = 180;
        QCOMPARE(shown(buildReport(in)), (QStringList{"Expiring Stock", "--", "Nothing expiring",
                                                      "No batches expire within 180 days | "}));
    }

    // The keys are one step off the labels: current is 0-30 days, d30 is 31-60, d60 is 61-90, d90
    // is 91-180 and older is over 180.
    void receivables_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // The text "120.5" is read as a number and rounds to 121, as 305.5 does to 306. The
        // customer table folds the last three buckets into 60+: 100 + 50 + 25 = 175.
        QTest::newRow("numbers and numeric text")
            << R"({"rows":[{"name":"Ama","invoices":3,"current":"120.5","d30":10,"d60":100,"d90":50,"older":25,"total":305.5,"oldestDays":200}],
                  "totals":{"current":"120.5","d30":10,"d60":100,"d90":50,"older":25,"total":305.5}})"
            << QStringList{"Debtors (Aging)",
                           "--",
                           "Totals",
                           "0-30 days | GHS 121",
                           "31-60 days | GHS 10",
                           "61-90 days | GHS 100",
                           "91-180 days | GHS 50",
                           "Over 180 days | GHS 25",
                           "Total outstanding | GHS 306",
                           "--",
                           "By customer - largest first",
                           "Customer | Docs | 0-30 | 31-60 | 60+ | Total | Oldest",
                           "Ama | 3 | GHS 121 | GHS 10 | GHS 175 | GHS 306 | 200d"};
        // An empty list alone does not mean that nobody owes: with 40 in the totals their block
        // must stay, and just the customer table is left out. The message in the next case needs
        // both the rows and the totals to be missing.
        QTest::newRow("nobody listed yet money owed: the totals")
            << R"({"rows":[],"totals":{"current":40,"total":40}})"
            << QStringList{"Debtors (Aging)",
                           "--",
                           "Totals",
                           "0-30 days | GHS 40",
                           "31-60 days | GHS 0",
                           "61-90 days | GHS 0",
                           "91-180 days | GHS 0",
                           "Over 180 days | GHS 0",
                           "Total outstanding | GHS 40"};
        QTest::newRow("nobody owes") << R"({"rows":[]})"
                                     << QStringList{"Debtors (Aging)", "--", "Nobody owes anything",
                                                    "Every invoice and lay-by is either paid or settled. | "};
    }
    void receivables()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        ReportInputs in = inputsFor(QStringLiteral("receivables"));
        in.answers.receivables = answerOf<ReceivablesAnswer>(qPrintable(answer));
        QCOMPARE(shown(buildReport(in)), lines);
    }

    // Findings fall into two groups: severity "high" goes to the stocktake block, and the other
    // severities shown here go to the block that needs a decision.
    void integrity_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // The match is exact as to case: "HIGH" lands with the money findings, which makes the
        // counts 1 and 2. A finding without a place keeps an empty cell.
        QTest::newRow("split by severity")
            << R"({"findings":[{"severity":"high","what":"Rice","where":"Main","detail":"-3 on hand"},
                              {"severity":"HIGH","what":"INV-1","where":"Main","detail":"paid 120 of 100"},
                              {"severity":"medium","what":"INV-2","detail":"paid twice"}]})"
            << QStringList{"Things That Cannot Be True",
                           "--",
                           "What was found",
                           "Impossible quantities | 1",
                           "Money that does not add up | 2",
                           "Total | 3",
                           "--",
                           "Fix these with a stocktake",
                           "What | Where | What is wrong",
                           "Rice | Main | -3 on hand",
                           "--",
                           "These need a decision, not a count",
                           "What | Where | What is wrong",
                           "INV-1 | Main | paid 120 of 100",
                           "INV-2 |  | paid twice"};
        // A group without findings keeps its count row, at 0, but loses its own block.
        QTest::newRow("only high ones")
            << R"({"findings":[{"severity":"high","what":"Rice","where":"Main","detail":"-3 on hand"}]})"
            << QStringList{"Things That Cannot Be True",
                           "--",
                           "What was found",
                           "Impossible quantities | 1",
                           "Money that does not add up | 0",
                           "Total | 1",
                           "--",
                           "Fix these with a stocktake",
                           "What | Where | What is wrong",
                           "Rice | Main | -3 on hand"};
        QTest::newRow("nothing")
            << R"({})"
            << QStringList{"Things That Cannot Be True", "--", "Nothing to answer for",
                           "Every quantity is possible and every payment matches what was owed. | "};
    }
    void integrity()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        ReportInputs in = inputsFor(QStringLiteral("integrity"));
        // The {} case passes through here as well: answerOf finds no list, and the report answers
        // with its one message block.
        in.answers.integrity = answerOf<IntegrityAnswer>(qPrintable(answer));
        QCOMPARE(shown(buildReport(in)), lines);
    }
};

int main(int argc, char **argv)
{
    // Made before the runs and kept until they are over, since Qt allows a single application
    // object per process and the GUI classes need it. The result of the runs becomes the exit
    // code.
    QApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestOwnReports>(argc, argv);
}

#include "tst_own_reports.moc"
