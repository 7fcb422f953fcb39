// The printed payslip as a reader sees it: the page printed by headless
// Chromium and read back with pdftotext. Its rows and figures, markup
// characters printed as the characters they are, the SSNIT number missing
// and empty, and the logo written only when it is an image data address.
#include "services/payroll/payslip_page.h"

#include "core/json.h"

#include "../documents/run_tool.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tandivo;
using namespace tandivo::payroll;

namespace {

// Held without a "data:" prefix, so that the tests can pass it bare or put a prefix in front.
const QString kPng = QStringLiteral(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

Payslip payslip(const char *text)
{
    return Payslip::fromJson(json::parse(std::string_view(text)).as_object());
}

// The figures agree with each other: 2000 + 300 + 200 is the gross of 2500, 110 + 309 + 100 the
// deductions of 519, and 2500 - 519 the net pay of 1981. The SSNIT number is left out, which is
// why rowsAndFigures expects a dash.
const char *kWhole = R"({"id":"s1","status":"DRAFT",
    "employee":{"name":"Kofi <b>Mensah</b> & Co","jobTitle":"Driver","bankName":"GCB","bankAccount":"1021-77"},
    "basic":2000,"allowanceLines":[{"name":"Fuel <allowance>","amount":300},{"name":"Rent","amount":"200"}],
    "gross":2500,"ssnitEmployee":110,"paye":309,"deductionLines":[{"name":"Loan & advance","amount":100}],
    "otherDeductions":100,"netPay":1981,"ssnitEmployer":260})";

// The shop's name carries markup characters of its own, and the time of generation is fixed so
// that the last line of the page can be compared literally.
PayslipPageSetup setup(std::optional<QString> logo = std::nullopt)
{
    return {.shopName = QStringLiteral("Ama & Sons <Ltd>"),
            .logoData = std::move(logo),
            .currency = QStringLiteral("GHS"),
            .period = QStringLiteral("2025-03"),
            .generated = QDateTime(QDate(2025, 4, 1), QTime(9, 30))};
}

struct Printed
{
    QString text;   // pdftotext's, white space simplified
    QString images; // pdfimages' list
    // The images on the first page, from the list (its rows begin with the page number).
    int imageCount() const
    {
        // With the multiline option ^ matches at each row, not only at the start of the list. The
        // third column must read "image", so the heading and rows of another type, such as a soft
        // mask, are not counted.
        static const QRegularExpression row(QStringLiteral("^\\s*1\\s+\\d+\\s+image\\s"),
                                            QRegularExpression::MultilineOption);
        return int(images.count(row));
    }
};

// Writes the page to a file, prints it to PDF and reads that back. If a step fails, the reason is
// returned as the text, so that the caller's QVERIFY2 shows it.
Printed print(const QString &html)
{
    // Holds the page, the PDF and the browser's profile, and is removed on return; the PDF must
    // therefore be read before that.
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("payslip.html"));
    const QString pdf = dir.filePath(QStringLiteral("payslip.pdf"));
    QFile f(page);
    if (!f.open(QIODevice::WriteOnly))
        return {QStringLiteral("(could not write the page)"), QString()};
    f.write(html.toUtf8());
    // Closing flushes the buffered text, otherwise the browser could read a page cut short.
    f.close();
    // A profile directory of its own keeps the run apart from any browser already open under the
    // same user.
    const QString printed =
        test::runTool(QStringLiteral("chromium"),
                      {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync", "--no-first-run",
                       "--user-data-dir=" + dir.filePath(QStringLiteral("profile")), "--no-pdf-header-footer",
                       "--print-to-pdf=" + pdf, QUrl::fromLocalFile(page).toString()});
    // The PDF itself is the sign of success; without one, what the tool returned takes the place
    // of the text.
    if (!QFile::exists(pdf))
        return {printed, QString()};
    // The layout option keeps label and amount on one line, and simplified() shrinks the padding
    // between them to one space, so "Rent GHS 200.00" can be searched as written.
    return {test::runTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}).simplified(),
            test::runTool(QStringLiteral("pdfimages"), {"-list", pdf})};
}

} // namespace

