// The printed statements: the page's rows in their order for each statement,
// names that hold markup printed as text, the left-out cost line, blank zero
// cells, and the three pages as headless Chromium prints them (compared
// through pdftotext).
#include "services/accounting/accounting_views.h"
#include "services/accounting/statement_page.h"

#include "core/json.h"

#include "../documents/run_tool.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tandivo;
using namespace tandivo::accounting;

namespace {

// The figures fit together: 1500 - 600 = 900 gross, expenses of -1234.5 + 1 = -1233.5, and 900 +
// 1233.5 = 2133.5 net. The expense with the text code "5000" is the cost already shown above and
// is left out of the list; the one with the number 5000 stays. Some figures are text on purpose.
const char *kProfitLoss = R"({"income":[{"name":"Sales <Retail> & Co","amount":1500}],"incomeTotal":1500,
  "cogs":"600","grossProfit":900,
  "expense":[{"code":"5000","name":"Cost of Goods Sold","amount":600},{"code":"6100","name":"Rent","amount":-1234.5},
             {"code":5000,"name":"Numbered 5000","amount":1}],
  "expenseTotal":"-1233.5","netProfit":2133.5})";
// An empty list of liabilities and a name with an apostrophe are the special cases here.
const char *kBalanceSheet = R"({"assets":[{"name":"Cash","amount":100}],"totalAssets":100,
  "liabilities":[],"totalLiabilities":0,"equity":[{"name":"Owner's Equity","amount":100}],"totalEquity":100,
  "totalLiabilitiesAndEquity":100,"balanced":true})";
// The total of the credits is 0 although a line has 100, which shows that the page prints the
// totals it is sent and doesn't add up the lines. One code is a number and one credit is text.
const char *kTrialBalance = R"({"accounts":[{"code":"1100","name":"Cash","debit":100,"credit":0},
  {"code":3000,"name":"Equity <owner>","debit":0,"credit":"100"}],"totalDebit":100,"totalCredit":0})";

// Picks the reader by view and returns its result as the common Statement type. A view other than
// the first two is read as a trial balance, so a new kind of statement needs its own branch here.
Statement statementOf(View view, const char *answer)
{
    const json::bj::value v = json::parse(std::string_view(answer));
    if (view == View::profitLoss)
        return ProfitLoss::fromJson(v);
    if (view == View::balanceSheet)
        return BalanceSheet::fromJson(v);
    return TrialBalance::fromJson(v);
}

// Builds the page with a fixed range label and a business name that holds "&" and "<", so the
// heading is tested for markup along with the rows.
QString pageOf(View view, const char *answer)
{
    return statementPage(statementOf(view, answer),
                         {viewTitle(view), QStringLiteral("This year (1 Jan 2026 – 5 Mar 2026)"),
                          QStringLiteral("Ama & Sons <Ltd>")});
}

// The table's rows as "class: cell | cell", tags taken away.
QStringList rowsOf(const QString &page)
{
    QStringList out;
    // The second capture is the class, a single letter, and the third is the row's content. A dot
    // doesn't match a line break, so a row is found only if it stands on one line, and a row with
    // other attributes is passed over.
    static const QRegularExpression row(QStringLiteral(R"re(<tr( class="(\w)")?>(.*?)</tr>)re"));
    // Matches td cells with or without attributes. Header cells count as well only because the
    // page writes them as td.
    static const QRegularExpression cell(QStringLiteral(R"re(<td[^>]*>(.*?)</td>)re"));
    for (auto m = row.globalMatch(page); m.hasNext();) {
        const auto r = m.next();
        QStringList cells;
        for (auto c = cell.globalMatch(r.captured(3)); c.hasNext();)
            cells << c.next().captured(1);
        // A row without a class gets "-" in its place, so the expected lists show plain rows as
        // clearly as heads and totals.
        out << (r.captured(2).isEmpty() ? QStringLiteral("-") : r.captured(2)) + u": " +
                   cells.join(QStringLiteral(" | "));
    }
    return out;
}

} // namespace

class TestStatementPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data()
    {
        // The view travels as an int and is cast back in the test, so the enum needs no meta type
        // here.
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("rows");
        // The letters tell the rows apart: h for a head, t for a total, g for the closing line.
        // Names are expected in escaped form because the rows are cut straight from the HTML.
        QTest::newRow("profit and loss") << int(View::profitLoss) << kProfitLoss
                                         << QStringList{"h: Income",
                                                        "-: Sales &lt;Retail&gt; &amp; Co | 1,500.00",
                                                        "t: Total Income | 1,500.00",
                                                        "-: Cost of Goods Sold | 600.00",
                                                        "t: Gross Profit | 900.00",
                                                        "h: Expenses",
                                                        "-: Rent | -1,234.50",
                                                        "-: Numbered 5000 | 1.00",
                                                        "t: Total Expenses | -1,233.50",
                                                        "g: Net Profit | 2,133.50"};
        // No income list: the Income head goes straight on to its total.
        QTest::newRow("profit and loss, nothing")
            << int(View::profitLoss) << "{}" << QStringList{"h: Income",
                                                            "t: Total Income | 0.00",
                                                            "-: Cost of Goods Sold | 0.00",
                                                            "t: Gross Profit | 0.00",
                                                            "h: Expenses",
                                                            "t: Total Expenses | 0.00",
                                                            "g: Net Profit | 0.00"};
        // The empty liabilities keep their head and go on to a total of 0.00. The apostrophe in
        // the equity name comes through unescaped.
        QTest::newRow("balance sheet") << int(View::balanceSheet) << kBalanceSheet
                                       << QStringList{"h: Assets",
                                                      "-: Cash | 100.00",
                                                      "t: Total Assets | 100.00",
                                                      "h: Liabilities",
                                                      "t: Total Liabilities | 0.00",
                                                      "h: Equity",
                                                      "-: Owner's Equity | 100.00",
                                                      "t: Total Equity | 100.00",
                                                      "g: Liabilities + Equity | 100.00"};
        // A zero in an account's row is left blank, while a zero in the TOTAL row is written as
        // 0.00. The code and the name share one cell.
        QTest::newRow("trial balance")
            << int(View::trialBalance) << kTrialBalance
            << QStringList{"h: Account | Debit | Credit", "-: 1100 Cash | 100.00 | ",
                           "-: 3000 Equity &lt;owner&gt; |  | 100.00", "g: TOTAL | 100.00 | 0.00"};
    }
    void rows()
    {
        QFETCH(int, view);
        QFETCH(QString, answer);
        QFETCH(QStringList, rows);
        // The bytes made by toUtf8() live until the end of the whole statement, so the pointer
        // holds while pageOf reads it. Splitting the pointer off into a variable of its own would
        // leave it dangling.
        QCOMPARE(rowsOf(pageOf(View(view), answer.toUtf8().constData())), rows);
    }

    // Checks what rowsOf doesn't see: the start of the document, its title, the block above the
    // table and the paper size.
    void heading()
    {
        const QString page = pageOf(View::profitLoss, kProfitLoss);
        QVERIFY(page.startsWith(QStringLiteral("<!doctype html>")));
        // The page holds a dash outside ASCII and is written out as UTF-8, so the charset has to
        // be named or a browser may read it as something else.
        QVERIFY(page.contains(QStringLiteral("<meta charset=\"utf-8\"><title>Profit &amp; Loss</title>")));
        // The business name is escaped in the heading, and the three parts are expected in this
        // order right before the table.
        QVERIFY(page.contains(
            QStringLiteral("<h1>Ama &amp; Sons &lt;Ltd&gt;</h1><div>Profit &amp; Loss</div>"
                           "<div class=\"sub\">This year (1 Jan 2026 – 5 Mar 2026)</div><table>")));
        QVERIFY(page.contains(QStringLiteral("@page { size: A4; margin: 16mm; }")));
        QVERIFY(!page.contains(QStringLiteral("Cost of Goods Sold | 600.00")));
    }

    // Printed as a browser prints it: the rows in order, markup as text.
    void printedByChromium_data()
    {
        // The lists name lines to be found in this order and may leave some out: "Numbered 5000"
        // is missing from the first and "Total Equity" from the second. The names are unescaped
        // here, as a reader of the paper sees them.
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("profit and loss") << int(View::profitLoss) << kProfitLoss
                                         << QStringList{"Ama & Sons <Ltd>",
                                                        "Profit & Loss",
                                                        "Income",
                                                        "Sales <Retail> & Co 1,500.00",
                                                        "Total Income 1,500.00",
                                                        "Cost of Goods Sold 600.00",
                                                        "Gross Profit 900.00",
                                                        "Expenses",
                                                        "Rent -1,234.50",
                                                        "Total Expenses -1,233.50",
                                                        "Net Profit 2,133.50"};
        QTest::newRow("balance sheet")
            << int(View::balanceSheet) << kBalanceSheet << QStringList{"Balance Sheet",
                                                                       "Assets",
                                                                       "Cash 100.00",
                                                                       "Total Assets 100.00",
                                                                       "Liabilities",
                                                                       "Total Liabilities 0.00",
                                                                       "Equity",
                                                                       "Owner's Equity 100.00",
                                                                       "Liabilities + Equity 100.00"};
        // The blank cell of each account leaves no trace in the text, so both rows end in a single
        // figure. The rows test above is the one that tells debit from credit.
        QTest::newRow("trial balance")
            << int(View::trialBalance) << kTrialBalance
            << QStringList{"Trial Balance", "Account Debit Credit", "1100 Cash 100.00",
                           "3000 Equity <owner> 100.00", "TOTAL 100.00 0.00"};
    }
    void printedByChromium()
    {
        QFETCH(int, view);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        // The folder holds the page, the PDF and the browser's profile, and is removed when the
        // test function ends, also when a check fails and returns early.
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("statement.html"));
        const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pageOf(View(view), answer.toUtf8().constData()).toUtf8());
        // QFile buffers its writes, so the file has to be closed before the browser opens it;
        // otherwise it might find an empty or partial page.
        f.close();
        // The profile lies in the temporary folder, so the run doesn't depend on a user's own
        // browser settings. The browser's header and footer are switched off to keep its date and
        // address lines out of the text compared below.
        const QString printed = test::runTool(
            QStringLiteral("chromium"),
            {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run",
             "--user-data-dir=" + dir.filePath(QStringLiteral("profile")), "--no-pdf-header-footer",
             "--print-to-pdf=" + pdf, QUrl::fromLocalFile(page).toString()});
        // The PDF itself is the proof of success. If it is missing, what the tool run returned
        // becomes the failure message.
        QVERIFY2(QFile::exists(pdf), qPrintable(printed));
        // With -layout the cells of a row stay on one line, which the expected lines rely on. The
        // last "-" sends the text to standard output instead of a file.
        const QString text = test::runTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
        // Each line once, in order.
        qsizetype from = 0;
        QStringList printedLines;
        // Drops blank lines and shrinks runs of blanks to one, so the column gaps of the layout
        // don't matter: "Rent", a wide gap and "-1,234.50" become "Rent -1,234.50".
        for (const QString &l : text.split(u'\n'))
            if (!l.simplified().isEmpty())
                printedLines << l.simplified();
        const QString flat = printedLines.join(u'\n');
        for (const QString &want : lines) {
            // The search begins where the last match ended, so a line that is present but too
            // early isn't found, and the message shows the text that was left to search.
            const qsizetype at = flat.indexOf(want, from);
            QVERIFY2(at >= 0, qPrintable(want + u" after " + flat.mid(from)));
            // Moving past the match keeps one printed line from answering for two expected ones.
            from = at + want.size();
        }
        // An entity left in the printed text would mean that a name was escaped twice.
        QVERIFY(!flat.contains(QStringLiteral("&amp;")) && !flat.contains(QStringLiteral("&lt;")));
    }
};

// Makes a main with a QCoreApplication, so the test itself needs no display; the printing is done
// by the headless browser in its own process.
QTEST_GUILESS_MAIN(TestStatementPage)

#include "tst_statement_page.moc"
