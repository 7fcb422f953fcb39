// A report as it leaves the screen: the print page of a fixture report whole
// against a golden file (markup characters in titles and cells, a hostile
// logo that never reaches the page), the same page printed by headless
// Chromium and read back with pdftotext, the page written in pieces as it
// is whole, and the sent text's lines for each kind of block.
#include "features/reports/output/report_letterhead.h"
#include "features/reports/output/report_page.h"

#include "services/settings/business_settings.h"

#include "../../services/documents/run_tool.h"
#include "zone_runs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Renders one fixed report through reportPage, writeReportPage and reportText, and checks the
// result as exact bytes, as fragments of markup and as the text read back from a printed PDF. The
// sample blocks are constants shared by the page tests and the sent-text rows, so a change to one
// moves the golden file, the printed strings and the expected lines together. head() adds a fixed
// shop, period label and local time, with the logo as its one variable. main hands the class to
// runInEachZone, and the zone name it receives decides the expected hour in generatedInLocalTime.
Q_DECLARE_METATYPE(tandivo::reports::ReportBlock)

using namespace tandivo;
using namespace tandivo::reports;

namespace {

// Held without a data address prefix, so the logo rows can pass it bare or put the prefix in front
// and expect the same image from both.
const QString kPng = QStringLiteral(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// Cells get text and no number behind it, so a column total on the page has to be read back out of
// the text. A row with serviceTotal set is the one expected last, wherever it stands in the list.
ui::BlockRow row(std::initializer_list<const char *> cells, bool serviceTotal = false)
{
    ui::BlockRow r;
    for (const char *c : cells)
        r.cells.append({QString::fromUtf8(c), std::nullopt});
    r.serviceTotal = serviceTotal;
    return r;
}

// Builds through summaryBlock as table() builds through tableBlock, so the fixture holds both
// kinds of block. An empty list is allowed and gives a titled block with no lines.
ReportBlock summary(const char *title, std::initializer_list<std::pair<const char *, const char *>> lines)
{
    QList<std::pair<QString, ui::BlockCell>> rows;
    for (const auto &[label, value] : lines)
        rows.append({QString::fromUtf8(label), {QString::fromUtf8(value), std::nullopt}});
    return summaryBlock(QString::fromUtf8(title), rows);
}

// tableBlock takes the title and headers, and the rows are put in afterwards. With no rows the
// headers stay, which is why the printed page can show "Date Product Qty" above "No data.".
ReportBlock table(const char *title, const QStringList &headers, const QList<ui::BlockRow> &rows)
{
    ReportBlock b = tableBlock(QString::fromUtf8(title), headers);
    b.table.rows = rows;
    return b;
}

// Markup characters stand in titles, labels and cells alike, so each place that writes text has to
// escape it. The totals are easy to follow by hand: quantities 2 + 3 give 5, and GHS 10.00 + GHS
// 5.50 give GHS 15.50.
const ReportBlock kSummary = summary("Summary & <key>", {{"Orders", "12"}, {"Revenue <gross>", "GHS 1,200"}});
const ReportBlock kTotalled =
    table("Products & <services>", {"Product", "Qty", "Revenue"},
          {row({"Tea & <milk>", "2", "GHS 10.00"}), row({"Bread", "3", "GHS 5.50"})});
// The service's own total comes first in the answer and is written last.
const ReportBlock kServiceTotal =
    table("Invoices", {"Invoice", "Amount"},
          {row({"TOTAL", "GHS 300"}, true), row({"INV-1", "GHS 100"}), row({"INV-2", "GHS 200"})});
// The two empty blocks differ between outputs: the page prints "No data." for each, while the sent
// text keeps just the title line.
const ReportBlock kEmptyTable = table("Returns", {"Date", "Product", "Qty"}, {});
const ReportBlock kEmptySummary = summary("Nothing here", {});

// The order of the blocks matters to printedByChromium, which expects the title "Returns" straight
// after the last row of "Invoices".
Report fixture()
{
    return {QStringLiteral("Sales <Summary> & Co"),
            {kSummary, kTotalled, kServiceTotal, kEmptyTable, kEmptySummary}};
}

// The date and time carry no zone, so Qt takes them as local time and the page says 17:05 under
// whichever zone the tests run. One golden file can therefore serve all zones.
PageHead head(std::optional<QString> logo)
{
    BusinessSettings s;
    s.shopName = QStringLiteral("Ama & Sons <Ltd>");
    s.addressLine = QStringLiteral("12 Ring Road");
    s.city = QStringLiteral("Accra");
    s.phone = QStringLiteral("024 000 0000");
    s.email = QStringLiteral("ama@example.com");
    s.logoData = std::move(logo);
    return {letterheadOf(s),
            QStringLiteral("This month (1 Mar 2026 \u2013 14 Mar 2026) \u00b7 All locations"),
            QDateTime(QDate(2026, 3, 14), QTime(17, 5))};
}

// Would close the image address and write markup of its own.
const QString kHostileLogo =
    QStringLiteral("data:image/png;base64,x\" onerror=\"alert(1)\"><script>alert(2)</script>");

// Test data columns hold plain strings, so a null string stands for "no logo stored". The test is
// isNull and not isEmpty: an empty but non-null string would still count as a stored logo.
std::optional<QString> stored(const QString &logo)
{
    return logo.isNull() ? std::nullopt : std::optional<QString>(logo);
}

// A file that cannot be opened gives a message with its path instead of empty bytes, so the failed
// comparison in pageWhole names the missing file. The page is then kept as well, ready to become
// the new one.
QByteArray golden(const QString &name)
{
    QFile f(QStringLiteral(REPORT_GOLDEN_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(missing golden file ") + f.fileName().toUtf8() + ")";
    return f.readAll();
}

// What a mismatch leaves behind, to compare by eye or take as the new golden file.
void keepActual(const QString &name, const QByteArray &page)
{
    // Opening for writing empties the file first, so with several mismatches in one run, such as
    // one per zone, the last page written is the one left.
    const QString dir = qEnvironmentVariable("TANDIVO_BUILD_DIR", QDir::tempPath()) + "/report-golden-actual";
    QDir().mkpath(dir);
    QFile f(dir + "/" + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(page);
}

// Gives the text of the printed page, or the browser run's own output when no PDF came of it, so
// that a failing check shows why. Page, PDF and browser profile share one temporary directory that
// is deleted on return.
QString printed(const QString &html)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("report.html"));
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QFile f(page);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("(could not write the page)");
    f.write(html.toUtf8());
    // Closing writes out what is still buffered. Without it Chromium could open a page that is cut
    // short.
    f.close();
    // A profile inside the temporary directory keeps the run apart from a browser already in use
    // and from earlier runs. Chromium's own header and footer are turned off because their date,
    // title and address would land in the extracted text.
    const QString run =
        test::runTool(QStringLiteral("chromium"),
                      {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync", "--no-first-run",
                       "--user-data-dir=" + dir.filePath(QStringLiteral("profile")), "--no-pdf-header-footer",
                       "--print-to-pdf=" + pdf, QUrl::fromLocalFile(page).toString()});
    if (!QFile::exists(pdf))
        return run;
    // The printed page, for a person to look at.
    if (const QString shots = qEnvironmentVariable("TANDIVO_SHOTS_DIR"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        // QFile::copy does not overwrite, so the page of an earlier run has to go first or it
        // would stay there in place of the new one.
        QFile::remove(shots + QStringLiteral("/report-page.pdf"));
        QFile::copy(pdf, shots + QStringLiteral("/report-page.pdf"));
    }
    // The layout option keeps the cells of a table row on one line, and simplified() turns each
    // run of spaces and line ends into one space. Expected strings can then span cells and even
    // blocks, as "Tea & <milk> 2 GHS 10.00" does.
    return test::runTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}).simplified();
}

} // namespace

class TestReportOutput : public QObject
{
    Q_OBJECT
public:
    explicit TestReportOutput(QString zone) : m_zone(std::move(zone)) {}

private:
    QString m_zone;

private Q_SLOTS:
    // The moment the clock gives, written in the shop's local time.
    void generatedInLocalTime()
    {
        // Noon UTC on 1 July is 14:00 in Berlin, two hours ahead in summer. The other branch
        // expects 12:00, so any further zone the runner uses must be level with UTC on that day.
        const PageHead at{letterheadOf(BusinessSettings()), QString(),
                          QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)};
        const QString want = m_zone == u"Europe/Berlin" ? QStringLiteral("2026-07-01 14:00")
                                                        : QStringLiteral("2026-07-01 12:00");
        // The closing angle bracket is part of the match, so nothing, such as seconds, may follow
        // the minutes.
        QVERIFY(reportPage(fixture(), at)
                    .contains(QStringLiteral("<div class=\"foot\">Generated ") + want + u'<'));
    }

