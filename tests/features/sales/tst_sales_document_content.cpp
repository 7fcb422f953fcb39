// The printed and sent forms of a sales document: the A4 content in the
// business's or a foreign currency, the labels, and the summary text.
#include "sales_fixtures.h"

#include "features/sales/document/document_content.h"
#include "services/settings/business_settings.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::sales;

namespace {

// Builds the A4 document data, its HTML, the message summary and the e-mail subject from parsed
// orders, and compares them with exact texts. Orders come from JSON, and some are changed in
// memory after parsing, so a test can set one field without touching the rest. The two lookup
// helpers flatten the document data into plain strings, and the table-driven slots take their rows
// from the slot of the same name ending in _data. The tests share no state: each one builds its
// own order and shop settings.
BusinessSettings ghsShop()
{
    BusinessSettings s;
    s.shopName = QStringLiteral("Demo Shop");
    s.currency = QStringLiteral("GHS");
    s.receiptFooter = QStringLiteral("Thank you!");
    return s;
}

QString metaValue(const DocData &d, const QString &label)
{
    for (const auto &[l, v] : d.meta) {
        if (l == label)
            return v;
    }
    return QStringLiteral("<none>");
}

// Joins each total into one string, with "!" marking bold: "Total=GHS 125.00!". Comparing the
// whole list therefore also pins the order, the emphasis and the absence of extra totals.
QStringList totalTexts(const DocData &d)
{
    QStringList out;
    for (const DocTotal &t : d.totals)
        out << t.label + QLatin1Char('=') + t.value + (t.bold ? QStringLiteral("!") : QString());
    return out;
}

} // namespace

