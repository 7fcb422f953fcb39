// What the journal, expense and manual-entry views read and send, without a
// screen: journal rows and one entry's lines from answers of every shape,
// the rebuild's count, expense rows, the amount an expense takes, expense
// bodies in key order for each way of paying (today's moment, a picked day),
// and manual entries as line sets with their totals, balance and body. Runs
// under a zone without and one with summer time.
#include "services/accounting/expense_records.h"
#include "services/accounting/journal_records.h"
#include "services/accounting/manual_entry.h"

#include "core/json.h"
#include "core/json_writer.h"

#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::accounting;

// Needed for the pay column of the expense bodies: QTest stores and fetches cells by meta type. It
// stands outside a namespace, as the macro requires.
Q_DECLARE_METATYPE(tandivo::accounting::ExpensePay)

namespace {

// Returns the object by value, because the parsed document it comes from is a temporary that ends
// with this function.
json::bj::object objectOf(const QString &text)
{
    return json::parse(text).as_object();
}

// Turns a body into the text that would be sent. Comparing text instead of values also fixes the
// order of the keys and the form of numbers, such as 100.0.
QString written(const json::bj::object &o)
{
    return QString::fromStdString(json::writeJson(json::bj::value(o)));
}

// "6100:100:-" is a line of account 6100 with a debit of 100 and no credit;
// "-:-:40" a line with no account and a credit of 40.
QList<ManualLine> linesOf(const QStringList &specs)
{
    QList<ManualLine> out;
    for (const QString &spec : specs) {
        // A spec needs two colons, since the three parts are read without a check. A lone "-"
        // means nothing was entered, while "-50" is an amount, so negative lines can be written
        // too.
        const QStringList p = spec.split(u':');
        const auto amount = [](const QString &t) {
            // No amount and an amount of 0 are different things in a line, so "-" becomes an empty
            // optional and not 0.
            return t == u"-" ? std::nullopt : std::optional<double>(t.toDouble());
        };
        out.append({p[0] == u"-" ? std::nullopt : std::optional<QString>(p[0]), amount(p[1]), amount(p[2])});
    }
    return out;
}

} // namespace

