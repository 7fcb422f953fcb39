// Printing pages through the browser: the page file in the private print
// folder, and how a real browser lays an A4 document out on paper.
#include "device_rig.h"
#include "document_fixtures.h"
#include "run_tool.h"
#include "services/documents/document_html.h"
#include "services/documents/document_printing.h"
#include "services/documents/receipt_printing.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using tandivo::test::runTool;
using namespace tandivo::documents;
using tandivo::test::wait;

namespace {

// What the browser prints, as headless Chromium saves it to PDF.
struct Printed
{
    // Has to stay the first member: the early returns below fill the struct from a single text in
    // braces, which lands here.
    QString error; // empty when printed
    int pages = 0;
    QSizeF pageSize; // points
    QString text;    // pdftotext -layout
    QString bbox;    // pdftotext -bbox-layout (positions of the words)
};

// Saves the page to a file, lets the browser print it to PDF and reads that back with the poppler
// tools. Whatever goes wrong up to reading the page count and size comes back in the error, so
// callers check that first.
Printed printWithChromium(const QString &html)
{
    Printed out;
    // Holds the page, the PDF and the browser's profile, and is deleted on return, so everything
    // needed from the PDF has to be read before then.
    QTemporaryDir dir;
    const QString page = dir.filePath("doc.html");
    const QString pdf = dir.filePath("doc.pdf");
    {
        // The block closes the file, and so writes it out in full, before the browser reads it.
        QFile f(page);
        if (!f.open(QIODevice::WriteOnly))
            return {QStringLiteral("cannot write the page")};
        f.write(html.toUtf8());
    }
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty())
        return {QStringLiteral("chromium is not installed (scripts/install-deps installs it)")};
    QProcess browser;
    // A profile inside the temporary folder keeps the run apart from a browser the user has open.
    // The browser's own header and footer are switched off because their words would count in the
    // text and in the page edges measured below.
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                             "--disable-component-update", "--disable-sync", "--no-first-run",
                             "--user-data-dir=" + dir.filePath("profile"), "--no-pdf-header-footer",
                             "--print-to-pdf=" + pdf, QUrl::fromLocalFile(page).toString()});
    // Waits up to two minutes. The exit code is not looked at; what counts is whether the PDF is
    // there.
    if (!browser.waitForFinished(120000) || !QFile::exists(pdf))
        return {QString::fromLocal8Bit(browser.readAllStandardError())};
    // When the tool fails, runTool gives a text in brackets. It matches neither pattern below, so
    // it is returned as the error.
    const QString info = runTool("pdfinfo", {pdf});
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)\\n").match(info);
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    if (!pages.hasMatch() || !size.hasMatch())
        return {info};
    out.pages = pages.captured(1).toInt();
    out.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    // The dash sends the text to standard output, where runTool picks it up. A failure here does
    // not set the error: its text ends up in this field and shows in the message of the check that
    // misses its words.
    out.text = runTool("pdftotext", {"-layout", pdf, "-"});
    out.bbox = runTool("pdftotext", {"-bbox-layout", pdf, "-"});
    return out;
}

// The printed lines with their spaces folded, empty ones left out.
QStringList foldedLines(const QString &text)
{
    // The layout mode pads columns with spaces, so "Total     GHS 8,625.00" becomes "Total GHS
    // 8,625.00" and can be compared whole. A form feed counts as a space too and disappears.
    QStringList lines;
    for (const QString &l : text.split('\n')) {
        const QString s = l.simplified();
        if (!s.isEmpty())
            lines << s;
    }
    return lines;
}

// The top of the highest word and the bottom of the lowest on each page, in points.
QList<std::pair<double, double>> extentOfEachPage(const QString &bbox)
{
    // Works on the markup as text: it is cut at each page tag, and the first piece, the head
    // before page one, is skipped. A failure text from the tool has no such tag and gives an empty
    // list, which the caller's page count check catches.
    QList<std::pair<double, double>> out;
    const QStringList pages = bbox.split("<page ", Qt::SkipEmptyParts);
    const QRegularExpression word(
        "<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\"");
    for (qsizetype i = 1; i < pages.size(); ++i) {
        // Both start beyond reach, so the first word replaces them. The positions count down from
        // the top of the page, so the smallest is the highest word. A page without words keeps 1e9
        // and 0.
        double top = 1e9;
        double bottom = 0;
        for (auto it = word.globalMatch(pages[i]); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            top = std::min(top, m.captured(1).toDouble());
            bottom = std::max(bottom, m.captured(2).toDouble());
        }
        out.push_back({top, bottom});
    }
    return out;
}

// A file that cannot be read gives an empty text, which then fails the comparison with the
// expected page.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Lists the document pages alone, so other files in the folder do not change the counts.
QStringList pagesIn(const QString &dir)
{
    return QDir(dir).entryList({"pos_doc_*.html"}, QDir::Files, QDir::Name);
}

} // namespace

