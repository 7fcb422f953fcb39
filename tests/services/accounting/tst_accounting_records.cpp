// The accounting screen's rules without a screen: the period of each range
// kind and its label, the query each view sends (local times as written),
// the custom-range sheet's bounds, how figures and days are read and
// written, the chart's groups and the account form's body. Runs under a zone
// without and one with summer time.
#include "services/accounting/account_record.h"
#include "services/accounting/accounting_views.h"
#include "services/accounting/ledger_numbers.h"

#include "core/json.h"
#include "core/json_writer.h"

#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::accounting;

// QTest stores the cells of a data table by meta type, so both enums are declared before they
// serve as column types. The macro has to stand outside a namespace, hence the full names.
Q_DECLARE_METATYPE(tandivo::accounting::View)
Q_DECLARE_METATYPE(tandivo::accounting::RangeKind)

namespace {

// A QDateTime made from a date and a time alone is in local time. The same call therefore names
// the same wall-clock moment in whichever zone the run has set, and one expected text fits both
// runs.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// Joins the pairs in the order the query holds them and without percent encoding, so a comparison
// also fixes the order of the parameters and shows times as plain text. An empty query gives an
// empty string.
QString queryText(const ApiQuery &query)
{
    QStringList parts;
    for (const auto &[key, value] : query)
        parts << key + u'=' + value;
    return parts.join(u'&');
}

} // namespace

// Most checks come as a pair: a slot ending in _data fills the table and the slot of the same name
// runs once per row. "Now" is handed in as a value, so the expected texts don't depend on the day
// of the run.
class TestAccountingRecords : public QObject
{
    Q_OBJECT

public:
    explicit TestAccountingRecords(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void periods_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<RangeKind>("kind");
        QTest::addColumn<QDateTime>("customStart"); // invalid: no custom range chosen
        // Read only when customStart is valid; the rows without a custom range leave both invalid.
        QTest::addColumn<QDateTime>("customEnd");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("label");

        // The odd seconds and milliseconds are there on purpose: they show that a period ending
        // now keeps its full moment, down to .123, instead of being cut to the day.
        const QDateTime now = at(2026, 3, 5, 14, 22, 1, 123);
        // The year starts at midnight on 1 January of the year of now and ends at now itself, not
        // at the end of the day or of the year.
        QTest::newRow("year") << View::profitLoss << RangeKind::year << QDateTime() << QDateTime() << now
                              << "from=2026-01-01T00:00:00.000&to=2026-03-05T14:22:01.123"
                              << "This year (1 Jan 2026 – 5 Mar 2026)";
        QTest::newRow("month") << View::trialBalance << RangeKind::month << QDateTime() << QDateTime() << now
                               << "from=2026-03-01T00:00:00.000&to=2026-03-05T14:22:01.123"
                               << "This month (1 Mar 2026 – 5 Mar 2026)";
        // The range for all time has a fixed start, 1 January 2000, which goes into the query. The
        // label leaves that start out and names just the end.
        QTest::newRow("all time") << View::entries << RangeKind::all << QDateTime() << QDateTime() << now
                                  << "from=2000-01-01T00:00:00.000&to=2026-03-05T14:22:01.123"
                                  << "All time (up to 5 Mar 2026)";
        // A custom range ending today ends at its last second, not now.
        QTest::newRow("custom to today")
            << View::expenses << RangeKind::custom << at(2026, 2, 10) << at(2026, 3, 5, 23, 59, 59) << now
            << "from=2026-02-10T00:00:00.000&to=2026-03-05T23:59:59.000"
            << "10 Feb 2026 – 5 Mar 2026";
        // The sheet may hand back an end held to a moment: the day still ends at 23:59:59.
        QTest::newRow("custom end held")
            << View::profitLoss << RangeKind::custom << at(2026, 2, 10, 9, 30) << at(2026, 2, 20, 12, 0)
            << now << "from=2026-02-10T09:30:00.000&to=2026-02-20T23:59:59.000"
            << "10 Feb 2026 – 20 Feb 2026";
        // Without a chosen range the custom kind falls back to the dates of this year, from 1
        // January to now. The label still goes by the kind, so it shows the bare dates without
        // "This year".
        QTest::newRow("custom without a range")
            << View::profitLoss << RangeKind::custom << QDateTime() << QDateTime() << now
            << "from=2026-01-01T00:00:00.000&to=2026-03-05T14:22:01.123"
            << "1 Jan 2026 – 5 Mar 2026";
        // A balance sheet is drawn up for one moment: the period's end goes out as asOf and its
        // start is dropped from both the query and the label.
        QTest::newRow("balance sheet, all time") << View::balanceSheet << RangeKind::all << QDateTime()
                                                 << QDateTime() << now << "asOf=2026-03-05T14:22:01.123"
                                                 << "As of 5 Mar 2026";
        // The end of the custom range, not now, becomes the moment of the balance sheet. Here that
        // is the last second of 31 December 2025, though now is in March 2026.
        QTest::newRow("balance sheet, custom")
            << View::balanceSheet << RangeKind::custom << at(2025, 12, 1) << at(2025, 12, 31, 23, 59, 59)
            << now << "asOf=2025-12-31T23:59:59.000"
            << "As of 31 Dec 2025";
        // The ledger adds the account code after the two times. The test passes 1100 for the other
        // views as well, and their expected queries show that they leave it out.
        QTest::newRow("ledger") << View::generalLedger << RangeKind::month << QDateTime() << QDateTime()
                                << now << "from=2026-03-01T00:00:00.000&to=2026-03-05T14:22:01.123&code=1100"
                                << "This month (1 Mar 2026 – 5 Mar 2026)";
        // The chart of accounts doesn't depend on a period, so its query is empty, while the label
        // is still made from the range kind.
        QTest::newRow("chart of accounts")
            << View::accounts << RangeKind::year << QDateTime() << QDateTime() << now << ""
            << "This year (1 Jan 2026 – 5 Mar 2026)";
        // The night the clocks go forward in Europe: the month still starts at
        // its first midnight and the day still ends at 23:59:59.
        QTest::newRow("month on a clock change")
            << View::profitLoss << RangeKind::month << QDateTime() << QDateTime() << at(2026, 3, 29, 3, 30)
            << "from=2026-03-01T00:00:00.000&to=2026-03-29T03:30:00.000"
            << "This month (1 Mar 2026 – 29 Mar 2026)";
        // Start and end fall on the same day, which has 23 hours where the clocks go forward. An
        // end reckoned as midnight plus 24 hours less a second would land on 30 March there. The
        // label names the day twice rather than folding it into one.
        QTest::newRow("custom ending on a clock change")
            << View::profitLoss << RangeKind::custom << at(2026, 3, 29) << at(2026, 3, 29, 23, 59, 59)
            << at(2026, 4, 2) << "from=2026-03-29T00:00:00.000&to=2026-03-29T23:59:59.000"
            << "29 Mar 2026 – 29 Mar 2026";
    }
    void periods()
    {
        QFETCH(View, view);
        QFETCH(RangeKind, kind);
        QFETCH(QDateTime, customStart);
        QFETCH(QDateTime, customEnd);
        QFETCH(QDateTime, now);
        QFETCH(QString, query);
        QFETCH(QString, label);
        // The table can't hold an optional directly, so an invalid start stands for "no range
        // chosen" and is turned into an empty optional here.
        const std::optional<CustomRange> custom =
            customStart.isValid() ? std::optional<CustomRange>(CustomRange{customStart, customEnd})
                                  : std::nullopt;
        // The period is worked out once and feeds both the query and the label, so a row fails if
        // the two don't agree with the same dates.
        const Period period = rangeDates(kind, custom, now);
        QCOMPARE(queryText(viewQuery(view, period, QStringLiteral("1100"))), query);
        QCOMPARE(rangeLabel(view, kind, period), label);
    }

