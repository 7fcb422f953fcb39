// The HTML receipt for a 72 mm roll: looks, escaping, the logo, its rows, and
// how a real browser prints it.
#include "receipt_fixtures.h"
#include "run_tool.h"
#include "services/documents/receipt_logo.h"
#include "services/documents/receipt_template.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using documents::logoImageSource;
using tandivo::test::runTool;

namespace {

// Bare base64 without a data address in front, so the logo rows can pass it as it is or add a
// prefix of their own.
const QString kPng1x1 = QStringLiteral(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");

// Starts from a new cash sale on each call and changes just its settings, so two results differ by
// nothing but what the callback did, and no change carries over to the next test.
ReceiptTemplate withSettings(const std::function<void(BusinessSettings &)> &change)
{
    ReceiptTemplate r = test::cashSale();
    change(r.settings);
    return r;
}

} // namespace

// Most checks compare pieces of the string that html() returns, down to the exact markup, so a
// change to the template's tags or styles has to be made here too. The last test prints the page
// with Chromium and reads the PDF.
class TestReceiptHtml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The hasNot column lists marks of the other looks, such as the modern colour #714B67 or the
    // 17px shop name in compact, so that a style leaking from one look into another is caught.
    void looksFollowTheTemplate_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QStringList>("has");
        QTest::addColumn<QStringList>("hasNot");
        QTest::newRow("classic")
            << "classic"
            << QStringList{"font-family: \"Courier New\", monospace; font-size: 12px;",
                           ".shop { text-align: center; font-weight: bold; font-size: 17px; }",
                           "font-size: 16px;"}
            << QStringList{"#714B67", "Segoe UI"};
        QTest::newRow("compact") << "compact"
                                 << QStringList{"font-family: \"Courier New\", monospace; font-size: 11px;",
                                                "font-size: 15px;", "font-size: 14px;"}
                                 << QStringList{"#714B67", "17px"};
        QTest::newRow("modern")
            << "modern"
            << QStringList{"font-family: \"Segoe UI\", Arial, sans-serif; font-size: 12px;",
                           "font-size: 17px; color: #714B67; }",
                           "background: #714B67; color: #fff; padding: 3px; border-radius: 3px;"}
            << QStringList{"Courier"};
    }
    void looksFollowTheTemplate()
    {
        QFETCH(QString, look);
        QFETCH(QStringList, has);
        QFETCH(QStringList, hasNot);
        const QString html = withSettings([&](BusinessSettings &s) { s.receiptTemplate = look; }).html();
        // The start of the page is the same for the three looks: the order number as title, then a
        // page 72 mm wide and as long as its content. With 3 mm margins, 66 mm are left for the
        // text.
        QVERIFY(html.startsWith(QLatin1String("<!doctype html><html><head><meta charset=\"utf-8\">"
                                              "<title>LOCAL-1709993100000</title><style>"
                                              "@page { size: 72mm auto; margin: 3mm; }")));
        QVERIFY(html.endsWith(QLatin1String("</body></html>")));
        for (const QString &h : has)
            QVERIFY2(html.contains(h), qPrintable(h));
        for (const QString &h : hasNot)
            QVERIFY2(!html.contains(h), qPrintable(h));
    }

    // The name is matched exactly, capitals included: "Modern" gives the classic page, as an
    // unknown name does. Whole pages are compared, so no part may follow another look.
    void anyOtherTemplateIsClassic()
    {
        const QString classic =
            withSettings([](BusinessSettings &s) { s.receiptTemplate = "classic"; }).html();
        QCOMPARE(withSettings([](BusinessSettings &s) { s.receiptTemplate = "fancy"; }).html(), classic);
        QCOMPARE(withSettings([](BusinessSettings &s) { s.receiptTemplate = "Modern"; }).html(), classic);
    }

    // Puts markup into each text that comes from settings or from the sale, then checks that it
    // shows up as text and adds no tag.
    void dataTextsAreEscaped()
    {
        ReceiptTemplate r = test::cashSale();
        // The quotes are expected back unchanged: inside an element's text they end nothing,
        // unlike "&" and "<".
        r.settings.shopName = "A&B <Shop> \"best\"";
        r.settings.city = "<i>Kumasi</i>";
        r.settings.receiptFooter = "<script>alert(1)</script>";
        // The currency is data too and stands in front of amounts, so it needs escaping wherever
        // an amount with currency is written.
        r.settings.currency = "<b>";
        r.title = "<b>RECEIPT</b>";
        // Adds "(REPRINT)" after the title and "(duplicate receipt)" on a new line after the
        // footer. The line break there is the template's own and must stay a tag next to the
        // escaped footer.
        r.reprint = true;
        // The order number also becomes the page title, where an unescaped closing tag would end
        // the title early and let the rest be read as markup.
        r.orderNo = "</title><script>";
        r.servedBy = "Ama <admin>";
        r.customerName = "Yaw & Sons";
        r.lines[0].description = "<img src=x onerror=alert(1)>";
        r.paymentLabel = "Cash & <Card>";
        const QString html = r.html();

        for (const char *shown :
             {"A&amp;B &lt;Shop&gt; \"best\"", "&lt;i&gt;Kumasi&lt;/i&gt;",
              "&lt;script&gt;alert(1)&lt;/script&gt;<br>(duplicate receipt)",
              "&lt;b&gt;RECEIPT&lt;/b&gt; (REPRINT)", "<title>&lt;/title&gt;&lt;script&gt;</title>",
              "Served by: Ama &lt;admin&gt;", "Customer: Yaw &amp; Sons",
              "&lt;img src=x onerror=alert(1)&gt;", "<span>Cash &amp; &lt;Card&gt;</span>",
              "<span>&lt;b&gt; 1,254.50</span>"}) {
            QVERIFY2(html.contains(QLatin1String(shown)), shown);
        }
        // Markup comes only from the template: one script (the page fit), no data tags.
        QCOMPARE(html.count(QLatin1String("<script>")), 1);
        // The data contained each of these tags, so finding one unescaped would mean a field was
        // written out raw.
        QVERIFY(!html.contains(QLatin1String("<b>")));
        QVERIFY(!html.contains(QLatin1String("<i>")));
        QVERIFY(!html.contains(QLatin1String("<img")));
    }

    // The source column is the address expected in the page, in one normal form: lower-case
    // prefix, image type, and base64 without line breaks.
    void logoIsOnlyAnImage_data()
    {
        QTest::addColumn<QString>("logoData");
        QTest::addColumn<QString>("source"); // empty: no logo
        QTest::newRow("png data address")
            << "data:image/png;base64," + kPng1x1 << "data:image/png;base64," + kPng1x1;
        QTest::newRow("prefix in capitals")
            << "DATA:IMAGE/PNG;BASE64," + kPng1x1 << "data:image/png;base64," + kPng1x1;
        // Without a prefix the image type has to come from the data itself, here PNG and in the
        // next row JPEG.
        QTest::newRow("bare png") << kPng1x1 << "data:image/png;base64," + kPng1x1;
        QTest::newRow("bare jpeg") << "/9j/4AAQSkZJRg=="
                                   << "data:image/jpeg;base64,/9j/4AAQSkZJRg==";
        // Base64 is often wrapped into lines; the CR and LF are dropped, so R0lG and ODlh join
        // into one run.
        QTest::newRow("wrapped lines") << "data:image/gif;base64,R0lG\r\nODlh"
                                       << "data:image/gif;base64,R0lGODlh";
        QTest::newRow("script address") << "javascript:alert(1)"
                                        << "";
        // A data address is not enough, the type has to be an image.
        QTest::newRow("html data address") << "data:text/html;base64,PHNjcmlwdD4="
                                           << "";
        // The quote would close the src attribute and let an onerror handler follow. It is not a
        // base64 character, so the whole logo is refused rather than cut at that point.
        QTest::newRow("attribute break-out") << "data:image/png;base64,AAAA\" onerror=\"alert(1)"
                                             << "";
        // A logo is taken from the settings data alone, so printing a receipt does not depend on
        // the network.
        QTest::newRow("web address") << "https://example.com/logo.png"
                                     << "";
        // Starts like the bare PNG above, but the space and "!" rule it out: a familiar beginning
        // does not excuse the rest.
        QTest::newRow("not base64") << "iVBOR w0K!"
                                    << "";
    }
    // Checks logoImageSource by itself and then the page built from the same data, so both the
    // decision and its use are covered.
    void logoIsOnlyAnImage()
    {
        QFETCH(QString, logoData);
        QFETCH(QString, source);
        // A refused logo is nullopt, not an empty string; the empty source in the table is just
        // its stand for that.
        QCOMPARE(logoImageSource(logoData), source.isEmpty() ? std::nullopt : std::optional<QString>(source));
        const QString html = withSettings([&](BusinessSettings &s) { s.logoData = logoData; }).html();
        if (source.isEmpty()) {
            QVERIFY(!html.contains(QLatin1String("<img")));
        } else {
            // In the attribute each "/" is written as &#47;, so "data:image/png" appears as
            // "data:image&#47;png"; the browser turns it back. The image comes directly before the
            // shop name.
            QVERIFY(
                html.contains(QStringLiteral("<img src=\"") + QString(source).replace('/', "&#47;") +
                              "\" style=\"max-height:52px;max-width:70%;object-fit:contain;margin:0 auto 4px;"
                              "display:block\"><div class=\"shop\">Kwame Mart</div>"));
        }
    }

    // Empty address fields give no rows, yet the block around them stays, so the page keeps its
    // structure. The second half shows the same block filled, with "Tel: " put before the phone
    // number.
    void headBlockStaysWhenEmpty()
    {
        const QString html = withSettings([](BusinessSettings &s) {
                                 s.addressLine = s.city = s.phone = s.email = s.website = QString();
                             }).html();
        QVERIFY(
            html.contains(QLatin1String("<div class=\"shop\">Kwame Mart</div><div class=\"head\"></div>")));
        const QString full = test::cashSale().html();
        QVERIFY(full.contains(QLatin1String("<div class=\"head\"><div>12 Ring Road</div><div>Accra</div>"
                                            "<div>Tel: 0302 123 456</div><div>kwamemart.com</div></div>")));
    }

    void itemsShowAmountsWithoutCurrency()
    {
        const QString html = test::cashSale().html();
        // Item rows have thousands separators but no currency; the currency appears in the totals.
        QVERIFY(
            html.contains(QLatin1String("<div class=\"item\"><div class=\"nm\">Bread</div><div class=\"ln\">"
                                        "<span>1 x 1,234.50</span><span>1,234.50</span></div></div>")));
        QVERIFY(html.contains(QLatin1String("<div>Date: 2024-03-09 14:05</div>")));
    }

    // For a price of 115 at 15%, an inclusive price already holds the tax: 115 - 115 / 1.15 =
    // 15.00. An exclusive price has it added: 115 * 0.15 = 17.25. At rate 0 the row stays but
    // loses its percentage, and the VAT note goes too.
    void vatNoteAndTaxRows_data()
    {
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("note");
        QTest::addColumn<QString>("taxRow");
        QTest::newRow("inclusive, taxed")
            << true << 15.0 << true << "<span>Tax 15%</span><span>GHS 15.00</span>";
        QTest::newRow("inclusive, untaxed")
            << true << 0.0 << false << "<span>Tax</span><span>GHS 0.00</span>";
        QTest::newRow("exclusive, taxed")
            << false << 15.0 << false << "<span>Tax 15%</span><span>GHS 17.25</span>";
    }
    void vatNoteAndTaxRows()
    {
        QFETCH(bool, inclusive);
        QFETCH(double, rate);
        QFETCH(bool, note);
        QFETCH(QString, taxRow);
        ReceiptTemplate r = test::cashSale();
        r.settings.taxInclusive = inclusive;
        // Replaces the sale's lines with a single one, so the expected tax follows from this price
        // and rate alone.
        r.lines = {ReceiptLine("Soap", 1, 115, 115, rate)};
        const QString html = r.html();
        QCOMPARE(html.contains(QLatin1String("<div class=\"note\">Prices include VAT</div>")), note);
        QVERIFY2(html.contains(taxRow), qPrintable(taxRow));
    }

    // In these rows an empty label means no payment label and a change below 0 means no change;
    // paymentRows turns both into nullopt.
    void paymentRows_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("change"); // below 0: none
        QTest::addColumn<QString>("after"); // what follows the TOTAL row, up to the end of the totals
        const QString total = "<div class=\"tr grand\"><span>TOTAL</span><span>GHS 100.00</span></div>";
        // With no label and less paid than the total, the rows are Paid and Balance, here 100 - 40
        // = 60.
        QTest::newRow("part paid")
            << 40.0 << "" << -1.0
            << "<div class=\"rule\"></div><div class=\"tr\"><span>Paid</span><span>GHS 40.00"
               "</span></div><div class=\"tr b\"><span>Balance</span><span>GHS 60.00</span>"
               "</div></div>";
        // Paid in full without a label adds no rows: the closing tag of the totals follows the
        // TOTAL row at once.
        QTest::newRow("paid in full") << 100.0 << "" << -1.0 << "</div>";
        QTest::newRow("tender, no change")
            << 100.0 << "Card" << -1.0
            << "<div class=\"rule\"></div><div class=\"tr\"><span>Card</span><span>GHS "
               "100.00</span></div></div>";
        // The label names the row of the money handed over, and the change follows: 120 - 100 =
        // 20.
        QTest::newRow("tender with change")
            << 120.0 << "Cash" << 20.0
            << "<div class=\"rule\"></div><div class=\"tr\"><span>Cash</span><span>GHS 120.00</span></div>"
               "<div class=\"tr\"><span>Change</span><span>GHS 20.00</span></div></div>";
    }
    void paymentRows()
    {
        QFETCH(double, paid);
        QFETCH(QString, label);
        QFETCH(double, change);
        QFETCH(QString, after);
        ReceiptTemplate r = test::cashSale();
        r.lines = {ReceiptLine("Fridge", 1, 100, 100, 0)};
        r.subtotal = r.total = 100;
        r.paid = paid;
        r.paymentLabel = label.isEmpty() ? std::nullopt : std::optional<QString>(label);
        r.change = change < 0 ? std::nullopt : std::optional<double>(change);
        const QString html = r.html();
        const QString total = "<div class=\"tr grand\"><span>TOTAL</span><span>GHS 100.00</span></div>";
        // The expected rows are joined directly to the TOTAL row, so an extra row between them
        // fails the test as surely as a missing one.
        QVERIFY2(html.contains(total + after), qPrintable(html));
    }

    void deliveryNoteHasSignatureBlock()
    {
        ReceiptTemplate r = test::cashSale();
        r.deliveryNote = true;
        const QString line(22, QLatin1Char('_'));
        // The signature and name lines are 22 underscores each, the same string used twice.
        QVERIFY(r.html().contains(
            "<div class=\"sig\">Received the above goods in good condition.<br><br>Signature: " + line +
            "<br><br>Name: " + line + "</div>"));
        // The signature block takes the footer's place. The search is for the attribute, so a
        // style rule for the footer may remain in the page.
        QVERIFY(!r.html().contains(QLatin1String("class=\"ft\"")));
    }

    void browserPrintsItAtReceiptWidth()
    {
        QTemporaryDir dir;
        ReceiptTemplate r = test::cashSale();
        // Adds a logo and the modern look, so the page is printed with an image and coloured bands
        // as well as text.
        r.settings.logoData = kPng1x1;
        r.settings.receiptTemplate = "modern";
        const QString page = dir.filePath("receipt.html");
        const QString pdf = dir.filePath("receipt.pdf");
        {
            // Closes the file at the end of the block, so the browser reads a complete page.
            QFile f(page);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(r.html().toUtf8());
        }
        // Looked up first so that a missing browser fails with a message saying what to install,
        // not with a missing PDF later on.
        const QString chromium = QStandardPaths::findExecutable("chromium");
        QVERIFY2(!chromium.isEmpty(), "chromium is not installed (scripts/install-deps installs it)");
        QProcess browser;
        browser.start(chromium,
                      {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync", "--no-first-run",
                       "--user-data-dir=" + dir.filePath("profile"), "--no-pdf-header-footer",
                       "--print-to-pdf=" + pdf, QUrl::fromLocalFile(page).toString()});
        // The limit is in milliseconds, two minutes, as a first start with an empty profile can be
        // slow.
        QVERIFY(browser.waitForFinished(120000));
        // The PDF itself is the proof of success; the browser's error output is shown when it is
        // not there.
        QVERIFY2(QFile::exists(pdf), browser.readAllStandardError().constData());

        const QString info = runTool("pdfinfo", {pdf});
        // The line break in the pattern matters: without it "Pages: 12" would match as well.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        const QRegularExpressionMatch size =
            QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // 72 mm is 204.09 pt.
        QVERIFY2(qAbs(size.captured(1).toDouble() - 204.09) < 1.0, qPrintable(info));

        const QString text = runTool("pdftotext", {"-layout", pdf, "-"});
        QStringList lines;
        for (const QString &l : text.split('\n')) {
            // Folds the gap between the left and right columns into one space, so "2 x 10.00" and
            // "20.00" become the single line "2 x 10.00 20.00" however wide the gap was.
            const QString s = l.simplified();
            if (!s.isEmpty())
                lines << s;
        }
        // Each text has to be a whole line, not a part of one, so a row that wraps on the narrow
        // page is caught. The subtotal is 20.00 + 1,234.50 = 1,254.50.
        for (const char *expected :
             {"Kwame Mart", "12 Ring Road", "Tel: 0302 123 456", "RECEIPT", "Order: LOCAL-1709993100000",
              "Date: 2024-03-09 14:05", "Served by: Akosua", "Milo 400g", "2 x 10.00 20.00",
              "1 x 1,234.50 1,234.50", "Subtotal GHS 1,254.50", "Tax GHS 0.00", "TOTAL GHS 1,254.50",
              "Cash GHS 1,254.50", "Change GHS 45.50", "Thank you!"}) {
            QVERIFY2(lines.contains(QLatin1String(expected)),
                     qPrintable(expected + QStringLiteral(" in:\n") + text));
        }
    }
};

// Runs with a core application and no window system; the browser is a separate headless process.
QTEST_GUILESS_MAIN(TestReceiptHtml)
#include "tst_receipt_html.moc"
