// Barcode labels: EAN-13 only for 13 digits with their own check digit, else
// Code 128, each decoded back with zbarimg from the page headless Chromium
// prints; copies give one page each of the label's size with no page after
// the last; a turned label swaps the page's sides; names and codes print
// "&" and "<" as they are; name and price can be left off; a code zint
// cannot draw leaves only its own labels out.
#include "run_tool.h"

#include "services/documents/barcode_svg.h"
#include "services/documents/label_page.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tandivo;
using namespace tandivo::documents;
using tandivo::test::runTool;

namespace {

// What one print run gave back. A step that fails returns a Printed holding just its message, with
// pages left at 0 and the lists empty, so the tests compare error with an empty string before they
// look at the rest.
struct Printed
{
    QString error;
    int pages = 0;
    QSizeF pageSize; // points
    QString text;
    // Entries follow page order, so the index here is the page index.
    QStringList decoded; // per page: "EAN-13:5901234123457"
};

// Prints the page to PDF with headless Chromium, then reads each page's bars
// back at 600 dpi, on a white margin as a label roll has around a label.
Printed printLabels(const QString &html, bool decode)
{
    Printed out;
    // Holds the page, the PDF, the browser profile and the page images, and is deleted on return;
    // whatever the caller needs has to be read into out before that.
    QTemporaryDir dir;
    const QString page = dir.filePath("labels.html");
    const QString pdf = dir.filePath("labels.pdf");
    {
        // The inner block closes the file before Chromium starts, so that the browser finds the
        // whole page on disk and not a part still in the buffer.
        QFile f(page);
        if (!f.open(QIODevice::WriteOnly))
            return {QStringLiteral("cannot write the page")};
        f.write(html.toUtf8());
    }
    // A profile folder inside the temporary folder keeps the run apart from any browser already in
    // use. Whether it worked is judged by the PDF being there; if it is not, the tool's output
    // becomes the error.
    const QString printed =
        runTool("chromium", {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                             "--disable-component-update", "--disable-sync", "--no-first-run",
                             "--user-data-dir=" + dir.filePath("profile"), "--no-pdf-header-footer",
                             "--print-to-pdf=" + pdf, QUrl::fromLocalFile(page).toString()});
    if (!QFile::exists(pdf))
        return {printed};
    const QString info = runTool("pdfinfo", {pdf});
    const auto pages = QRegularExpression("Pages:\\s+(\\d+)\\n").match(info);
    const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    // Both matches are needed, since a count without a size would leave pageSize unset; the raw
    // pdfinfo output is returned to show what was there instead.
    if (!pages.hasMatch() || !size.hasMatch())
        return {info};
    out.pages = pages.captured(1).toInt();
    out.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    out.text = runTool("pdftotext", {"-layout", pdf, "-"});
    // Rendering and reading each page is the extra work, so a test that needs just the count, size
    // and text stops here with decoded empty.
    if (!decode)
        return out;
    // At 600 dpi a 40 mm label is about 945 pixels wide (40 / 25.4 * 600), which leaves several
    // pixels for a narrow bar.
    runTool("pdftoppm", {"-r", "600", "-png", pdf, dir.filePath("p")});
    // pdftoppm pads page numbers to equal width, so name order is page order. The list is taken
    // before the framed copies are written, and their names do not match the pattern either.
    QStringList images = QDir(dir.path()).entryList({"p-*.png"}, QDir::Files, QDir::Name);
    // A look at the first label as printed, when asked for.
    if (const QString shots = qEnvironmentVariable("TANDIVO_SHOT_DIR"); !shots.isEmpty() && !images.isEmpty()) {
        QDir().mkpath(shots);
        QFile::copy(dir.filePath(images.first()), QDir(shots).filePath("label-page.png"));
    }
    for (const QString &name : images) {
        const QImage label(dir.filePath(name));
        // The 400 extra pixels each way, with the label drawn at 200,200, leave 200 white pixels
        // on each side, about 8.5 mm at 600 dpi. A barcode reader needs such a blank zone beside
        // the bars.
        QImage padded(label.width() + 400, label.height() + 400, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the margin has to be painted before the label goes
        // on top.
        padded.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the image is saved.
        QPainter(&padded).drawImage(200, 200, label);
        const QString framed = dir.filePath("framed-" + name);
        padded.save(framed);
        // One entry is added per image whatever the reader says, so a label that gives no code
        // shifts none of the later ones.
        out.decoded << runTool("zbarimg", {"-q", framed}).trimmed();
    }
    return out;
}

// A point is 1/72 inch and an inch is 25.4 mm, so 40 mm is about 113.39 points and 30 mm about
// 85.04.
constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace

class TestLabelPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The check digit of 590123412345 is 7: the digits in odd places add up to 17, those in even
    // places to 22, and 17 + 3 * 22 = 83 needs 7 to reach 90. So the code ending in 7 is EAN-13
    // and the one ending in 8 is not.
    void symbologyByCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ean13");
        QTest::newRow("13 digits, own check digit") << "5901234123457" << true;
        QTest::newRow("13 digits, wrong check digit") << "5901234123458" << false;
        QTest::newRow("12 digits") << "590123412345" << false;
        QTest::newRow("14 digits") << "59012341234570" << false;
        QTest::newRow("letters") << "TAND-00042" << false;
        QTest::newRow("13 with a letter") << "590123412345A" << false;
    }
    // Compares the label's drawing with drawBarcode for the expected symbology, so a wrong choice
    // shows as different bars.
    void symbologyByCode()
    {
        QFETCH(QString, code);
        QFETCH(bool, ean13);
        const QString svg = labelBarcodeSvg(code);
        QVERIFY(svg.startsWith(QStringLiteral("<svg preserveAspectRatio=\"none\"")));
        QVERIFY(svg.contains(QStringLiteral("viewBox=\"0 0 190 60\"")));
        // The drawing carries no text of its own, because the label prints the code in a separate
        // block.
        QVERIFY(!svg.contains(QStringLiteral("<text")));
        const QString expected = drawBarcode(code, ean13 ? Symbology::ean13 : Symbology::code128);
        // Position 4 is just after "<svg", so the attribute is the one difference allowed between
        // the two drawings. It lets the bars stretch to the box they are put in.
        QCOMPARE(svg, QString(expected).insert(4, QStringLiteral(" preserveAspectRatio=\"none\"")));
        // Asking for EAN-13 outright must throw for these codes; the fall back to Code 128 belongs
        // to labelBarcodeSvg, not to drawBarcode.
        if (!ean13)
            QVERIFY_THROWS_EXCEPTION(BarcodeError, drawBarcode(code, Symbology::ean13));
    }