// Checks of what a reader sees go through print(); the others search the HTML directly and need no
// browser.
class TestPayslipPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsAndFigures()
    {
        const Printed p = print(payslipHtml(payslip(kWhole), setup()));
        for (const char *want :
             {"Ama & Sons <Ltd>",
              "PAYSLIP",
              "Period: 2025-03",
              "Employee",
              "Kofi <b>Mensah</b> & Co",
              "Driver",
              "SSNIT No.",
              "\u2014",
              "GCB 1021-77",
              "Earnings",
              "Deductions",
              "Basic salary GHS 2,000.00",
              "Fuel <allowance> GHS 300.00",
              "Rent GHS 200.00",
              "Gross GHS 2,500.00",
              "SSNIT (employee 5.5%) GHS 110.00",
              "PAYE (income tax) GHS 309.00",
              "Loan & advance GHS 100.00",
              "Total GHS 519.00",
              "NET PAY GHS 1,981.00",
              "Employer SSNIT contribution (13%): GHS 260.00. Generated 2025-04-01 09:30."})
            QVERIFY2(p.text.contains(QString::fromUtf8(want)),
                     qPrintable(QString::fromUtf8(want) + u" in " + p.text));
        // Deductions carry no minus sign on the page.
        QVERIFY2(!p.text.contains(QLatin1String("- GHS")), qPrintable(p.text));
    }

    // "Gross" and "NET PAY" are the service's, whatever the rows above say;
    // "Total" is always social security + tax + other deductions.
    void figuresAreTheServicesOwn()
    {
        // The total is 1 + 2 + 3, with the "3" read from text; the line of 50 does not enter it.
        // The unreadable employer's share prints as 0.00.
        const QString html =
            payslipHtml(payslip(R"({"basic":100,"gross":999,"ssnitEmployee":1,"paye":2,"otherDeductions":"3",
                "deductionLines":[{"name":"Ignored","amount":50}],"netPay":"12.5","ssnitEmployer":"x"})"),
                        setup());
        // The markup between label and amount is part of the search, which ties each figure to its
        // own row.
        for (const char *want :
             {"Gross</td><td class=\"amt\">GHS 999.00", "Total</td><td class=\"amt\">GHS 6.00",
              "GHS 12.50</span>", "(13%): GHS 0.00."})
            QVERIFY2(html.contains(QString::fromUtf8(want)), want);
    }

    // A missing number shows a dash, an empty one nothing; no employee at all
    // leaves every line empty.
    void ssnitNumbers()
    {
        const QString empty =
            payslipHtml(payslip(R"({"employee":{"name":"Ama","ssnitNumber":""}})"), setup());
        QVERIFY(!empty.contains(QStringLiteral("\u2014")));
        const Printed p = print(empty);
        QVERIFY2(p.text.contains(QLatin1String("SSNIT No.")), qPrintable(p.text));
        QVERIFY2(!p.text.contains(QStringLiteral("\u2014")), qPrintable(p.text));

        // Without an employee the SSNIT number is missing too, so this page has the dash that the
        // one above must not have.
        const QString none = payslipHtml(payslip("{}"), setup());
        QVERIFY(none.contains(QStringLiteral("<div class=\"muted\">SSNIT No.</div>\u2014<br> </div>")));
        QVERIFY(none.contains(QStringLiteral("<b></b><br></div>")));
        // Only the fixed rows.
        QCOMPARE(none.count(QLatin1String("<tr")), 5);
    }

    void logoOnlyAsAnImage_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("shown");
        QTest::newRow("image data address") << "data:image/png;base64," + kPng << true;
        // The bare form has to gain the prefix on the way, since both accepted rows are checked
        // for the same src below.
        QTest::newRow("bare base64 of a png") << kPng << true;
        QTest::newRow("script address") << "javascript:alert(1)" << false;
        // Being a base64 data address is not enough; the type has to be an image.
        QTest::newRow("html data address") << "data:text/html;base64,PHNjcmlwdD4=" << false;
        // Begins like the accepted address, but the quote would end the src attribute and start a
        // new one. A test of the prefix alone would let it through.
        QTest::newRow("attribute break-out")
            << "data:image/png;base64," + kPng + "\" onerror=\"alert(1)" << false;
        QTest::newRow("web address") << "https://example.com/logo.png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void logoOnlyAsAnImage()
    {
        QFETCH(QString, logo);
        QFETCH(bool, shown);
        const QString html = payslipHtml(payslip(kWhole), setup(logo));
        QCOMPARE(html.contains(QLatin1String("<img")), shown);
        // The line break before the shop's name comes and goes with the image, so a page without a
        // logo has no gap at the top.
        QCOMPARE(html.contains(QLatin1String("<br><div class=\"shop\">")), shown);
        QVERIFY(!html.contains(QLatin1String("onerror")));
        if (shown)
            QVERIFY(html.contains(QStringLiteral("src=\"data:image/png;base64,") + kPng + u'"'));
    }

    // The accepted logo reaches the printed page; the shop's name is there either way.
    void logoPrinted()
    {
        const Printed with = print(payslipHtml(payslip(kWhole), setup(kPng)));
        QVERIFY2(with.imageCount() == 1, qPrintable(with.images));
        QVERIFY2(with.text.contains(QLatin1String("Ama & Sons <Ltd>")), qPrintable(with.text));
        const Printed without =
            print(payslipHtml(payslip(kWhole), setup(QStringLiteral("javascript:alert(1)"))));
        // "page" stands in the heading of the pdfimages list. Asking for it shows that the tool
        // did run; after a failed print the list is empty and would count no images either.
        QVERIFY2(without.images.contains(QLatin1String("page")) && without.imageCount() == 0,
                 qPrintable(without.images));
    }
};

QTEST_GUILESS_MAIN(TestPayslipPage)

#include "tst_payslip_page.moc"