    void pageWhole()
    {
        const QByteArray page = reportPage(fixture(), head(kHostileLogo)).toUtf8();
        const QByteArray expected = golden(QStringLiteral("report_page.html"));
        // The page is saved before the comparison because QCOMPARE leaves the function when it
        // fails.
        if (page != expected)
            keepActual(QStringLiteral("report_page.html"), page);
        QCOMPARE(page, expected);
        // These hold apart from the golden file: if a page with the hostile logo in it were taken
        // as the new golden file, they would still fail.
        QVERIFY(!page.contains("onerror"));
        QVERIFY(!page.contains("<img"));
    }

    // Only an image data address becomes the image's source.
    // In pieces, a block at a time: the same page, the end whole in the last
    // piece, and a long report's page in more pieces than one, none of them
    // much over the size a piece is let grow to.
    void pageInPieces_data()
    {
        QTest::addColumn<int>("madeBlocks");
        QTest::newRow("the fixture") << 0;
        QTest::newRow("thousands of blocks made when asked for") << 6000;
    }
    void pageInPieces()
    {
        QFETCH(int, madeBlocks);
        Report report = fixture();
        // Made blocks come on top of the five the fixture holds. The maker is asked by index and
        // must answer alike each time, since the report is written twice and the two results are
        // compared.
        if (madeBlocks > 0)
            report.made = BlockMaker{madeBlocks, [](int i) {
                                         return table(qPrintable(QStringLiteral("INV-%1 <&>").arg(i)),
                                                      {"SKU", "Amount"}, {row({"RICE-5", "GHS 100"})});
                                     }};
        QList<QByteArray> pieces;
        // Each piece is copied on arrival, because a view does not own its bytes and they may be
        // gone after the callback returns.
        writeReportPage(report, head(kPng),
                        [&](QByteArrayView piece) { pieces.append(piece.toByteArray()); });
        QCOMPARE(pieces.join(), reportPage(report, head(kPng)).toUtf8());
        QVERIFY(pieces.last().contains("</body></html>"));
        // Demands at least three pieces with made blocks and at most two for the fixture alone, so
        // it fails both when a long page is gathered whole and when a short one is cut up.
        QCOMPARE(pieces.size() > 2, madeBlocks > 0);
        for (const QByteArray &piece : std::as_const(pieces))
            QVERIFY2(piece.size() < 2 * 1024 * 1024, qPrintable(QString::number(piece.size())));
    }