    void pageShape()
    {
        // One side has a fraction and the other is whole, to show that both are written with a
        // decimal: 42.5mm and 30.0mm.
        LabelPage page{.pageWidthMm = 42.5, .pageHeightMm = 30, .currency = QStringLiteral("GHS"),
                       .labels = {{QStringLiteral("Milo & Sons <1L>"), QStringLiteral("A<&>1"), 12.5, 3},
                                  {QStringLiteral("Tea"), QStringLiteral("5901234123457"), 3, 1}}};
        const QString html = labelPageHtml(page);
        QVERIFY(html.startsWith(
            QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Barcode labels</title>\n<style>\n")));
        QVERIFY(html.endsWith(QStringLiteral("</div></body></html>")));
        QVERIFY(html.contains(QStringLiteral("\n@page { size: 42.5mm 30.0mm; margin: 0; }\n")));
        QVERIFY(html.contains(QStringLiteral("\n.label { width: 42.5mm; height: 30.0mm;")));
        // Copies are written out as separate blocks: 3 of the first label and 1 of the second.
        QCOMPARE(html.count(QStringLiteral("<div class=\"label\">")), 4);
        QVERIFY(html.contains(QStringLiteral("<div class=\"name\">Milo &amp; Sons &lt;1L&gt;</div>")));
        QVERIFY(html.contains(QStringLiteral("<div class=\"code\">A&lt;&amp;&gt;1</div>")));
        QVERIFY(html.contains(QStringLiteral("<div class=\"price\">GHS 12.50</div></div><div class=\"label\">")));

        // The same labels again with both texts off; the count below then wants the barcode block
        // straight after each label's opening tag.
        page.withName = false;
        page.withPrice = false;
        const QString bare = labelPageHtml(page);
        QVERIFY(!bare.contains(QStringLiteral("<div class=\"name\">")));
        QVERIFY(!bare.contains(QStringLiteral("<div class=\"price\">")));
        QCOMPARE(bare.count(QStringLiteral("<div class=\"label\"><div class=\"bc\"><svg")), 4);
        // A whole length keeps one decimal, while 0.1 + 0.2 comes out with all the digits needed
        // to read back the same double.
        QCOMPARE(labelLength(40), QStringLiteral("40.0"));
        QCOMPARE(labelLength(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    }

    void codesZintCannotDrawAreLeftOut()
    {
        const LabelPage page{.currency = QStringLiteral("GHS"),
                             .labels = {{QStringLiteral("Green tea"), QStringLiteral("\u8336-1"), 5, 2},
                                        {QStringLiteral("Milk"), QStringLiteral("MILK-1"), 3, 2},
                                        {QStringLiteral("Omega"), QStringLiteral("\u03A9-7"), 1, 1},
                                        {QStringLiteral("Blank"), QString(), 1, 1},
                                        {QStringLiteral("Tea"), QStringLiteral("5901234123457"), 3, 1}}};
        const LabelDocument doc = labelDocument(page);
        // These are positions in page.labels, not copies: the first label asks for 2 and is still
        // listed once. An empty code counts as one that cannot be drawn.
        QCOMPARE(doc.leftOut, QList<qsizetype>({0, 2, 3}));
        // Two copies of Milk and one of Tea remain.
        QCOMPARE(doc.html.count(QStringLiteral("<div class=\"label\">")), 3);
        QVERIFY(doc.html.contains(QStringLiteral("<div class=\"code\">MILK-1</div>")));
        QVERIFY(!doc.html.contains(QStringLiteral("Green tea")));
        QVERIFY(!doc.html.contains(QStringLiteral("Omega")));
        // labelPageHtml gives the same page without telling which labels were dropped.
        QCOMPARE(labelPageHtml(page), doc.html);
    }

    void printedLabelsDecodeBack()
    {
        const LabelPage page{.pageWidthMm = 40, .pageHeightMm = 30, .currency = QStringLiteral("GHS"),
                             .labels = {{QStringLiteral("Milo & Sons <1L>"), QStringLiteral("5901234123457"), 42.5, 3},
                                        {QStringLiteral("Bad check"), QStringLiteral("5901234123458"), 1, 1},
                                        {QStringLiteral("Twelve"), QStringLiteral("590123412345"), 1, 1},
                                        {QStringLiteral("Fourteen"), QStringLiteral("59012341234570"), 1, 1},
                                        {QStringLiteral("Letters"), QStringLiteral("TAND-00042"), 1, 1}}};
        // The reader's prefix names the symbology it found, so this checks the choice between
        // EAN-13 and Code 128 on the printed bars as well as the digits.
        const Printed p = printLabels(labelPageHtml(page), true);
        QCOMPARE(p.error, QString());
        // One page per label, none after the last.
        QCOMPARE(p.pages, 7);
        // One point of slack, about 0.35 mm, allows for rounding in the PDF's page size.
        QVERIFY(qAbs(p.pageSize.width() - 40 * kPointsPerMm) < 1);
        QVERIFY(qAbs(p.pageSize.height() - 30 * kPointsPerMm) < 1);
        QCOMPARE(p.decoded, QStringList({"EAN-13:5901234123457", "EAN-13:5901234123457", "EAN-13:5901234123457",
                                         "CODE-128:5901234123458", "CODE-128:590123412345",
                                         "CODE-128:59012341234570", "CODE-128:TAND-00042"}));
        QVERIFY2(p.text.contains(QStringLiteral("Milo & Sons <1L>")), qPrintable(p.text));
        QVERIFY(p.text.contains(QStringLiteral("GHS 42.50")));
    }

    void aTurnedLabelSwapsThePage()
    {
        const LabelPage page{.pageWidthMm = 30, .pageHeightMm = 40, .withPrice = false,
                             .labels = {{QStringLiteral("Tea"), QStringLiteral("TEA-1"), 3, 3},
                                        {QStringLiteral("Milk"), QStringLiteral("MILK-1"), 3, 1}}};
        // Just the page's shape matters here, so the bars are not read back.
        const Printed p = printLabels(labelPageHtml(page), false);
        QCOMPARE(p.error, QString());
        // Three copies of Tea and one of Milk; a page that kept its sides unswapped could spill
        // over and raise this count.
        QCOMPARE(p.pages, 4);
        QVERIFY(qAbs(p.pageSize.width() - 30 * kPointsPerMm) < 1);
        QVERIFY(qAbs(p.pageSize.height() - 40 * kPointsPerMm) < 1);
    }
};

QTEST_MAIN(TestLabelPage)
#include "tst_label_page.moc"
