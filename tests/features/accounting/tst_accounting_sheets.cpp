// What the statement sheet shows for answers of every shape the service may
// send: the lines of the profit and loss and of the balance sheet with their
// colours, the trial balance's and the ledger's table rows, and the closing
// balance. One table per statement, each row an answer and what it shows.
#include "features/accounting/statements/sheet_lines.h"
#include "features/accounting/statements/statement_blocks.h"
#include "shared/ui/block_table_model.h"

#include "core/json.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::accounting;

namespace {

// Feeds JSON answers through the statement types' fromJson and the functions that build sheet
// lines and table blocks, then compares the result as plain text. Each data-driven test is a pair:
// the _data slot declares the columns and rows, and Qt Test runs its partner once per row. The
// helpers here flatten lines and blocks to strings, so an expectation reads like the sheet itself.
// The last two tests carry no table and build their input directly.
const QString kCur = QStringLiteral("GHS");

// Order and count matter in the comparison: a missing rule or an extra line fails just as a wrong
// amount does. An empty part in the middle keeps its place, so a line without a name reads
// "row||GHS 2.00", while colours and weights appear at the end only when set.
QStringList described(const QList<SheetLine> &lines)
{
    QStringList out;
    for (const SheetLine &l : lines)
        out << l.describe();
    return out;
}

// Only the cells' text and the service total mark are compared, so a cell's other properties can
// change without failing these tests.
QStringList blockRows(const ui::Block &block)
{
    QStringList out;
    for (const ui::BlockRow &r : block.rows) {
        QStringList cells;
        for (const ui::BlockCell &c : r.cells)
            cells << c.text;
        // The parentheses are required, as ?: binds more loosely than both + and <<. An empty cell
        // still gets its separator: a total row whose first cell is blank gives "total: " followed
        // by " | TOTAL", hence the two spaces in the expected text.
        out << (r.serviceTotal ? QStringLiteral("total: ") : QString()) + cells.join(QStringLiteral(" | "));
    }
    return out;
}

json::bj::value answer(const QString &text)
{
    return json::parse(text);
}

} // namespace