    // An empty source means that no img tag may appear at all. Bare base64 is expected to gain the
    // PNG data address prefix, while the HTML data address is refused for its type.
    void logoSource_data()
    {
        QTest::addColumn<QString>("logo"); // null: none stored
        QTest::addColumn<QString>("source");
        QTest::newRow("data address")
            << QString("data:image/png;base64," + kPng) << "<img src=\"data:image/png;base64," + kPng + "\"";
        QTest::newRow("bare base64") << kPng << "<img src=\"data:image/png;base64," + kPng + "\"";
        QTest::newRow("hostile") << kHostileLogo << QString();
        QTest::newRow("not an image") << QString("data:text/html;base64,PGI+") << QString();
        QTest::newRow("none") << QString() << QString();
    }
    void logoSource()
    {
        QFETCH(QString, logo);
        QFETCH(QString, source);
        const QString page = reportPage(fixture(), head(stored(logo)));
        QCOMPARE(page.count(QStringLiteral("<img")), source.isEmpty() ? 0 : 1);
        if (!source.isEmpty())
            QVERIFY(page.contains(source));
    }

    // No address, city, phone or e-mail: an empty details element.
    void bareLetterhead()
    {
        // The shop name is not set here, so "My Shop" comes from the defaults. An invalid date and
        // an empty period label must not stop the page from being built.
        BusinessSettings s;
        s.phone = QString();
        const QString page = reportPage(fixture(), {letterheadOf(s), QString(), QDateTime()});
        QVERIFY(
            page.contains(QStringLiteral("<div class=\"shop\">My Shop</div><div class=\"details\"></div>")));
        QVERIFY(!page.contains(QStringLiteral("Tel:")));
    }

    // The printed page as a reader sees it: markup characters as text, the
    // service's total once and last, the totals of the block's own.
    void printedByChromium()
    {
        // The strings are what a reader sees after the browser has decoded the markup, so they
        // hold plain angle brackets and ampersands. "TOTAL GHS 300 Returns" also shows that no
        // counted total row follows the service's own.
        const QString text = printed(reportPage(fixture(), head(kHostileLogo)));
        for (const char *want :
             {"Ama & Sons <Ltd>", "12 Ring Road \u2022 Accra \u2022 Tel: 024 000 0000 \u2022 ama@example.com",
              "Sales <Summary> & Co", "Summary & <key>", "Revenue <gross> GHS 1,200", "Products & <services>",
              "Tea & <milk> 2 GHS 10.00", "Total \u00b7 2 rows 5 GHS 15.50",
              "INV-2 GHS 200 TOTAL GHS 300 Returns", "Date Product Qty No data.", "Nothing here No data.",
              "Generated 2026-03-14 17:05"})
            QVERIFY2(text.contains(QString::fromUtf8(want)),
                     qPrintable(QString::fromUtf8(want) + u" in " + text));
        QVERIFY2(!text.contains(QLatin1String("alert")), qPrintable(text));
        // INV-1 and INV-2 add up to 300 too, so a total worked out beside the service's own would
        // print the amount a second time.
        QCOMPARE(text.count(QStringLiteral("GHS 300")), 1);
    }