    // Checks the earliest and latest day the sheet offers and the range it opens with, first
    // without an earlier choice and then with one.
    void customSheetBounds()
    {
        const QDateTime now = at(2026, 3, 5, 14, 0);
        const CustomPick fresh = customPick(std::nullopt, now);
        // With now in March 2026 the sheet reaches from 1 January 2020 to 1 January 2027, so the
        // last day lies past now. It opens on the year so far, 1 January 2026 up to 14:00 on 5
        // March.
        QCOMPARE(fresh.first, at(2020, 1, 1));
        QCOMPARE(fresh.last, at(2027, 1, 1));
        // The extra parentheses keep the comma inside the braces from being read as a separator
        // between macro arguments.
        QCOMPARE(fresh.initial, (CustomRange{at(2026, 1, 1), now}));
        const CustomRange before{at(2025, 6, 1), at(2025, 6, 30, 23, 59, 59)};
        // A range chosen before comes back unchanged as the initial one, with its end still at
        // 23:59:59.
        QCOMPARE(customPick(before, now).initial, before);
    }

    // Walks allViews() once and gathers ids and labels into lists, so the comparisons below fix
    // the number of views and their order as well as the wording.
    void views()
    {
        QStringList ids, labels, titles;
        for (View v : allViews()) {
            ids << viewId(v);
            labels << viewShortLabel(v);
            titles << viewTitle(v);
            // An id must lead back to the view it came from; two views sharing an id would fail
            // here for one of them.
            QCOMPARE(viewOfId(viewId(v)), std::optional<View>(v));
        }
        QCOMPARE(ids.join(u','), QStringLiteral("pl,bs,tb,gl,entries,expenses,coa"));
        QCOMPARE(labels.join(u','),
                 QStringLiteral("P&L,Balance Sheet,Trial Balance,Ledger,Journals,Expenses,Accounts"));
        QCOMPARE(titles.join(u','), QStringLiteral("Profit & Loss,Balance Sheet,Trial Balance,General Ledger,"
                                                   "Journal Entries,Expenses,Chart of Accounts"));
        // An unknown id gives no view instead of falling back to a default one.
        QCOMPARE(viewOfId(QStringLiteral("nope")), std::nullopt);
    }

