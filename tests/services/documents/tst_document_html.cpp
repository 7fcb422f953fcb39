// The A4 document page: one golden file per template, and the pieces each
// template picks (headers, details, the short title, dates, escaping).
#include "document_fixtures.h"
#include "services/documents/document_html.h"
#include "services/documents/document_printing.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

using namespace tandivo;
using documents::renderDocumentHtml;

namespace {

// The loops below and the golden file test run over these names, so a template added here also
// needs a golden file of the same name, and it must pass the checks on empty tables, escaping and
// logos.
const QStringList kTemplates{"classic", "modern", "minimal", "professional", "notebook", "statement"};

// A golden file that cannot be opened comes back as a sentence naming its path, so the comparison
// fails with the path in its output instead of an empty text. DOCUMENT_GOLDEN_DIR has to be a
// string literal, because it is joined to the slash at compile time.
QByteArray golden(const QString &name)
{
    // The template name is the file name: "modern" reads modern.html in the golden folder.
    QFile f(QStringLiteral(DOCUMENT_GOLDEN_DIR "/") + name + QStringLiteral(".html"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(missing golden file ") + f.fileName().toUtf8() + ")";
    return f.readAll();
}

// Keeps what was rendered beside the build when it differs, to diff by hand.
void keepActual(const QString &name, const QByteArray &html)
{
    // The temp folder stands in only when TANDIVO_BUILD_DIR is not set at all; a variable set to
    // nothing counts as set.
    const QString dir =
        qEnvironmentVariable("TANDIVO_BUILD_DIR", QDir::tempPath()) + "/document-golden-actual";
    QDir().mkpath(dir);
    QFile f(dir + "/" + name + ".html");
    // A file that cannot be written is passed over quietly, since the caller's comparison fails
    // anyway and carries the real message.
    if (f.open(QIODevice::WriteOnly))
        f.write(html);
}

// Builds new settings and a new invoice for each call, then lets the change edit them just before
// rendering. Edits made for one page therefore never reach the next, even inside a loop over the
// templates.
QString render(const QString &docTemplate,
               const std::function<void(BusinessSettings &, DocData &)> &change = {})
{
    BusinessSettings s = test::docSettings(docTemplate);
    DocData d = test::invoice();
    // With no change given the std::function is empty, and calling it would throw.
    if (change)
        change(s, d);
    return renderDocumentHtml(s, d);
}

// The markup between <body> and </body>, without the style sheet.
QString body(const QString &html)
{
    // The 6 is the length of the opening tag. With "ab" as the body and the tag at 0, the closing
    // tag is at 8, so 8 - 0 - 6 = 2 characters are taken from position 6. The result goes into
    // failure messages, where the style sheet would bury the part that matters.
    const qsizetype start = html.indexOf(QLatin1String("<body>"));
    return html.mid(start + 6, html.lastIndexOf(QLatin1String("</body>")) - start - 6);
}

} // namespace

// Each test renders its own pages and compares the markup as text, so a changed class name,
// attribute order or space between tags counts as a failure. The slots ending in _data fill a
// table, and Qt Test runs the slot of the same name once per row.
class TestDocumentHtml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The row is named after its template, so one template can be run alone by naming its row.
    void matchesGoldenFile_data()
    {
        QTest::addColumn<QString>("docTemplate");
        for (const QString &t : kTemplates)
            QTest::newRow(qPrintable(t)) << t;
    }
    void matchesGoldenFile()
    {
        // Bytes are compared, not decoded text, and the golden file is read without text mode, so
        // encoding and line endings have to match as well.
        QFETCH(QString, docTemplate);
        const QByteArray html = render(docTemplate).toUtf8();
        const QByteArray expected = golden(docTemplate);
        // This has to come before QCOMPARE, which leaves the function on a mismatch.
        if (html != expected)
            keepActual(docTemplate, html);
        QCOMPARE(html, expected);
    }

    // A template name has to match exactly. A different case or a leading space is enough to fall
    // back to classic, so " statement" does not give the statement page.
    void otherTemplateNamesAreClassic_data()
    {
        QTest::addColumn<QString>("docTemplate");
        QTest::newRow("capital letter") << "Modern";
        QTest::newRow("empty") << "";
        QTest::newRow("unknown") << "fancy";
        QTest::newRow("padded") << " statement";
    }
    void otherTemplateNamesAreClassic()
    {
        // The whole page is compared with the classic one, so the unknown name may not show up in
        // the markup either.
        QFETCH(QString, docTemplate);
        QCOMPARE(render(docTemplate), render("classic"));
    }

    // The word is taken after the outer spaces are dropped: "  Layby  " gives LAYBY, not an empty
    // last word. A title of one word is used whole.
    void shortTitleIsTheLastWordInCapitals_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("invoice") << "Customer Invoice"
                                 << "INVOICE";
        QTest::newRow("goods receipt") << "Goods Receipt"
                                       << "RECEIPT";
        QTest::newRow("one word") << "Quotation"
                                  << "QUOTATION";
        QTest::newRow("padded") << "  Layby  "
                                << "LAYBY";
        // Upper-cased before escaping: "&lt;" must not become "&LT;".
        QTest::newRow("markup") << "Pro <forma>"
                                << "&lt;FORMA&gt;";
    }
    // The short title stands in two places on the statement, as the heading and as the label over
    // the number. "Goods Receipt" gives the heading RECEIPT and the label "RECEIPT #" over
    // INV-0042.
    void shortTitleIsTheLastWordInCapitals()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        const QString html = render("statement", [&](BusinessSettings &, DocData &d) { d.title = title; });
        // The search begins at the body tag, which pins the heading as the first thing on the
        // page.
        QVERIFY2(html.contains("<body><div class=\"st-title\">" + shown + "</div>"), qPrintable(body(html)));
        QVERIFY2(html.contains("<div class=\"st-right\"><div class=\"st-k\">" + shown +
                               " #</div><div class=\"st-v\">INV-0042</div>"),
                 qPrintable(body(html)));
    }

    // Classic and modern put the details on one line with bullets between them and "Tel:" before
    // the phone; professional, notebook and statement stack them with line breaks and give the
    // bare number. The sparse rows show that a missing detail takes its separator with it.
    void detailsJoinedInlineOrStacked_data()
    {
        QTest::addColumn<QString>("docTemplate");
        QTest::addColumn<bool>("sparse"); // only the city and the phone
        QTest::addColumn<QString>("details");
        // The bullet is expected as the character itself, but the spaces around it as entities,
        // which keep them from folding or breaking the line there.
        const QString dot = QString::fromUtf8(" &nbsp;\u2022&nbsp; ");
        QTest::newRow("classic, all")
            << "classic" << false
            << "<div class=\"details\">12 Ring Road" + dot + "Accra" + dot + "Tel: 0302 123 456" + dot +
                   "sales@kwamemart.com" + dot + "kwamemart.com</div>";
        QTest::newRow("modern, sparse")
            << "modern" << true << "<div class=\"details\">Accra" + dot + "Tel: 0302 123 456</div>";
        QTest::newRow("professional, all")
            << "professional" << false
            << "<div class=\"pro-details\">12 Ring Road<br>Accra<br>0302 123 456<br>sales@kwamemart.com<br>"
               "kwamemart.com</div>";
        QTest::newRow("notebook, sparse")
            << "notebook" << true << "<div class=\"details\">Accra<br>0302 123 456</div>";
        QTest::newRow("statement, sparse")
            << "statement" << true << "<div class=\"st-sub\">Accra<br>0302 123 456</div>";
    }
    void detailsJoinedInlineOrStacked()
    {
        QFETCH(QString, docTemplate);
        QFETCH(bool, sparse);
        QFETCH(QString, details);
        const QString html = render(docTemplate, [&](BusinessSettings &s, DocData &) {
            // With these three emptied the city and the phone remain, so a separator left at
            // either end or doubled between them breaks the match.
            if (sparse)
                s.addressLine = s.email = s.website = QString();
        });
        QVERIFY2(html.contains(details), qPrintable(body(html)));
    }

    // With nothing to show, the blocks are still written, because the markup around them counts on
    // their place.
    void noDetailsLeaveTheirBlocksEmpty()
    {
        // The logo is removed too; otherwise the first block of the professional header would hold
        // an image.
        const auto bare = [](BusinessSettings &s, DocData &) {
            s.addressLine = s.city = s.phone = s.email = s.website = QString();
            s.logoData.reset();
        };
        // The match runs on to the start of the next block, so a stray separator or line break
        // after the details would be noticed.
        QVERIFY(render("classic", bare).contains("<div class=\"details\"></div></div><div class=\"doc\">"));
        // The professional header keeps the logo's block, empty.
        QVERIFY(render("professional", bare)
                    .contains("<div class=\"prohead\"><div></div><div class=\"pro-right\">"));
        QVERIFY(render("professional", bare).contains("<div class=\"pro-details\"></div>"));
    }

    // The colspan follows the number of columns given: six headings give 6, the four of a goods
    // receipt give 4. A fixed number would leave the row short of the table's edge or run past it.
    void noRowsShowOneGreyRowAcrossTheTable_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("cell");
        QTest::newRow("six columns")
            << test::invoiceColumns()
            << "<tbody><tr><td colspan=\"6\" style=\"color:#888\">No items.</td></tr></tbody>";
        QTest::newRow("goods receipt")
            << QStringList{"Product", "Qty", "Unit cost", "Amount"}
            << "<tbody><tr><td colspan=\"4\" style=\"color:#888\">No items.</td></tr></tbody>";
    }
    // The row is looked for in each template, as they all share the same markup for an empty
    // table.
    void noRowsShowOneGreyRowAcrossTheTable()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, cell);
        for (const QString &t : kTemplates) {
            const QString html = render(t, [&](BusinessSettings &, DocData &d) {
                d.columns = columns;
                d.rows.clear();
            });
            QVERIFY2(html.contains(cell), qPrintable(t));
        }
    }

    // The heading and the cells of a column must carry the same class, or the numbers would not
    // line up under their titles. The first column has an empty class, the other five "r". The row
    // checked has 2 at 1,250.00, which makes 2,500.00.
    void headingsAndCellsAreClassedByColumn()
    {
        const QString html = render("classic");
        QVERIFY(html.contains("<thead><tr><th class=\"\">Product</th><th class=\"r\">Qty</th><th "
                              "class=\"r\">Price</th><th class=\"r\">Disc.%</th><th class=\"r\">Tax</th><th "
                              "class=\"r\">Amount</th></tr></thead>"));
        QVERIFY(html.contains("<tr><td class=\"\">Cement bag 2</td><td class=\"r\">2</td><td "
                              "class=\"r\">1,250.00</td><td class=\"r\">0</td><td class=\"r\">15%</td><td "
                              "class=\"r\">2,500.00</td></tr>"));
    }

    void datesFollowTheTemplate()
    {
        // A default-made QLocale takes the default of that moment, so this copy has to be made
        // before the default is changed.
        const QLocale before;
        // Egyptian Arabic writes its own digits, so a date formatted through the default locale
        // would not match the plain digits expected below.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const QString statement = render("statement");
        const QString classic = render("classic");
        // Put back before the checks: a failing QVERIFY leaves the function at once and would hand
        // the Arabic locale on to the tests that follow.
        QLocale::setDefault(before);
        // The same day, 9 March 2024, is written day first on the statement and year first on the
        // classic page. Each page is also checked for the other form, so it may not appear there a
        // second time in the wrong style.
        QVERIFY(statement.contains("<div class=\"st-k\" style=\"margin-top:18px\">DATE</div>"
                                   "<div class=\"st-v\">09/03/2024</div>"));
        QVERIFY(!statement.contains("2024-03-09"));
        QVERIFY(classic.contains("<span class=\"k\">Date</span><span>2024-03-09</span>"));
        QVERIFY(!classic.contains("09/03/2024"));
    }

    // The pairs of the document's meta list become rows of label and value. Professional puts a
    // row with the document number ahead of them.
    void metaRowsAndTheNumberRow()
    {
        const QString kvStart = "<div class=\"kv\"><div class=\"row\"><span class=\"k\">";
        QVERIFY(render("classic").contains(kvStart + "Date</span>"));
        // The match spans both rows, which fixes their order: Number first, then Date.
        QVERIFY(render("professional")
                    .contains(kvStart + "Number</span><span>INV-0042</span></div>"
                                        "<div class=\"row\"><span class=\"k\">Date</span>"));
        QVERIFY(render("classic").contains(
            "<span class=\"k\">Salesperson</span><span>Kofi &lt;Mensah&gt;</span>"));
        // Comparing two bools checks both directions: the row must be there for professional and
        // absent from the other five.
        for (const QString &t : kTemplates)
            QCOMPARE(render(t).contains("<span class=\"k\">Number</span>"), t == "professional");
        // The statement shows the meta pairs in its own column instead.
        const QString statement = render("statement", [](BusinessSettings &, DocData &d) {
            // The label has letters next to markup characters, to show that capitals are made
            // before escaping here as well, while the value keeps its case.
            d.meta = {{"Ref & <no>", "A&B"}};
        });
        QVERIFY(!statement.contains("class=\"meta\""));
        QVERIFY(statement.contains(
            "<div class=\"st-m\">REF &amp; &lt;NO&gt;</div><div class=\"st-v\">A&amp;B</div>"));
    }

    // The first line is the name and the rest go below it, joined by line breaks. With no lines a
    // dash takes the name's place, and the block for the rest is written even when it is empty.
    void statementPartyColumn_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("column");
        QTest::newRow("none") << QStringList{}
                              << "<div class=\"st-k\">Bill To</div><div class=\"st-v\">\u2014</div><div "
                                 "class=\"st-sub\"></div>";
        QTest::newRow("name only") << QStringList{"Walk-in"}
                                   << "<div class=\"st-k\">Bill To</div><div "
                                      "class=\"st-v\">Walk-in</div><div class=\"st-sub\"></div>";
        QTest::newRow("name and details")
            << QStringList{"Ama & Co", "Osu <East>", "024"}
            << "<div class=\"st-v\">Ama &amp; Co</div><div class=\"st-sub\">Osu &lt;East&gt;<br>024</div>";
    }
    // The lines replace those of the fixture, so the column depends on the row's data alone.
    void statementPartyColumn()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, column);
        const QString html =
            render("statement", [&](BusinessSettings &, DocData &d) { d.partyLines = lines; });
        QVERIFY2(html.contains(column), qPrintable(body(html)));
    }

    // The %1 marks where the image goes in the markup expected around it.
    void logoOnlyWhereTheTemplateShowsOne_data()
    {
        QTest::addColumn<QString>("docTemplate");
        QTest::addColumn<QString>("around"); // what holds the image; empty: no image
        QTest::newRow("classic") << "classic"
                                 << "<div class=\"head\"><div>%1</div><div style=\"flex:1\">";
        QTest::newRow("modern") << "modern"
                                << "<div class=\"band-left\"><div class=\"logo-chip\">%1</div>";
        QTest::newRow("professional") << "professional"
                                      << "<div class=\"prohead\"><div>%1</div>";
        QTest::newRow("notebook") << "notebook"
                                  << "<div class=\"note-biz\"><div style=\"margin-bottom:6px\">%1</div>";
        QTest::newRow("minimal") << "minimal"
                                 << "";
        QTest::newRow("statement") << "statement"
                                   << "";
    }
    void logoOnlyWhereTheTemplateShowsOne()
    {
        QFETCH(QString, docTemplate);
        QFETCH(QString, around);
        const QString html = render(docTemplate);
        // The settings used are those that give the other templates their image, so its absence
        // here is the template's own choice.
        if (around.isEmpty()) {
            QVERIFY(!html.contains("<img"));
            return;
        }
        // The slash in the image type is expected as an entity, because the address is escaped
        // before it goes into the attribute.
        const QString img =
            "<img "
            "src=\"data:image&#47;png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
            "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==\" "
            "style=\"max-height:64px;max-width:160px;object-fit:contain\">";
        // The first check fixes where the image stands, the count after it that the page does not
        // show it a second time.
        QVERIFY2(html.contains(around.arg(img)), qPrintable(body(html)));
        QCOMPARE(html.count("<img"), 1);
    }

    // None of these values is an embedded image in the expected form, and each has to leave the
    // page without an image rather than with a broken one.
    void logoThatIsNoImageIsLeftOut_data()
    {
        QTest::addColumn<QString>("logoData");
        QTest::newRow("script address") << "javascript:alert(1)";
        QTest::newRow("html data address") << "data:text/html;base64,PHNjcmlwdD4=";
        // This one starts as a proper image address; it is the quote further on that would end the
        // attribute and begin a new one.
        QTest::newRow("attribute break-out") << "data:image/png;base64,AAAA\" onerror=\"alert(1)";
        QTest::newRow("web address") << "https://example.com/logo.png";
    }
    void logoThatIsNoImageIsLeftOut()
    {
        QFETCH(QString, logoData);
        for (const QString &t : kTemplates) {
            const QString html = render(t, [&](BusinessSettings &s, DocData &) { s.logoData = logoData; });
            // The last two searches look for pieces of the value itself, which may not turn up
            // elsewhere in the markup even when no image is written.
            QVERIFY2(!html.contains("<img") && !html.contains("onerror") && !html.contains("javascript"),
                     qPrintable(t));
        }
    }

    // The same marked text goes into the shop's details and into the document's texts, so one
    // search over the page covers all those fields at once.
    void everyDataTextIsEscaped()
    {
        // Escaped, the ampersand is followed by "amp;", so "&x" can be found only where a text
        // went in raw.
        const QString mark = "<i>&x</i>";
        const QString shown = "&lt;i&gt;&amp;x&lt;/i&gt;";
        for (const QString &t : kTemplates) {
            const QString html = render(t, [&](BusinessSettings &s, DocData &d) {
                s.shopName = s.addressLine = s.city = s.phone = s.email = s.website = mark;
                d.title = d.number = d.partyLabel = mark;
                d.partyLines = {mark, mark};
                d.meta = {{mark, mark}};
                d.columns = {mark, mark};
                d.rows = {{mark, mark}};
                d.totals = {DocTotal(mark, mark, true), DocTotal(mark, mark, false)};
                d.footer = mark;
            });
            QVERIFY2(!html.contains("<i>") && !html.contains("&x"), qPrintable(t));
            // The exact escaped form is looked for as well, because a text dropped altogether or
            // escaped twice would pass the check above.
            QVERIFY2(html.contains("<title>" + shown + "</title>"), qPrintable(t));
            QVERIFY2(html.contains("<div class=\"foot\">" + shown + "</div>"), qPrintable(t));
            QVERIFY2(html.contains("<div class=\"row g\"><span>" + shown + "</span><span>" + shown +
                                   "</span></div>"),
                     qPrintable(t));
            // Quotes are text too, not markup: they are left as they are.
            const QString quoted = render(t, [](BusinessSettings &, DocData &d) {
                // The row has two cells under the fixture's six headings; the check looks at the
                // first cell alone.
                d.rows = {{"12\" pipe", "1"}};
            });
            QVERIFY2(quoted.contains("<td class=\"\">12\" pipe</td>"), qPrintable(t));
        }
    }

    // A footer that was never set and one set to an empty text are treated alike: the block is
    // left out, not written empty.
    void footerOnlyWhenGiven()
    {
        QVERIFY(!render("classic", [](BusinessSettings &, DocData &d) {
                     d.footer.reset();
                 }).contains("class=\"foot\""));
        QVERIFY(!render("classic", [](BusinessSettings &, DocData &d) {
                     d.footer = "";
                 }).contains("class=\"foot\""));
        // The ending is matched, which also fixes the footer as the last block of the page.
        QVERIFY(render("classic").endsWith(
            "<div class=\"foot\">Thank you &amp; come again!</div></body></html>"));
    }

    // The tag is searched for in small letters only. Where it is not found the script goes to the
    // very end, so an empty page becomes the script alone.
    void printScriptGoesBeforeTheFirstClosingBody_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("printed"); // %1: the script
        QTest::newRow("one") << "<html><body>x</body></html>"
                             << "<html><body>x%1</body></html>";
        QTest::newRow("two") << "<body>a</body><body>b</body>"
                             << "<body>a%1</body><body>b</body>";
        QTest::newRow("none") << "<p>bare</p>"
                              << "<p>bare</p>%1";
        QTest::newRow("capitals are not the tag") << "<BODY>x</BODY>"
                                                  << "<BODY>x</BODY>%1";
        QTest::newRow("empty") << ""
                               << "%1";
    }
    void printScriptGoesBeforeTheFirstClosingBody()
    {
        QFETCH(QString, page);
        QFETCH(QString, printed);
        // The script prints 200 ms after the page has loaded and closes the window 300 ms after
        // printing ends. The text has to match to the letter.
        const QString script =
            "<script>window.onload=function(){window.focus();setTimeout(function(){window.print();},200);};"
            "window.onafterprint=function(){setTimeout(function(){window.close();},300);};</script>";
        QCOMPARE(documents::withPrintScript(page), printed.arg(script));
    }
};

// Rendering gives text and needs no screen, so the test runs without a GUI application. The moc
// file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestDocumentHtml)
#include "tst_document_html.moc"