class TestSalesDocumentContent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void currencyAndConversion_data()
    {
        // A JSON fragment that brings its own leading comma, because it is added to the members of
        // the fixture's object. An empty one leaves the invoice as it is.
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("firstRowPrices");
        // The amounts as the order holds them, expected wherever nothing is converted: 100 + 25 =
        // 125, less 50 paid leaves 75.
        const QStringList stored{QStringLiteral("Untaxed=GHS 100.00"), QStringLiteral("Tax=GHS 25.00"),
                                 QStringLiteral("Total=GHS 125.00!"), QStringLiteral("Paid=GHS 50.00"),
                                 QStringLiteral("Balance Due=GHS 75.00!")};
        QTest::newRow("no currency") << QString() << "GHS" << stored << QStringList{"10.00", "20.00"};
        // The rate has no effect when the document is in the shop's own currency; dividing by it
        // would turn 100.00 into 8.00.
        QTest::newRow("the business's own, any rate") << R"(,"currency":"GHS","fxRate":12.5)"
                                                      << "GHS" << stored << QStringList{"10.00", "20.00"};
        // The rate is the number of GHS for one USD, so amounts are divided by it: 100 / 12.5 =
        // 8.00, 75 / 12.5 = 6.00, and the unit price 10 / 12.5 = 0.80.
        QTest::newRow("USD at 12.5") << R"(,"currency":"USD","fxRate":12.5)"
                                     << "USD at 12.5 GHS"
                                     << QStringList{"Untaxed=USD 8.00", "Tax=USD 2.00", "Total=USD 10.00!",
                                                    "Paid=USD 4.00", "Balance Due=USD 6.00!"}
                                     << QStringList{"0.80", "1.60"};
        QTest::newRow("whole rate written with .0")
            << R"(,"currency":"EUR","fxRate":10)"
            << "EUR at 10.0 GHS"
            << QStringList{"Untaxed=EUR 10.00", "Tax=EUR 2.50", "Total=EUR 12.50!", "Paid=EUR 5.00",
                           "Balance Due=EUR 7.50!"}
            << QStringList{"1.00", "2.00"};
        // Division by zero is avoided by keeping both the stored figures and the GHS prefix. The
        // Currency entry still names USD and the rate as recorded.
        QTest::newRow("rate 0 converts nothing")
            << R"(,"currency":"USD","fxRate":0)"
            << "USD at 0.0 GHS" << stored << QStringList{"10.00", "20.00"};
        QTest::newRow("negative rate converts nothing")
            << R"(,"currency":"USD","fxRate":-2)"
            << "USD at -2.0 GHS" << stored << QStringList{"10.00", "20.00"};
        // Unlike a rate of 0, this counts as a real conversion at 1: the figures stay the same but
        // carry the USD prefix.
        QTest::newRow("rate missing reads 1")
            << R"(,"currency":"USD")"
            << "USD at 1.0 GHS"
            << QStringList{"Untaxed=USD 100.00", "Tax=USD 25.00", "Total=USD 125.00!", "Paid=USD 50.00",
                           "Balance Due=USD 75.00!"}
            << QStringList{"10.00", "20.00"};
    }
    void currencyAndConversion()
    {
        QFETCH(QString, extra);
        QFETCH(QString, meta);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, firstRowPrices);
        const SalesOrder order = test::salesOrder(test::invoiceJson(extra.toStdString()));
        const DocData d = documentData(order, ghsShop());
        QCOMPARE(metaValue(d, QStringLiteral("Currency")), meta);
        QCOMPARE(totalTexts(d), totals);
        // Columns 2 and 5 are Price and Amount, the two money columns of a row. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE((QStringList{d.rows[0][2], d.rows[0][5]}), firstRowPrices);
        // The summary keeps the stored amounts in the business currency.
        const QString summary = summaryText(order, ghsShop());
        // Checked for each data row, so no currency or rate may change it. The line breaks on both
        // sides pin the complete line, not just a part of it.
        QVERIFY(summary.contains(QStringLiteral("\nTotal: GHS 125.00\n")));
        QVERIFY(summary.contains(QStringLiteral("\nRice 5kg  2 x 10.00 = 20.00\n")));
    }

    void documentFields()
    {
        const SalesOrder order = test::salesOrder(test::invoiceJson());
        const DocData d = documentData(order, ghsShop());
        QCOMPARE(d.title, QStringLiteral("Customer Invoice"));
        QCOMPARE(d.number, QStringLiteral("INV-1001"));
        QCOMPARE(d.partyLabel, QStringLiteral("Bill To"));
        // No e-mail address on paper.
        QCOMPARE(d.partyLines, (QStringList{"Ama & Sons <Ltd>", "12 Ring Road", "024 111 2222"}));
        // The second entry is the Currency one, which the conversion test looks up by its label.
        QCOMPARE(d.meta.size(), 2);
        QCOMPARE(d.meta[0], (QPair<QString, QString>{"Salesperson", "Kojo Asante"}));
        QCOMPARE(d.columns, (QStringList{"Product", "Qty", "Price", "Disc.%", "Tax", "Amount"}));
        // Quantities drop needless decimals while money keeps two.
        QCOMPARE(d.rows[0], (QStringList{"Rice 5kg", "2", "10.00", "\u2014", "15%", "20.00"}));
        // 1.25 x 8.00 = 10.00, less the 10 % discount gives 9.00. The dash fills the cell of a
        // line without tax.
        QCOMPARE(d.rows[1], (QStringList{"Oil 1L", "1.25", "8.00", "10", "\u2014", "9.00"}));
        QCOMPARE(d.footer, std::optional<QString>(QStringLiteral("Thank you!")));
        // The date as the service wrote it, not moved into this machine's zone.
        QCOMPARE(d.date.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("2024-06-15"));
        // Every data text escaped on the page.
        const QString html = documentHtml(order, ghsShop());
        // Both checks are needed: the first alone would pass if the name were also printed
        // unescaped somewhere else on the page.
        QVERIFY(html.contains(QStringLiteral("Ama &amp; Sons &lt;Ltd&gt;")));
        QVERIFY(!html.contains(QStringLiteral("<Ltd>")));
    }

    // Covers an order whose customer and user are null. The party block falls back to "Walk-in",
    // and the Salesperson entry is left out instead of being printed empty.
    void walkInUntaxedWithoutSalesperson()
    {
        const SalesOrder order = test::salesOrder(
            R"({"id":"so-2","orderNo":"INV-2","type":"INVOICE","status":"PAID","branchId":"b",)"
            R"("customerId":null,"customer":null,)"
            R"("subtotal":30,"taxTotal":0,"total":30,"amountPaid":30,"createdAt":"2024-01-02T10:00:00Z",)"
            R"("user":null,"lines":[{"id":"l","productId":"p","description":"Pen","quantity":3,)"
            R"("unitPrice":10,"discountPct":0,"taxRate":0,"lineTotal":30}]})");
        const DocData d = documentData(order, ghsShop());
        QCOMPARE(d.partyLines, QStringList{"Walk-in"});
        QCOMPARE(d.meta.size(), 1);
        QCOMPARE(d.meta[0].first, QStringLiteral("Currency"));
        // A tax of zero drops its total, but a balance of zero is still printed, so a fully paid
        // document says so.
        QCOMPARE(totalTexts(d), (QStringList{"Untaxed=GHS 30.00", "Total=GHS 30.00!", "Paid=GHS 30.00",
                                             "Balance Due=GHS 0.00!"}));
        QCOMPARE(d.rows[0], (QStringList{"Pen", "3", "10.00", "\u2014", "\u2014", "30.00"}));
    }

    void labelsAndSubjects_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("subject");
        QTest::newRow("layby") << "LAYBY"
                               << "Layby INV-1001 from Demo Shop";
        QTest::newRow("quotation") << "QUOTATION"
                                   << "Quotation INV-1001 from Demo Shop";
        QTest::newRow("invoice") << "INVOICE"
                                 << "Customer Invoice INV-1001 from Demo Shop";
        // A type outside the known ones falls back to the invoice label.
        QTest::newRow("anything else") << "REFUND"
                                       << "Customer Invoice INV-1001 from Demo Shop";
    }
    void labelsAndSubjects()
    {
        QFETCH(QString, type);
        QFETCH(QString, subject);
        SalesOrder order = test::salesOrder(test::invoiceJson());
        order.type = type;
        QCOMPARE(emailSubject(order, ghsShop()), subject);
        // Cuts the subject before " INV-", so "Layby INV-1001 from Demo Shop" gives "Layby". The
        // title on paper and the label in the subject must therefore agree for each type.
        QCOMPARE(documentData(order, ghsShop()).title, subject.section(QStringLiteral(" INV-"), 0, 0));
    }

    void summaryOfAForeignDocument()
    {
        BusinessSettings shop = ghsShop();
        shop.currency = QStringLiteral("GHS");
        const SalesOrder order = test::salesOrder(test::invoiceJson(R"(,"currency":"USD","fxRate":12.5)"));
        // The whole text is pinned, blank lines included. It is plain text, so "&" and "<Ltd>"
        // stay unescaped, and the USD rate leaves its GHS amounts alone.
        const QString expected = QStringLiteral("*Demo Shop \u2014 Customer Invoice INV-1001*\n"
                                                "Date: 2024-06-15\n"
                                                "Customer: Ama & Sons <Ltd>\n"
                                                "\n"
                                                "Rice 5kg  2 x 10.00 = 20.00\n"
                                                "Oil 1L  1.25 x 8.00 = 9.00\n"
                                                "\n"
                                                "Total: GHS 125.00\n"
                                                "Paid: GHS 50.00\n"
                                                "Balance: GHS 75.00\n"
                                                "\n"
                                                "Thank you!\n");
        QCOMPARE(summaryText(order, shop), expected);
    }

    void largeAmountsGroupedOnPaperButNotInTheSummary()
    {
        SalesOrder order = test::salesOrder(test::invoiceJson());
        // The changed fields are taken as they are and nothing is recomputed: below, 2 x 1234.50
        // still ends in the stored line total of 20.00.
        order.total = 1234567.5;
        order.amountPaid = 0;
        order.lines[0].unitPrice = 1234.5;
        const DocData d = documentData(order, ghsShop());
        QCOMPARE(d.rows[0][2], QStringLiteral("1,234.50"));
        QVERIFY(totalTexts(d).contains(QStringLiteral("Total=GHS 1,234,567.50!")));
        const QString summary = summaryText(order, ghsShop());
        // Only the line figures go without thousands separators; the Total of the same summary is
        // grouped.
        QVERIFY(summary.contains(QStringLiteral("2 x 1234.50 = 20.00")));
        QVERIFY(summary.contains(QStringLiteral("Total: GHS 1,234,567.50")));
    }
};

// Runs on a core application without a GUI, so the functions tested here have to work without one.
QTEST_GUILESS_MAIN(TestSalesDocumentContent)
#include "tst_sales_document_content.moc"