    // The rows hold the shapes in which a figure may arrive. What can't be read as a number counts
    // as 0 and is written as 0.00, so a bad figure doesn't stop the rest from being shown.
    void figures_data()
    {
        QTest::addColumn<QString>("answer"); // {"x": ...}; "{}" when missing
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("plain");
        QTest::newRow("number") << R"({"x":1234.5})" << 1234.5 << "GHS 1,234.50"
                                << "1,234.50";
        QTest::newRow("numeric text") << R"({"x":"1234.5"})" << 1234.5 << "GHS 1,234.50"
                                      << "1,234.50";
        // Text with a thousands comma isn't a number here and reads as 0, not as 1 and not as
        // 1234.5. The commas belong to the written form alone.
        QTest::newRow("grouped text") << R"({"x":"1,234.50"})" << 0.0 << "GHS 0.00"
                                      << "0.00";
        QTest::newRow("empty text") << R"({"x":""})" << 0.0 << "GHS 0.00"
                                    << "0.00";
        QTest::newRow("missing") << R"({})" << 0.0 << "GHS 0.00"
                                 << "0.00";
        QTest::newRow("null") << R"({"x":null})" << 0.0 << "GHS 0.00"
                              << "0.00";
        // Shows three rules at once: the sign goes between the currency and the digits, thousands
        // are grouped, and the third decimal is rounded away, .891 to .89.
        QTest::newRow("negative") << R"({"x":-1234567.891})" << -1234567.891 << "GHS -1,234,567.89"
                                  << "-1,234,567.89";
        QTest::newRow("negative text") << R"({"x":"-0.5"})" << -0.5 << "GHS -0.50"
                                       << "-0.50";
        // A flag isn't taken as a number: true reads as 0, not 1.
        QTest::newRow("a flag") << R"({"x":true})" << 0.0 << "GHS 0.00"
                                << "0.00";
    }
    void figures()
    {
        QFETCH(QString, answer);
        QFETCH(double, number);
        QFETCH(QString, money);
        QFETCH(QString, plain);
        // The parsed value has to stay in a variable, because if_contains returns a pointer into
        // it. For a missing key that pointer is null, which is how the "missing" row reaches
        // ledgerNumber.
        const json::bj::value v = json::parse(answer);
        const double read = ledgerNumber(v.as_object().if_contains("x"));
        // QCOMPARE on doubles allows a tiny relative difference, which shrinks to nothing at zero,
        // so the rows expecting 0.0 need exactly 0.
        QCOMPARE(read, number);
        // Both texts are made from the number just read, so a row follows a figure the whole way
        // from the answer to the screen.
        QCOMPARE(ledgerMoney(QStringLiteral("GHS"), read), money);
        QCOMPARE(plainAmount(read), plain);
    }