// Qt Test calls the private slots by name through the meta-object, so a data slot must be named
// exactly like its test plus _data, or the test runs without rows.
class TestAccountingSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void profitLoss_data()
    {
        // Columns must be declared before the first row, and their names and types must match the
        // QFETCH calls in the partner slot.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // Headings, rules and totals stay even with nothing to list, missing amounts read as 0.00,
        // and a net profit of exactly zero counts as green.
        QTest::newRow("empty answer") << "{}"
                                      << QStringList{"heading|Income",
                                                     "rule",
                                                     "row|Total Income|GHS 0.00|bold",
                                                     "heading|Cost of Sales",
                                                     "row|Cost of Goods Sold|GHS 0.00",
                                                     "rule",
                                                     "row|Gross Profit|GHS 0.00|bold|accent",
                                                     "heading|Expenses",
                                                     "rule",
                                                     "row|Total Expenses|GHS 0.00|bold",
                                                     "band|Net Profit|GHS 0.00|bold|green"};
        // The cost line (code "5000") is shown as the cost of sales only; the
        // total is the service's; negatives red, the gross profit in the accent
        // whatever its sign, a loss red.
        QTest::newRow("figures")
            << R"({"income":[{"name":"Sales","amount":"1500"},{"name":"Refunds","amount":-20}],"incomeTotal":1480,
                  "cogs":1600,"grossProfit":-120,
                  "expense":[{"code":"5000","name":"Cost of Goods Sold","amount":1600},
                             {"code":"6100","name":"Rent","amount":300},{"code":"6900","name":"Rebate","amount":-5},
                             "not a line"],
                  "expenseTotal":"999","netProfit":-415})"
            << QStringList{"heading|Income",
                           "row|Sales|GHS 1,500.00",
                           "row|Refunds|GHS -20.00|red",
                           "rule",
                           "row|Total Income|GHS 1,480.00|bold",
                           "heading|Cost of Sales",
                           "row|Cost of Goods Sold|GHS 1,600.00",
                           "rule",
                           "row|Gross Profit|GHS -120.00|bold|accent",
                           "heading|Expenses",
                           "row|Rent|GHS 300.00",
                           "row|Rebate|GHS -5.00|red",
                           "rule",
                           "row|Total Expenses|GHS 999.00|bold",
                           "band|Net Profit|GHS -415.00|bold|red"};
        // Only the text "5000" is left out; a line without a name shows none.
        QTest::newRow("codes and names")
            << R"({"expense":[{"code":5000,"name":"Numbered","amount":1},{"amount":2}],"incomeTotal":"x"})"
            << QStringList{"heading|Income",
                           "rule",
                           "row|Total Income|GHS 0.00|bold",
                           "heading|Cost of Sales",
                           "row|Cost of Goods Sold|GHS 0.00",
                           "rule",
                           "row|Gross Profit|GHS 0.00|bold|accent",
                           "heading|Expenses",
                           "row|Numbered|GHS 1.00",
                           "row||GHS 2.00",
                           "rule",
                           "row|Total Expenses|GHS 0.00|bold",
                           "band|Net Profit|GHS 0.00|bold|green"};
    }
    void profitLoss()
    {
        // QFETCH declares a local variable called answer that hides the helper of the same name,
        // which is why the call below needs the leading ::.
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        QCOMPARE(described(profitLossLines(ProfitLoss::fromJson(::answer(answer)), kCur)), lines);
    }

    void balanceSheet_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // Shared by the three rows below that differ only in the flag; + builds a new list each
        // time, so this one stays as it is.
        const QStringList empty{"heading|Assets",
                                "rule",
                                "row|Total Assets|GHS 0.00|bold|accent",
                                "heading|Liabilities",
                                "rule",
                                "row|Total Liabilities|GHS 0.00|bold",
                                "heading|Equity",
                                "rule",
                                "row|Total Equity|GHS 0.00|bold",
                                "band|Liabilities + Equity|GHS 0.00|bold"};
        // Both sides are zero here and would agree, yet the sheet says "Out of balance": the
        // status follows the service's flag and is not worked out from the totals.
        QTest::newRow("empty, no flag") << "{}" << (empty + QStringList{"status|Out of balance|red"});
        // Only a JSON boolean true counts as balanced; the text "true" is treated like a missing
        // flag.
        QTest::newRow("flag as text")
            << R"({"balanced":"true"})" << (empty + QStringList{"status|Out of balance|red"});
        QTest::newRow("flag false") << R"({"balanced":false})"
                                    << (empty + QStringList{"status|Out of balance|red"});
        // Total Assets keeps the accent at -50, while Total Equity at -120 and the closing band at
        // 70 - 120 = -50 turn red.
        QTest::newRow("balanced")
            << R"({"assets":[{"name":"Cash","amount":"-50"}],"totalAssets":-50,"liabilities":[{"name":"Payables","amount":70}],
                  "totalLiabilities":70,"equity":[{"name":"Owner","amount":-120}],"totalEquity":-120,
                  "totalLiabilitiesAndEquity":-50,"balanced":true})"
            << QStringList{"heading|Assets",
                           "row|Cash|GHS -50.00|red",
                           "rule",
                           "row|Total Assets|GHS -50.00|bold|accent",
                           "heading|Liabilities",
                           "row|Payables|GHS 70.00",
                           "rule",
                           "row|Total Liabilities|GHS 70.00|bold",
                           "heading|Equity",
                           "row|Owner|GHS -120.00|red",
                           "rule",
                           "row|Total Equity|GHS -120.00|bold|red",
                           "band|Liabilities + Equity|GHS -50.00|bold|red",
                           "status|Balanced|green"};
    }
    void balanceSheet()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        QCOMPARE(described(balanceSheetLines(BalanceSheet::fromJson(::answer(answer)), kCur)), lines);
    }

    void trialBalance_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("rows");
        // The total row is present without any accounts and spells out its zeros, unlike the
        // account rows, where a zero is left blank.
        QTest::newRow("empty") << "{}" << QStringList{"total:  | TOTAL | GHS 0.00 | GHS 0.00"};
        // Zero amounts blank; codes and names as text whatever their type.
        QTest::newRow("rows") << R"({"accounts":[{"code":"1100","name":"Cash","debit":"250.5","credit":0},
                                                 {"code":4000,"name":7,"debit":0,"credit":1250},
                                                 {"code":"9","name":"Idle","debit":0,"credit":0}],
                                    "totalDebit":250.5,"totalCredit":"1250"})"
                              << QStringList{"1100 | Cash | GHS 250.50 | ", "4000 | 7 |  | GHS 1,250.00",
                                             "9 | Idle |  | ", "total:  | TOTAL | GHS 250.50 | GHS 1,250.00"};
    }
    void trialBalance()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, rows);
        QCOMPARE(blockRows(trialBalanceBlock(TrialBalance::fromJson(::answer(answer)), kCur)), rows);
    }

    void ledger_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("row");
        // The time of day is dropped, so 23:30 on 5 March still shows as 05/03/26. Ledger amounts
        // carry no currency.
        QTest::newRow("memo")
            << R"({"date":"2026-03-05T23:30:00.000","memo":"Sale INV-1","reference":"INV-1","debit":250,"credit":0,"balance":1250})"
            << "05/03/26 | Sale INV-1 | 250.00 |  | 1,250.00";
        // An empty memo is shown even beside a reference; a missing one gives way to it.
        QTest::newRow("empty memo")
            << R"({"date":"2026-03-05","memo":"","reference":"R-1","debit":0,"credit":10,"balance":-12})"
            << "05/03/26 |  |  | 10.00 | -12.00";
        // Here null stands for a missing memo, and a debit sent as the text "0" is blanked just
        // like the number 0.
        QTest::newRow("no memo")
            << R"({"date":"2026-03-05T10:00:00Z","memo":null,"reference":"R-1","debit":"0","credit":0,"balance":0})"
            << "05/03/26 | R-1 |  |  | 0.00";
        // A missing date leaves its cell empty. The balance is the one figure that shows its zero.
        QTest::newRow("nothing") << R"({})"
                                 << " |  |  |  | 0.00";
    }
    void ledger()
    {
        QFETCH(QString, line);
        QFETCH(QString, row);
        // The helper can be called without :: here because the fetched columns are named line and
        // row. Each row's text must be a JSON object.
        const QList<LedgerLine> lines{LedgerLine::fromJson(answer(line).as_object())};
        // Comparing with a one-element list also proves that the ledger block adds no total row of
        // its own.
        QCOMPARE(blockRows(ledgerBlock(lines)), QStringList{row});
    }

    // The day's text runs day first: sorting by Date goes by the day, and the
    // figures sort as numbers (blank ones as zero).
    void ledgerSortsByDayAndFigure()
    {
        // Entered as b, c, a, an order that none of the expected results share, so an unsorted
        // block cannot pass.
        QList<LedgerLine> lines;
        for (const char *l : {R"({"date":"2026-02-01","memo":"b","debit":5,"balance":15})",
                              R"({"date":"2025-12-31","memo":"c","credit":20,"balance":-20})",
                              R"({"date":"2026-01-05","memo":"a","debit":30,"balance":10})"})
            lines.append(LedgerLine::fromJson(answer(QString::fromLatin1(l)).as_object()));
        const ui::Block block = ledgerBlock(lines);
        // The order holds indexes into block.rows, which itself stays unsorted; cell 1 is the
        // memo, so each result spells the order in letters.
        const auto detailsInOrder = [&block](int column) {
            QString out;
            for (int row : ui::BlockTableModel::arrange(block, column, true, {}).order)
                out += block.rows.at(row).cells.at(1).text;
            return out;
        };
        // As text, 01/02/26 would come before 05/01/26 and 31/12/25, giving "bac"; by day it is
        // December, January, February.
        QCOMPARE(detailsInOrder(0), QStringLiteral("cab"));
        // The debits are blank, 5 and 30. Compared as text, "30.00" would come before "5.00" and
        // give "cab".
        QCOMPARE(detailsInOrder(2), QStringLiteral("cba"));
        // Balances run -20, 10, 15, so the negative one comes first.
        QCOMPARE(detailsInOrder(4), QStringLiteral("cab"));
    }

    void closingBalance()
    {
        // A negative balance is red, but zero gets no colour at all, unlike the net profit band,
        // which is green at zero.
        QCOMPARE(closingBalanceLine(-12, kCur).describe(),
                 QStringLiteral("row|Closing balance|GHS -12.00|bold|red|flush"));
        QCOMPARE(closingBalanceLine(0, kCur).describe(),
                 QStringLiteral("row|Closing balance|GHS 0.00|bold|flush"));
    }
};

// Runs with a QCoreApplication only, so the code under test must not need widgets or a display.
// The .moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAccountingSheets)

#include "tst_accounting_sheets.moc"