    void sentText_data()
    {
        QTest::addColumn<ReportBlock>("block");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("summary") << kSummary
                                 << QStringList{"*Summary & <key>*", "Orders  \u2014  12",
                                                "Revenue <gross>  \u2014  GHS 1,200"};
        QTest::newRow("table with totals")
            << kTotalled
            << QStringList{"*Products & <services>*", "Tea & <milk>  \u2014  2  \u2014  GHS 10.00",
                           "Bread  \u2014  3  \u2014  GHS 5.50",
                           "Total \u00b7 2 rows  \u2014  5  \u2014  GHS 15.50"};
        QTest::newRow("service's own total")
            << kServiceTotal
            << QStringList{"*Invoices*", "INV-1  \u2014  GHS 100", "INV-2  \u2014  GHS 200",
                           "TOTAL  \u2014  GHS 300"};
        QTest::newRow("empty table") << kEmptyTable << QStringList{"*Returns*"};
        QTest::newRow("empty summary") << kEmptySummary << QStringList{"*Nothing here*"};
        // Only the totals that hold something are written.
        QTest::newRow("text columns only")
            << table("Staff", {"Name", "Role"}, {row({"Ama", "Cashier"})})
            << QStringList{"*Staff*", "Ama  \u2014  Cashier", "Total \u00b7 1 row"};
    }
    void sentText()
    {
        QFETCH(ReportBlock, block);
        QFETCH(QStringList, lines);
        const QString text = reportText({QStringLiteral("Daily <sales>"), {block}},
                                        QStringLiteral("Ama & Sons"), QStringLiteral("Today"));
        // The shop and title, the period and a blank line come before the block. The two empty
        // strings at the end mean that the text closes with two line feeds after the last line.
        const QStringList want =
            QStringList{"Ama & Sons \u2014 Daily <sales>", "Today", ""} + lines + QStringList{"", ""};
        QCOMPARE(text.split(u'\n'), want);
    }

    // The city is set in the test itself and appears in each row. A blank part drops out whole, so
    // an empty phone leaves no bare "Tel:" behind, and the order stays address, city, phone,
    // e-mail.
    void letterheadDetails_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("details");
        QTest::newRow("all") << "12 Ring Road"
                             << "024"
                             << "a@b.c" << QStringList{"12 Ring Road", "Accra", "Tel: 024", "a@b.c"};
        QTest::newRow("no phone") << "12 Ring Road"
                                  << ""
                                  << "a@b.c" << QStringList{"12 Ring Road", "Accra", "a@b.c"};
        QTest::newRow("phone only") << ""
                                    << "024"
                                    << "" << QStringList{"Accra", "Tel: 024"};
    }
    void letterheadDetails()
    {
        QFETCH(QString, address);
        QFETCH(QString, phone);
        QFETCH(QString, email);
        QFETCH(QStringList, details);
        BusinessSettings s;
        s.addressLine = address;
        s.city = QStringLiteral("Accra");
        s.phone = phone;
        s.email = email;
        QCOMPARE(letterheadOf(s).details, details);
    }

    void logoBytesRead_data()
    {
        QTest::addColumn<QString>("logo"); // null: none stored
        QTest::addColumn<bool>("decoded");
        QTest::newRow("data address") << QString("data:image/png;base64," + kPng) << true;
        QTest::newRow("bare") << kPng << true;
        // The quotes and brackets after the prefix are not base64, and the logo is refused as a
        // whole instead of being decoded in part.
        QTest::newRow("not base64") << kHostileLogo << false;
        QTest::newRow("none") << QString() << false;
    }
    void logoBytesRead()
    {
        QFETCH(QString, logo);
        QFETCH(bool, decoded);
        const std::optional<QByteArray> bytes = logoBytes(stored(logo));
        QCOMPARE(bytes.has_value(), decoded);
        if (decoded)
            QVERIFY(bytes->startsWith("\x89PNG"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestReportOutput>(argc, argv);
}
#include "tst_report_output.moc"