    void days_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("written");
        // A moment with a zone is its UTC day, whatever the local zone; one
        // without is the day it names.
        QTest::newRow("utc late") << "2026-03-05T23:30:00.000Z"
                                  << "05/03/26"
                                  << "5 Mar 2026";
        // Half past midnight at +02:00 is 22:30 UTC on the day before, so the 6th in the text
        // becomes the 5th.
        QTest::newRow("offset") << "2026-03-06T00:30:00+02:00"
                                << "05/03/26"
                                << "5 Mar 2026";
        QTest::newRow("local late") << "2026-03-05T23:30:00.000"
                                    << "05/03/26"
                                    << "5 Mar 2026";
        // Half an hour after midnight on the day the clocks go forward. A detour through UTC would
        // move this to 28 March in a zone ahead of it, so the day has to be taken as named.
        QTest::newRow("local early") << "2026-03-29T00:30:00"
                                     << "29/03/26"
                                     << "29 Mar 2026";
        QTest::newRow("bare day") << "2026-12-31"
                                  << "31/12/26"
                                  << "31 Dec 2026";
        // Text that holds no date gives an empty string in both forms, not the text itself.
        QTest::newRow("no date") << "yesterday"
                                 << ""
                                 << "";
    }
    // Reads one text through both writers, the short form for lists and the long one, since the
    // two must agree on the day.
    void days()
    {
        QFETCH(QString, text);
        QFETCH(QString, listed);
        QFETCH(QString, written);
        QCOMPARE(listDay(text), listed);
        QCOMPARE(longDayOf(text), written);
    }

    // Follows accounts from the answer into the groups of the chart. ASSET comes before EQUITY
    // although the answer names an equity account first, and a group without accounts gets no
    // entry.
    void chartGroupsInOrder()
    {
        // The second code arrives as a number and must read as the text "1100". The third account
        // has a group the chart doesn't know, and the fourth has neither a group nor an id.
        const QList<Account> accounts = accountsOf(json::parse(std::string_view(
            R"([{"id":"a1","code":"3000","name":"Equity","type":"EQUITY","group":"EQUITY"},
                {"id":"a2","code":1100,"name":"Cash","type":"CASH","group":"ASSET"},
                {"id":"a3","code":"9","name":"Odd","type":"X","group":"OTHER"},
                {"code":"9","name":"No group"},
                {"id":"a5","code":"1200","name":"Bank","type":"BANK","group":"ASSET"}])")));
        QStringList shown;
        for (const ChartGroup &g : chartGroups(accounts)) {
            QStringList codes;
            for (const Account &a : g.accounts)
                codes << a.code;
            shown << g.group + u':' + codes.join(u',');
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("ASSET:1100,1200"), QStringLiteral("EQUITY:3000")}));
        QCOMPARE(accounts.size(), 5); // the ones in no group stay for the other views
        // An account without an id is kept with an empty one instead of being refused.
        QCOMPARE(accounts.at(3).id, std::nullopt);
        // The answer must be a bare array of objects. A list wrapped in an object and an array of
        // plain numbers are both format errors, not empty lists.
        QVERIFY_THROWS_EXCEPTION(json::FormatError,
                                 accountsOf(json::parse(std::string_view(R"({"accounts":[]})"))));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, accountsOf(json::parse(std::string_view(R"([1,2])"))));
    }

    // Each row gives the account being edited, the typed text and the exact body to send. The
    // account's id is not part of the body.
    void accountForm_data()
    {
        QTest::addColumn<QString>("account"); // "" for a new one
        QTest::addColumn<QString>("typedCode");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("body"); // with the form's type kept
        // Blanks around the code and name are cut, but the two blanks inside "Repairs  and parts"
        // stay. A new account starts with the type EXPENSE.
        QTest::newRow("new") << ""
                             << "  6500 "
                             << " Repairs  and parts "
                             << R"({"code":"6500","name":"Repairs  and parts","type":"EXPENSE"})";
        QTest::newRow("edited") << R"({"id":"a","code":"1100","name":"Cash","type":"CASH"})"
                                << "1100"
                                << "Cash"
                                << R"({"code":"1100","name":"Cash","type":"CASH"})";
        // A type not among the ten is kept as it was.
        QTest::newRow("odd type") << R"({"id":"a","code":"7","name":"X","type":"ODD"})"
                                  << "7"
                                  << "X"
                                  << R"({"code":"7","name":"X","type":"ODD"})";
        // An account that came without a type takes the same default as a new one, EXPENSE.
        QTest::newRow("no type") << R"({"id":"a","code":"7","name":"X"})"
                                 << "7"
                                 << "X"
                                 << R"({"code":"7","name":"X","type":"EXPENSE"})";
    }
    void accountForm()
    {
        QFETCH(QString, account);
        QFETCH(QString, typedCode);
        QFETCH(QString, typedName);
        QFETCH(QString, body);
        const std::optional<Account> edited =
            account.isEmpty() ? std::nullopt
                              : std::optional<Account>(Account::fromJson(json::parse(account).as_object()));
        // The draft takes its type from the account, or the default. The code and name are then
        // overwritten as if typed, so the type is the one value in the body that the draft itself
        // supplied.
        AccountDraft draft = AccountDraft::of(edited);
        draft.code = typedCode;
        draft.name = typedName;
        // The body is compared as text, so the order of its keys counts too.
        QCOMPARE(QString::fromStdString(json::writeJson(json::bj::value(accountBody(draft)))), body);
    }

private:
    QString m_zone;
};

// Written out instead of using a QTest main macro, because the class takes a zone in its
// constructor and runs more than once. The application object has to exist before the first run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return test::runInEachZone<TestAccountingRecords>(argc, argv);
}

#include "tst_accounting_records.moc"