// The table slots feed answers or drafts to the record functions and compare finished texts, so
// the separators, fallbacks and key order are part of what is checked.
class TestBookRecords : public QObject
{
    Q_OBJECT

public:
    explicit TestBookRecords(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void journalRows_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("opens");
        // With both present the reference goes into the title and the memo is dropped. The total
        // arrives as text and still reads as 23.5, and a moment at 23:30 without a zone keeps its
        // day.
        QTest::newRow("reference over memo")
            << R"({"id":"je-1","entryNo":"JE-00012","reference":"INV-1001","memo":"Sale","date":"2026-03-05T23:30:00.000","journal":"Sales","sourceType":"SALE","total":"23.5"})"
            << "JE-00012 · INV-1001"
            << "05/03/26 · Sales · SALE"
            << "S" << 23.5 << true;
        // A null reference counts as missing, so the memo takes its place. The entry number comes
        // as a number here and is written as "12".
        QTest::newRow("memo without reference")
            << R"({"id":"je-2","entryNo":12,"reference":null,"memo":"Drawings","date":"2026-03-05T10:00:00Z","journal":"General","sourceType":"MANUAL","total":100})"
            << "12 · Drawings"
            << "05/03/26 · General · MANUAL"
            << "G" << 100.0 << true;
        // With neither a reference nor a memo the title keeps its separator and ends after it. A
        // missing total reads as 0.
        QTest::newRow("neither")
            << R"({"id":"je-3","entryNo":"JE-3","date":"2026-03-05","journal":"Cash","sourceType":"CASH_IN"})"
            << "JE-3 · "
            << "05/03/26 · Cash · CASH_IN"
            << "C" << 0.0 << true;
        // No journal: a mark of its own; no id: the row opens nothing.
        QTest::newRow("no journal, no id") << R"({"entryNo":"JE-4","total":"1,000"})"
                                           << "JE-4 · "
                                           << " ·  · "
                                           << "#" << 0.0 << false;
    }
    void journalRows()
    {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, badge);
        QFETCH(double, total);
        QFETCH(bool, opens);
        const JournalSummary s = JournalSummary::fromJson(objectOf(entry));
        QCOMPARE(s.title, title);
        QCOMPARE(s.subtitle, subtitle);
        QCOMPARE(s.badge, badge);
        // In the row without a journal the total "1,000" is text with a comma, which isn't read as
        // a number, so 0 is expected there.
        QCOMPARE(s.total, total);
        // Whether a row can be opened hangs on its id alone: without one there is no entry to ask
        // for.
        QCOMPARE(s.id.has_value(), opens);
    }

    void entryDetail_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("items");
        // Amounts come as text or as numbers. The last line has no account and an unreadable
        // debit, yet it stays in the list with an empty name and two zeros, so the number of lines
        // matches the answer.
        QTest::newRow("lines")
            << R"({"entryNo":"JE-7","memo":"Rent","date":"2026-03-05T10:00:00.000","items":[
                                     {"account":{"code":"6100","name":"Rent"},"debit":"250","credit":0.0},
                                     {"account":{"code":"1100","name":"Cash"},"debit":0.0,"credit":250.0},
                                     {"debit":"x"}]})"
            << "Rent  ·  5 Mar 2026" << QStringList{"6100 Rent|250|0", "1100 Cash|0|250", "|0|0"};
        // Without a memo the caption still begins with the blanks and the dot that would follow
        // it. A missing list of items gives an empty list, not an error.
        QTest::newRow("no lines") << R"({"entryNo":"JE-8","date":"2026-03-05"})"
                                  << "  ·  5 Mar 2026" << QStringList{};
    }
    void entryDetail()
    {
        QFETCH(QString, answer);
        QFETCH(QString, caption);
        QFETCH(QStringList, items);
        const JournalDetail d = JournalDetail::fromJson(json::parse(answer));
        QCOMPARE(d.caption, caption);
        QStringList shown;
        // QString::number drops a trailing ".0", so 250.0 and the text "250" both show as 250.
        for (const JournalItem &i : d.items)
            shown << i.account + u'|' + QString::number(i.debit) + u'|' + QString::number(i.credit);
        QCOMPARE(shown, items);
        // The answer must be an object. An array is refused with a format error, even an empty
        // one.
        QVERIFY_THROWS_EXCEPTION(json::FormatError,
                                 JournalDetail::fromJson(json::parse(QStringLiteral("[]"))));
    }

    // The count is kept as text and shown as it came: the grouped "1,204" passes through whole
    // where an amount written like that would read as 0, and a count of 0 is shown as "0".
    void rebuildCount()
    {
        QCOMPARE(rebuiltEntries(json::parse(QStringLiteral(R"({"entries":0})"))), QStringLiteral("0"));
        QCOMPARE(rebuiltEntries(json::parse(QStringLiteral(R"({"entries":"1,204"})"))),
                 QStringLiteral("1,204"));
    }

    void expenseRows_data()
    {
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // The description makes the title, and the subtitle ends with the way of paying.
        QTest::newRow("paid in cash")
            << R"({"date":"2026-03-05T10:00:00.000","description":"Water","account":"Utilities","amount":"12.5","unpaid":false,"method":"cash"})"
            << "Water"
            << "05/03/26 · Utilities · cash";
        // Unpaid wins over the method: although the answer says bank, the row reads "On credit".
        // With no description the account's name becomes the title.
        QTest::newRow("on credit")
            << R"({"date":"2026-03-05","account":"Transport","amount":40,"unpaid":true,"method":"bank"})"
            << "Transport"
            << "05/03/26 · Transport · On credit";
        // A paid expense that names no method ends with the plain word "paid".
        QTest::newRow("paid, no method") << R"({"date":"2026-03-05","account":"Rent","unpaid":false})"
                                         << "Rent"
                                         << "05/03/26 · Rent · paid";
        // An empty answer still makes a row, titled "Expense". A missing unpaid flag counts as
        // paid.
        QTest::newRow("nothing") << R"({})"
                                 << "Expense"
                                 << " ·  · paid";
    }
    void expenseRows()
    {
        QFETCH(QString, expense);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        const Expense e = Expense::fromJson(objectOf(expense));
        QCOMPARE(e.title, title);
        QCOMPARE(e.subtitle, subtitle);
    }

    // The rows mark the edge of what may be typed: a plain decimal number above zero with at most
    // two decimals, blanks around it allowed.
    void expenseAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount"); // 0: refused
        QTest::newRow("plain") << "12.5" << 12.5;
        QTest::newRow("blanks around") << " 250 " << 250.0;
        QTest::newRow("cents") << "0.01" << 0.01;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("negative") << "-5" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        // A third decimal is refused and not rounded, so the amount booked is the one typed.
        QTest::newRow("a third decimal") << "1.005" << 0.0;
        // This would pass as a double, as would "inf" below, so being readable as a number isn't
        // enough to be accepted.
        QTest::newRow("exponent") << "1e3" << 0.0;
        QTest::newRow("not finite") << "inf" << 0.0;
    }
    void expenseAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(double, amount);
        // A refused text gives no value; it is turned into 0 so that one column of doubles can
        // serve both outcomes.
        QCOMPARE(expenseAmount(typed).value_or(0), amount);
    }

    void expenseBodies_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<ExpensePay>("pay");
        QTest::addColumn<QString>("body");
        // One moment is shared by the two rows for today. It has milliseconds, so the bodies show
        // that today's expense goes with its full time and not at midnight.
        const QDateTime opened(QDate(2026, 3, 5), QTime(14, 22, 1, 123));
        QTest::newRow("cash, today")
            << opened << ExpensePay::cash
            << R"({"date":"2026-03-05T14:22:01.123","accountCode":"6100","amount":250.5,"method":"cash","unpaid":false,"description":"March rent","clientUuid":"u-1"})";
        // Differs from the cash row in the method alone. On credit, the next row, the method key
        // is left out altogether and unpaid turns true.
        QTest::newRow("bank, today")
            << opened << ExpensePay::bank
            << R"({"date":"2026-03-05T14:22:01.123","accountCode":"6100","amount":250.5,"method":"bank","unpaid":false,"description":"March rent","clientUuid":"u-1"})";
        // A picked day goes at its midnight, also the day the clocks change.
        QTest::newRow("on credit, a picked day")
            << QDate(2026, 3, 29).startOfDay() << ExpensePay::credit
            << R"({"date":"2026-03-29T00:00:00.000","accountCode":"6100","amount":250.5,"unpaid":true,"description":"March rent","clientUuid":"u-1"})";
    }
    void expenseBodies()
    {
        QFETCH(QDateTime, date);
        QFETCH(ExpensePay, pay);
        QFETCH(QString, body);
        // Filled by position, in the order date, account code, amount, way of paying and
        // description. Reordering the fields of the struct would mix these up.
        const ExpenseDraft draft{date, QStringLiteral("6100"), 250.5, pay, QStringLiteral("March rent")};
        // The client's id is handed in rather than made inside, so the expected body can be
        // written out in full.
        QCOMPARE(written(expenseBody(draft, QStringLiteral("u-1"))), body);
        // Checks that this way of paying has a label at all, not its wording.
        QCOMPARE(expensePayLabel(pay).isEmpty(), false);
    }

    // For each set of lines the table gives the totals text, whether the sides balance, whether
    // the entry may go, and the body. The memo has blanks around it in each body because it is
    // sent as typed.
    void manualEntries_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("totals");
        QTest::addColumn<bool>("balanced");
        QTest::addColumn<bool>("postable");
        QTest::addColumn<QString>("body");
        // Both sides are 0 and so equal, yet this doesn't count as balanced: an entry without
        // amounts must not go. Lines with neither an account nor an amount are left out of the
        // body.
        QTest::newRow("two empty lines")
            << QStringList{"-:-:-", "-:-:-"} << "Dr GHS 0.00   Cr GHS 0.00" << false << false
            << R"({"memo":" Drawings ","lines":[],"clientUuid":"u-9"})";
        // In the body a side left empty is written as 0.0, so each line carries both keys.
        QTest::newRow("equal")
            << QStringList{"3000:100:-", "1200:-:100"} << "Dr GHS 100.00   Cr GHS 100.00" << true << true
            << R"({"memo":" Drawings ","lines":[{"code":"3000","debit":100.0,"credit":0.0},{"code":"1200","debit":0.0,"credit":100.0}],"clientUuid":"u-9"})";
        // 100 against 99.99 is a single cent, and that is enough to make the entry unbalanced.
        QTest::newRow("a cent apart")
            << QStringList{"3000:100:-", "1200:-:99.99"} << "Dr GHS 100.00   Cr GHS 99.99" << false << false
            << R"({"memo":" Drawings ","lines":[{"code":"3000","debit":100.0,"credit":0.0},{"code":"1200","debit":0.0,"credit":99.99}],"clientUuid":"u-9"})";
        // Both amounts stand on the credit side, so they add up to 200 against a debit of 0
        // instead of cancelling out.
        QTest::newRow("credits only")
            << QStringList{"3000:-:100", "1200:-:100"} << "Dr GHS 0.00   Cr GHS 200.00" << false << false
            << R"({"memo":" Drawings ","lines":[{"code":"3000","debit":0.0,"credit":100.0},{"code":"1200","debit":0.0,"credit":100.0}],"clientUuid":"u-9"})";
        // The sides are equal at -50, but equal isn't enough: totals below zero don't balance
        // either.
        QTest::newRow("negative, equal")
            << QStringList{"3000:-50:-", "1200:-:-50"} << "Dr GHS -50.00   Cr GHS -50.00" << false << false
            << R"({"memo":" Drawings ","lines":[{"code":"3000","debit":-50.0,"credit":0.0},{"code":"1200","debit":0.0,"credit":-50.0}],"clientUuid":"u-9"})";
        // The line without an account counts in the totals but keeps the entry from going.
        QTest::newRow("an amount without an account")
            << QStringList{"3000:100:-", "1200:-:60", "-:-:40"} << "Dr GHS 100.00   Cr GHS 100.00" << true
            << false
            << R"({"memo":" Drawings ","lines":[{"code":"3000","debit":100.0,"credit":0.0},{"code":"1200","debit":0.0,"credit":60.0}],"clientUuid":"u-9"})";
        // One line may carry both sides. Its credit of 20 and the 80 of the other line make up the
        // 100 of debit.
        QTest::newRow("a line of both sides")
            << QStringList{"3000:100:20", "1200:-:80"} << "Dr GHS 100.00   Cr GHS 100.00" << true << true
            << R"({"memo":" Drawings ","lines":[{"code":"3000","debit":100.0,"credit":20.0},{"code":"1200","debit":0.0,"credit":80.0}],"clientUuid":"u-9"})";
        // The reverse of the row before last: an account without an amount doesn't hold the entry
        // back, and the line is sent with two zeros.
        QTest::newRow("an account without amounts")
            << QStringList{"3000:100:-", "1200:-:100", "6100:-:-"} << "Dr GHS 100.00   Cr GHS 100.00" << true
            << true
            << R"({"memo":" Drawings ","lines":[{"code":"3000","debit":100.0,"credit":0.0},{"code":"1200","debit":0.0,"credit":100.0},{"code":"6100","debit":0.0,"credit":0.0}],"clientUuid":"u-9"})";
    }
    void manualEntries()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, totals);
        QFETCH(bool, balanced);
        QFETCH(bool, postable);
        QFETCH(QString, body);
        const ManualEntryDraft draft{QStringLiteral(" Drawings "), linesOf(lines)};
        // The totals are worked out from the lines and then answer for themselves: postable() gets
        // no lines. So manualTotals also has to note an amount without an account, as with 60 + 40
        // against 100, which balances but may not go.
        const ManualTotals t = manualTotals(draft.lines);
        QCOMPARE(manualTotalsText(QStringLiteral("GHS"), t), totals);
        QCOMPARE(t.balanced, balanced);
        QCOMPARE(t.postable(), postable);
        // The body is built whether or not the entry may go, so building it is no check;
        // postable() has to be asked first.
        QCOMPARE(written(manualEntryBody(draft, QStringLiteral("u-9"))), body);
    }

    // Gives the message to show under an amount, or no value when there is nothing to say. 99.995
    // has a third decimal; 99.99 and a whole number pass.
    void centsProblems()
    {
        QCOMPARE(centsProblem(QStringLiteral("99.995")),
                 std::optional<QString>(QStringLiteral("Use at most two decimals")));
        QCOMPARE(centsProblem(QStringLiteral("99.99")), std::nullopt);
        QCOMPARE(centsProblem(QStringLiteral("100")), std::nullopt);
    }

    // The same draft is the same action; a changed one is another.
    void actionKeyTexts()
    {
        // The third line has an amount but no account, so the key text is also made for a draft
        // that couldn't be posted yet.
        const ManualEntryDraft a{QStringLiteral("x"), linesOf({"3000:100:-", "1200:-:100", "-:-:5"})};
        ManualEntryDraft b = a;
        QCOMPARE(manualEntryKeyText(a), manualEntryKeyText(b));
        // One changed credit, 100 to 99, has to give another key text. The copy shares its lines
        // with the first draft until this write, which detaches them, so the first keeps its 100.
        b.lines[1].credit = 99;
        QVERIFY(manualEntryKeyText(a) != manualEntryKeyText(b));
        const ExpenseDraft e{QDate(2026, 3, 5).startOfDay(), QStringLiteral("6100"), 10, ExpensePay::cash,
                             QString()};
        ExpenseDraft f = e;
        QCOMPARE(expenseKeyText(e), expenseKeyText(f));
        // The way of paying is the one difference between the two drafts, so it has to be part of
        // the key text.
        f.pay = ExpensePay::credit;
        QVERIFY(expenseKeyText(e) != expenseKeyText(f));
    }

private:
    QString m_zone;
};

// The class is handed to the zone runner as a template argument, since it needs a zone to be
// built. The result of the runs is the exit code.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return test::runInEachZone<TestBookRecords>(argc, argv);
}

#include "tst_book_records.moc"