// Each test gets its own home folder and device rig, so the print folder holds no pages from
// another test and the launcher's list of opened pages starts empty. The counts below rely on
// that.
class TestDocumentPrinting : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<test::DeviceRig> m_rig;

    // Gives the path without making the folder, so a test that puts files there before printing
    // has to make it first.
    QString printDir() const { return m_home->file("print"); }

private Q_SLOTS:
    // Qt Test calls this before each test and each data row, and cleanup() after it, also when the
    // test failed.
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        m_rig = std::make_unique<test::DeviceRig>();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), so the rig never outlives the home folder.
        m_rig.reset();
        m_home.reset();
    }

    void pageIsWrittenPrivatelyAndOpenedInTheBrowser()
    {
        // The file name carries the time in milliseconds; taking the clock on both sides of the
        // call gives the range it has to fall in.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        wait(printHtmlDocument(m_rig->devices, "<html><body>Caf\u00e9 &amp; co</body></html>"));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();

        const QStringList pages = pagesIn(printDir());
        QCOMPARE(pages.size(), 1);
        // A name of another shape captures nothing and becomes 0, which the range check then
        // refuses.
        const qint64 ms =
            QRegularExpression("^pos_doc_(\\d+)\\.html$").match(pages[0]).captured(1).toLongLong();
        QVERIFY2(ms >= before && ms <= after, qPrintable(pages[0]));
        const QString path = QDir(printDir()).filePath(pages[0]);
        // Only its owner reads the page, and only the owner enters the folder.
        QCOMPARE(QFileInfo(path).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        // The mask keeps the bits of the owner, the group and the others, and drops those Qt
        // reports for the current user, which would repeat the owner's. The folder needs the
        // execute bit as well, or its owner could not enter it.
        QCOMPARE(QFileInfo(printDir()).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The accented letter shows that the page is written as UTF-8, since readFile() decodes it
        // that way.
        QCOMPARE(readFile(path), withPrintScript("<html><body>Caf\u00e9 &amp; co</body></html>"));

        QCOMPARE(m_rig->launcher.opened.size(), 1);
        QCOMPARE(m_rig->launcher.opened[0].url, QUrl::fromLocalFile(path));
        QCOMPARE(m_rig->launcher.opened[0].mode, platform::UrlLauncher::Mode::Default);
    }

    // A page in pieces reaches the file as one, the print script before the
    // "</body>" of its last piece; a writer that fails leaves no page and
    // opens nothing.
    void pageInPieces()
    {
        // The pieces are UTF-8 bytes, not text, so they are joined first and decoded once for the
        // comparison.
        const QList<QByteArray> pieces{"<html><body><p>Caf\xc3\xa9</p>", "<p>two</p>",
                                       "<p>end</p></body></html>"};
        wait(printHtmlPieces(m_rig->devices, [&](const std::function<void(QByteArrayView)> &piece) {
            for (const QByteArray &p : pieces)
                piece(p);
        }));
        QCOMPARE(m_rig->launcher.opened.size(), 1);
        const QString path = m_rig->launcher.opened[0].url.toLocalFile();
        QCOMPARE(readFile(path), withPrintScript(QString::fromUtf8(pieces.join())));
        QCOMPARE(QFileInfo(path).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

        // The writer hands over half a page before it throws, so there is something on disk to
        // take away again.
        try {
            wait(printHtmlPieces(m_rig->devices, [](const std::function<void(QByteArrayView)> &piece) {
                piece("<html><body>half");
                throw PrintError(QStringLiteral("The report could not be built."));
            }));
            QFAIL("no error");
        } catch (const PrintError &e) {
            // The writer's own message has to reach the caller unchanged.
            QCOMPARE(QString::fromUtf8(e.what()), u"The report could not be built."_qs);
        }
        // Both counts are still 1 from the page printed above: the failed one added neither a file
        // nor a browser call.
        QCOMPARE(pagesIn(printDir()).size(), 1);
        QCOMPARE(m_rig->launcher.opened.size(), 1);
    }

    // The names are built from the time in milliseconds, and short pages written one after the
    // other can fall into the same one. Five files must still come out, each with its own text.
    void pagesPrintedTogetherDoNotReplaceEachOther()
    {
        for (int i = 0; i < 5; ++i)
            wait(printHtmlDocument(m_rig->devices, QStringLiteral("<body>page %1</body>").arg(i)));
        const QStringList pages = pagesIn(printDir());
        QCOMPARE(pages.size(), 5);
        QCOMPARE(m_rig->launcher.opened.size(), 5);
        // The launcher keeps the order of the calls, so entry i is page i. The script follows the
        // number directly because the closing body tag came right after it.
        for (int i = 0; i < 5; ++i)
            QVERIFY(readFile(m_rig->launcher.opened[i].url.toLocalFile())
                        .startsWith(QStringLiteral("<body>page %1<script>").arg(i)));
    }

    void pagesOlderThanADayAreRemoved()
    {
        QDir().mkpath(printDir());
        const QDateTime now = QDateTime::currentDateTime();
        // Flushes before setting the time, because a write that reached the file later would set
        // its modification time to now again.
        const auto place = [&](const QString &name, const QDateTime &modified) {
            QFile f(QDir(printDir()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
            f.flush();
            QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
        };
        place("pos_doc_1.html", now.addDays(-3));
        // One hour past the limit and, below, one hour short of it, so a slow run cannot tip
        // either file over. The age is that of the file, not of the number in its name: pos_doc_3
        // stays although 3 would be a time long past.
        place("pos_doc_2.html", now.addSecs(-25 * 3600));
        place("pos_doc_3.html", now.addSecs(-23 * 3600));
        place("pos_receipt.html", now.addDays(-3)); // not a document page: left alone
        place("notes.txt", now.addDays(-3));

        // There is no separate call for the clearing; printing a page sets it off.
        wait(printHtmlDocument(m_rig->devices, "<body>new</body>"));

        const QStringList left = QDir(printDir()).entryList(QDir::Files, QDir::Name);
        // The four are pos_doc_3, the receipt, the notes and the page just printed.
        QCOMPARE(left.size(), 4);
        QVERIFY(!left.contains("pos_doc_1.html"));
        QVERIFY(!left.contains("pos_doc_2.html"));
        QVERIFY(left.contains("pos_doc_3.html"));
        QVERIFY(left.contains("pos_receipt.html"));
        QVERIFY(left.contains("notes.txt"));
    }

    void failuresAreReportedForTheCaller()
    {
        // The page is written first and then the launcher refuses, so the error comes at the last
        // step.
        m_rig->launcher.succeed = false;
        try {
            wait(printHtmlDocument(m_rig->devices, "<body>x</body>"));
            QFAIL("no error");
        } catch (const PrintError &e) {
            // Where the page is, so that it can be opened by hand.
            const QString said = QString::fromUtf8(e.what());
            const QRegularExpression saved(
                QStringLiteral("^No browser opened the page to print\\. It is saved as "
                               "(.+/pos_doc_\\d+\\.html): open it in a browser to print it\\.$"));
            const QRegularExpressionMatch m = saved.match(said);
            QVERIFY2(m.hasMatch(), qPrintable(said));
            // The path is taken out of the message itself, to prove that a user who follows it
            // finds the page in the print folder.
            QVERIFY(QFileInfo(m.captured(1)).absolutePath() == QFileInfo(printDir()).absoluteFilePath());
            // Unlike a page whose writer failed, this one must stay, because the message sends the
            // user to it.
            QFile page(m.captured(1));
            QVERIFY(page.open(QIODevice::ReadOnly));
            QVERIFY(page.readAll().contains("<body>x"));
        }
        // The launcher works again and its list is emptied, so the check at the end speaks for the
        // second failure alone.
        m_rig->launcher.succeed = true;
        m_rig->launcher.opened.clear();

        // The print folder cannot be made: a file stands in its place.
        QDir(printDir()).removeRecursively();
        // The folder from the first half has to go before a file can take its name. Opening it for
        // writing is enough to create it.
        QFile blocker(printDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            wait(printHtmlDocument(m_rig->devices, "<body>x</body>"));
            QFAIL("no error");
        } catch (const PrintError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("directory", Qt::CaseInsensitive), e.what());
        }
        QVERIFY(m_rig->launcher.opened.isEmpty());
    }

    // The screen that asked closed while the page was written: it is removed
    // again and no browser opens; one still there prints as before.
    void ownerGoneWhileWritingPrintsNothing()
    {
        // Large enough that the write is still under way when the owner goes.
        const QString page =
            QStringLiteral("<body>") + QString(4 * 1024 * 1024, u'x') + QStringLiteral("</body>");
        auto *owner = new QObject;
        // The task starts running at the call and gives control back at its first wait, so the
        // owner can be deleted while the page is on its way to disk. Waiting right here would
        // finish the printing first.
        QCoro::Task<> printing = printHtmlDocument(m_rig->devices, page, owner);
        delete owner;
        // Runs the rest of the task, after the owner has gone. A task can be moved but not copied.
        wait(std::move(printing));
        QVERIFY(m_rig->launcher.opened.isEmpty());
        QVERIFY(pagesIn(printDir()).isEmpty());

        // Lives until the end of the test, past the wait, so this print has an owner throughout.
        QObject kept;
        wait(printHtmlDocument(m_rig->devices, "<body>x</body>", &kept));
        QCOMPARE(m_rig->launcher.opened.size(), 1);
        QCOMPARE(pagesIn(printDir()).size(), 1);
    }

    void shortDocumentPrintsOnOneA4Page()
    {
        // Three rows fit on one sheet with room to spare, so a second page would mean that the
        // layout itself overflows.
        const Printed p = printWithChromium(renderDocumentHtml(test::docSettings(), test::invoice(3)));
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        QCOMPARE(p.pages, 1);
        // A4 is 595.28 x 841.89 pt.
        QVERIFY2(qAbs(p.pageSize.width() - 595.28) < 1 && qAbs(p.pageSize.height() - 841.89) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(p.pageSize.width()).arg(p.pageSize.height())));
        const QStringList lines = foldedLines(p.text);
        for (const char *expected :
             {"Kwame & Sons <Mart>", "Customer Invoice", "INV-0042",
              "Nails & <b>Screws</b> 50mm 1 1,250.00 0 15% 1,250.00", "Total GHS 8,625.00",
              "Balance Due GHS 8,000.00", "Thank you & come again!"}) {
            // A text counts when it makes up a whole line once the spaces are folded, as the table
            // row does, or when it stands unbroken in the raw text, as a title beside another
            // column may.
            QVERIFY2(lines.contains(QString::fromUtf8(expected)) ||
                         p.text.contains(QString::fromUtf8(expected)),
                     qPrintable(expected + QStringLiteral(" in:\n") + p.text));
        }
    }

    void longDocumentRunsOverSeveralPagesKeepingItsEdge_data()
    {
        QTest::addColumn<QString>("docTemplate");
        // The names are written out again because the list in the HTML test is private to that
        // file; a new template has to be added in both.
        for (const char *t : {"classic", "modern", "minimal", "professional", "notebook", "statement"})
            QTest::newRow(t) << t;
    }
    void longDocumentRunsOverSeveralPagesKeepingItsEdge()
    {
        QFETCH(QString, docTemplate);
        // 120 rows are enough to need three pages or more, so there is at least one page that is
        // neither first nor last.
        const Printed p =
            printWithChromium(renderDocumentHtml(test::docSettings(docTemplate), test::invoice(120)));
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        QVERIFY2(p.pages >= 3, qPrintable(QString::number(p.pages)));
        // The head of the table repeats on every page (letter spacing may
        // split its words when read back).
        QString packed = p.text;
        // With the white space gone, the six headings join into one word that is counted once per
        // page. Case is ignored, as a template may show them in capitals.
        packed.remove(QRegularExpression("\\s"));
        QCOMPARE(packed.count("PRODUCTQTYPRICEDISC.%TAXAMOUNT", Qt::CaseInsensitive), p.pages);
        // Every page keeps the 8 mm edge (22.7 pt) at its top and bottom, the
        // pages after the first as the first. (The first page's large titles
        // are left out: their glyphs reach above their line.)
        const QList<std::pair<double, double>> extents = extentOfEachPage(p.bbox);
        // Checked first, so that no page is missing from the loop below.
        QCOMPARE(extents.size(), p.pages);
        for (qsizetype i = 0; i < extents.size(); ++i) {
            const auto [top, bottom] = extents[i];
            // The limit of 22.0 is a little under the 22.7 pt of the edge, which leaves room for
            // rounding. At the bottom the same allowance gives 841.9 - 22.0 = 819.9 pt.
            QVERIFY2(i == 0 || top >= 22.0,
                     qPrintable(QStringLiteral("page %1 starts at %2").arg(i + 1).arg(top)));
            QVERIFY2(bottom <= 841.9 - 22.0,
                     qPrintable(QStringLiteral("page %1 ends at %2").arg(i + 1).arg(bottom)));
        }
        // The last of the 120 rows must have been printed, and a name with markup in it must read
        // back as plain text.
        QVERIFY(p.text.contains("Cement bag 120"));
        QVERIFY(p.text.contains("Nails & <b>Screws</b> 50mm"));
        // The totals, read back whole on the last page.
        const QString last = p.text.split('\f', Qt::SkipEmptyParts).constLast();
        // The tool ends each page with a form feed, so the empty piece after the last one is
        // skipped and this is the final page. The amounts are the same as for three rows, so they
        // do not follow the row count.
        QVERIFY2(last.contains("GHS 8,625.00") && last.contains("GHS 8,000.00") &&
                     last.contains("Balance", Qt::CaseInsensitive),
                 qPrintable(last));
    }
};

// The browser runs as a process of its own and without a window, so the test itself needs no GUI
// application.
QTEST_GUILESS_MAIN(TestDocumentPrinting)
#include "tst_document_printing.moc"
