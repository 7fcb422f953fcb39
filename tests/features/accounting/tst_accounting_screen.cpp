// The accounting screen against the in-process stand-in: what it asks for
// when it opens and on each chip, the custom range, the balance sheet's
// moment; the app bar per role; the newest of two loads shown and printed,
// and never one view's answer drawn as another; refusals and no answer; the
// general ledger with its picker; printing. Runs under each time zone.
#include "features/accounting/accounting_screen.h"
#include "features/accounting/frame/range_bar.h"
#include "features/accounting/statements/sheet_lines_view.h"

#include "shared/date_range_sheet.h"
#include "shared/empty_state.h"
#include "shared/ui/block_document.h"
#include "shared/ui/block_table.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/segmented_control.h"

#include "signed_in_rig.h"
#include "zone_runs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <atomic>

using namespace tandivo;
using namespace tandivo::accounting;
using namespace tandivo::test;

namespace {

// failures() counts these three after Retry, so a new account here changes the number it expects.
// Tests that need another list, such as one without 1100, replace the reply before they open the
// screen.
const char *kAccounts = R"([{"id":"a1","code":"1100","name":"Cash on Hand","type":"CASH","group":"ASSET"},
  {"id":"a2","code":"1200","name":"Bank","type":"BANK","group":"ASSET"},
  {"id":"a3","code":"6100","name":"Rent","type":"EXPENSE","group":"EXPENSE"}])";

// One figure fills sales, gross and net profit, as there are no costs, so a test can tell two
// answers apart by it. to_string writes six decimals: 1500 goes out as 1500.000000 and must be
// shown as GHS 1,500.00.
std::string profitLoss(double sales)
{
    return R"({"income":[{"name":"Sales","amount":)" + std::to_string(sales) + R"(}],"incomeTotal":)" +
           std::to_string(sales) + R"(,"cogs":0,"grossProfit":)" + std::to_string(sales) +
           R"(,"expense":[],"expenseTotal":0,"netProfit":)" + std::to_string(sales) + "}";
}

// Assets of 100 against liabilities of 0 and equity of 100: the sums agree with the "balanced"
// flag, so the green status line is right whichever of the two it is drawn from.
const char *kBalanced = R"({"assets":[{"name":"Cash","amount":100}],"totalAssets":100,"liabilities":[],
  "totalLiabilities":0,"equity":[{"name":"Owner","amount":100}],"totalEquity":100,
  "totalLiabilitiesAndEquity":100,"balanced":true})";

// Has an answer ready for each view, so a test changes just the replies it is about. open()
// returns while the load is still running; wait for shown() before reading lines, labels or
// queries.
struct AccountingRig : SignedInRig
{
    explicit AccountingRig(const QString &role = QStringLiteral("ADMIN")) : SignedInRig(role)
    {
        // Nine o'clock sharp on 5 March 2026 is "now" in the queries, where it appears as
        // 2026-03-05T09%3A00%3A00.000.
        clock.fixed = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
        server.reply("GET", "/accounting/accounts", Reply::json(kAccounts));
        server.reply("GET", "/accounting/reports/profit-loss", Reply::json(profitLoss(1500)));
        server.reply("GET", "/accounting/reports/balance-sheet", Reply::json(kBalanced));
        server.reply("GET", "/accounting/reports/trial-balance",
                     Reply::json(R"({"accounts":[],"totalDebit":0,"totalCredit":0})"));
        server.reply(
            "GET", "/accounting/reports/general-ledger",
            Reply::json(R"({"account":{"code":"1100","name":"Cash on Hand"},"lines":[],"balance":-12})"));
        server.reply("GET", "/accounting/journal-entries", Reply::json("[]"));
        server.reply("GET", "/accounting/expenses", Reply::json("[]"));
        navigator.resize(1366, 768);
    }
    // This name hides the base's template of the same name, so the call has to be qualified with
    // ScreenRig.
    AccountingScreen *open()
    {
        auto *screen = ScreenRig::open<AccountingScreen>();
        return screen;
    }
    AccountingScreen *screen() const { return static_cast<AccountingScreen *>(navigator.top()); }
    // False with no screen on top as well as with no answer shown yet, so it can be polled from
    // the moment of opening.
    bool shown() const { return screen() && screen()->shown() != nullptr; }
    // Each line is compared as one text holding its kind, label, amount and style, such as
    // "row|Closing balance|GHS -12.00|bold|red|flush"; a lost colour fails just like a wrong
    // amount. The name picks which block of lines is read.
    QStringList lines(const char *name = "statementLines") const
    {
        QStringList out;
        for (const SheetLine &l : child<SheetLinesView>(name)->lines())
            out << l.describe();
        return out;
    }
    QStringList heading() const { return lines("sheetHeading"); }
    void chooseView(const char *id) const
    {
        child<QPushButton>((std::string("accountingViews_") + id).c_str())->click();
    }
    void pressChip(const char *key) const
    {
        child<QPushButton>((std::string("rangeChips_") + key).c_str())->click();
    }
    // The query as it was sent, with a colon as %3A, so the encoding and the order of the
    // parameters are tested too. At least one request to the path must have been recorded.
    std::string lastQuery(const std::string &path) const
    {
        return server.requestsTo("GET", path).back().rawQuery;
    }
    int count(const std::string &path) const { return server.countOf("GET", path); }
    // The order is that of the list below, not of the app bar, and the expected lists must follow
    // it. An action that can be seen but not pressed is marked "(off)".
    QStringList visibleActions() const
    {
        QStringList out;
        for (const char *name : {"recordExpense", "newJournalEntry", "newAccount", "printStatement",
                                 "rebuildLedger", "refreshAccounting"}) {
            auto *b = child<QToolButton>(name);
            // isHidden() asks whether the button itself was hidden. isVisible() would be false for
            // all of them in the tests that never show the window.
            if (!b->isHidden())
                out << QString::fromLatin1(name) + (b->isEnabled() ? QString() : QStringLiteral("(off)"));
        }
        return out;
    }
    DateRangeSheet *sheet() const { return navigator.findChild<DateRangeSheet *>(); }
    QString snackOrEmpty() const { return snack(); }
};

// The printed page is a local file whose URL was handed to the launcher. A file that cannot be
// read gives an empty text, so the checks on its content then fail.
QString statementOfPage(const QUrl &url)
{
    QFile page(url.toLocalFile());
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

} // namespace

// Each test has its own rig and so its own request counts, starting from zero. The slots are
// private, which the Qt test runner accepts, and are found through the .moc included at the end.
class TestAccountingScreen : public QObject
{
    Q_OBJECT

public:
    explicit TestAccountingScreen(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void opensOnTheYearsProfitAndLoss()
    {
        AccountingRig rig;
        rig.open();
        // Checked straight after opening, before the event loop has run to bring an answer in.
        QVERIFY(rig.child<QWidget>("accountingLoading")->isVisibleTo(rig.navigator.top()));
        QTRY_VERIFY(rig.shown());
        QCOMPARE(rig.count("/accounting/accounts"), 1);
        // The year runs from 1 January at midnight to now, not to 31 December. The times carry no
        // offset, so the text must be the same in each time zone.
        QCOMPARE(rig.lastQuery("/accounting/reports/profit-loss"),
                 "from=2026-01-01T00%3A00%3A00.000&to=2026-03-05T09%3A00%3A00.000");
        QCOMPARE(rig.heading(), (QStringList{"shop|My Shop", "title|Profit & Loss",
                                             "range|This year (1 Jan 2026 – 5 Mar 2026)", "accentRule"}));
        QVERIFY(rig.lines().contains(QStringLiteral("row|Sales|GHS 1,500.00")));
        QCOMPARE(rig.child<QLabel>("rangeLabel")->text(),
                 QStringLiteral("This year (1 Jan 2026 – 5 Mar 2026)"));
        QVERIFY(rig.child<QPushButton>("rangeChips_year")->isChecked());
        QCOMPARE(rig.child<ui::SegmentedControl>("accountingViews")->value(), QStringLiteral("pl"));
    }

    // The view selector by the arrows and Enter, a chip by Space.
    void viewsAndChipsFromTheKeyboard()
    {
        AccountingRig rig;
        rig.navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig.navigator));
        rig.open();
        QTRY_VERIFY(rig.shown());
        auto *pl = rig.child<QPushButton>("accountingViews_pl");
        pl->setFocus();
        // The arrow moves the focus to the next segment, the balance sheet, and Enter chooses it;
        // that is why Enter goes to focusWidget() and not to pl.
        QTest::keyClick(pl, Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(rig.shown());
        QCOMPARE(rig.screen()->view(), View::balanceSheet);
        auto *month = rig.child<QPushButton>("rangeChips_month");
        month->setFocus();
        QTest::keyClick(month, Qt::Key_Space);
        QTRY_VERIFY(rig.shown());
        // The balance sheet's query does not depend on the chip, so it cannot show that Space
        // worked. The kind of range is checked for that.
        QCOMPARE(rig.screen()->rangeKind(), RangeKind::month);
        QCOMPARE(rig.lastQuery("/accounting/reports/balance-sheet"), "asOf=2026-03-05T09%3A00%3A00.000");
    }

    void chipsAndTheBalanceSheetsMoment()
    {
        AccountingRig rig;
        rig.open();
        QTRY_VERIFY(rig.shown());
        // The chip that is on loads again.
        rig.pressChip("year");
        // The count shows that the second press really asked again; what is on the screen would
        // look the same either way, as the reply has not changed.
        QTRY_COMPARE(rig.count("/accounting/reports/profit-loss"), 2);
        QTRY_VERIFY(rig.shown());
        rig.pressChip("month");
        QTRY_VERIFY(rig.shown());
        QCOMPARE(rig.lastQuery("/accounting/reports/profit-loss"),
                 "from=2026-03-01T00%3A00%3A00.000&to=2026-03-05T09%3A00%3A00.000");
        // The balance sheet is asked for as of now whatever the chip, and says so.
        for (const char *chip : {"month", "year", "all"}) {
            // Chosen again on each pass, so the view's own button and then the chip each ask for
            // the balance sheet, and the last query must still be the plain moment without from or
            // to.
            rig.chooseView("bs");
            rig.pressChip(chip);
            QTRY_VERIFY(rig.shown());
            QCOMPARE(rig.lastQuery("/accounting/reports/balance-sheet"), "asOf=2026-03-05T09%3A00%3A00.000");
            QCOMPARE(rig.child<QLabel>("rangeLabel")->text(), QStringLiteral("As of 5 Mar 2026"));
        }
        QVERIFY(rig.lines().contains(QStringLiteral("status|Balanced|green")));
    }

    void customRange()
    {
        AccountingRig rig;
        rig.open();
        QTRY_VERIFY(rig.shown());
        // The count before the sheet opens: dismissing it must leave the count as it is, and
        // choosing a range must raise it by exactly one.
        const int asked = rig.count("/accounting/reports/profit-loss");
        // Dismissed: the year stays, nothing loads.
        rig.pressChip("custom");
        QTRY_VERIFY(rig.sheet());
        // With no custom range chosen yet, the sheet starts from the one in use, the year up to
        // today.
        QCOMPARE(rig.sheet()->findChild<QPushButton *>(QStringLiteral("fromBox"))->text(),
                 QStringLiteral("1 Jan 2026"));
        QCOMPARE(rig.sheet()->findChild<QPushButton *>(QStringLiteral("toBox"))->text(),
                 QStringLiteral("5 Mar 2026"));
        rig.sheet()->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        // Pressing "custom" must not leave that chip on when the sheet is cancelled; the mark goes
        // back to the range still in use.
        QTRY_VERIFY(rig.child<QPushButton>("rangeChips_year")->isChecked());
        test::spin(50);
        QCOMPARE(rig.count("/accounting/reports/profit-loss"), asked);
        QCOMPARE(rig.screen()->rangeKind(), RangeKind::year);
        // "Today" ends now in the sheet, but the range sends the day's last second.
        QTRY_VERIFY(!rig.sheet());
        rig.pressChip("custom");
        QTRY_VERIFY(rig.sheet());
        // The presets share one object name, so the button is picked by its text.
        for (QPushButton *b : rig.sheet()->findChildren<QPushButton *>(QStringLiteral("preset")))
            if (b->text() == u"Today")
                b->click();
        QTRY_COMPARE(rig.count("/accounting/reports/profit-loss"), asked + 1);
        QTRY_VERIFY(rig.shown());
        // The range ends at 23:59:59, though the clock stands at 9:00, so anything booked later
        // that day is still covered. Compare the year and month chips, which end now.
        QCOMPARE(rig.lastQuery("/accounting/reports/profit-loss"),
                 "from=2026-03-05T00%3A00%3A00.000&to=2026-03-05T23%3A59%3A59.000");
        QCOMPARE(rig.child<QLabel>("rangeLabel")->text(), QStringLiteral("5 Mar 2026 – 5 Mar 2026"));
        QVERIFY(rig.child<QPushButton>("rangeChips_custom")->isChecked());
        // The sheet opens again on the range chosen.
        QTRY_VERIFY(!rig.sheet());
        rig.pressChip("custom");
        QTRY_VERIFY(rig.sheet());
        QCOMPARE(rig.sheet()->findChild<QPushButton *>(QStringLiteral("fromBox"))->text(),
                 QStringLiteral("5 Mar 2026"));
        rig.sheet()->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        QTRY_VERIFY(!rig.sheet());
        // Cancelled this time with a custom range in use, so the custom chip stays on. Cancelling
        // returns to the previous choice, not to the year.
        QVERIFY(rig.child<QPushButton>("rangeChips_custom")->isChecked());
    }

    // The rules behind the rows: print goes with the three statements (pl, bs, tb), not with the
    // general ledger. Rebuild, a new entry and a new account are for the administrator; a manager
    // can record an expense and refresh.
    void actionsPerRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("actions");
        const QString admin = QStringLiteral("ADMIN");
        const QString manager = QStringLiteral("MANAGER");
        QTest::newRow("admin, P&L") << admin << "pl"
                                    << QStringList{"printStatement", "rebuildLedger", "refreshAccounting"};
        QTest::newRow("admin, journals")
            << admin << "entries" << QStringList{"newJournalEntry", "rebuildLedger", "refreshAccounting"};
        QTest::newRow("admin, expenses")
            << admin << "expenses" << QStringList{"recordExpense", "rebuildLedger", "refreshAccounting"};
        QTest::newRow("admin, accounts")
            << admin << "coa" << QStringList{"newAccount", "rebuildLedger", "refreshAccounting"};
        QTest::newRow("admin, ledger") << admin << "gl" << QStringList{"rebuildLedger", "refreshAccounting"};
        QTest::newRow("manager, balance sheet")
            << manager << "bs" << QStringList{"printStatement", "refreshAccounting"};
        QTest::newRow("manager, trial balance")
            << manager << "tb" << QStringList{"printStatement", "refreshAccounting"};
        QTest::newRow("manager, journals") << manager << "entries" << QStringList{"refreshAccounting"};
        QTest::newRow("manager, expenses")
            << manager << "expenses" << QStringList{"recordExpense", "refreshAccounting"};
        QTest::newRow("manager, accounts") << manager << "coa" << QStringList{"refreshAccounting"};
    }
    void actionsPerRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, view);
        QFETCH(QStringList, actions);
        AccountingRig rig(role);
        rig.open();
        QTRY_VERIFY(rig.shown());
        // The bytes made by toLatin1() live until the end of this statement, which is long enough
        // because chooseView() copies them into its own string.
        rig.chooseView(view.toLatin1().constData());
        QTRY_VERIFY(rig.shown());
        QCOMPARE(rig.visibleActions(), actions);
    }

    void printWaitsForTheFirstLoad()
    {
        AccountingRig rig(QStringLiteral("MANAGER"));
        rig.server.reply("GET", "/accounting/reports/profit-loss", Reply::hang());
        rig.open();
        // The request must have reached the server before answerHung() is called, or there would
        // be no request to answer.
        QTRY_COMPARE(rig.count("/accounting/reports/profit-loss"), 1);
        // The print button is there but off until a statement has loaded. Refresh stays on, so a
        // load that hangs can be asked for again.
        QCOMPARE(rig.visibleActions(), (QStringList{"printStatement(off)", "refreshAccounting"}));
        rig.server.answerHung(Reply::json(profitLoss(10)));
        QTRY_COMPARE(rig.visibleActions(), (QStringList{"printStatement", "refreshAccounting"}));
    }

    // The first load's answer comes last: the newest is shown and printed.
    void newestLoadWins()
    {
        AccountingRig rig;
        std::atomic<int> asked = 0;
        // The first request gets 111 after 600 ms, each later one 222 at once, so the answers come
        // back in the reverse order of the requests. The counter is atomic because it is raised in
        // the handler and read in the test.
        rig.server.route("GET", "/accounting/reports/profit-loss", [&asked](const RecordedRequest &) {
            return ++asked == 1 ? Reply::json(profitLoss(111)).delayed(600) : Reply::json(profitLoss(222));
        });
        rig.open();
        // The chip may be pressed only after the first request is in; otherwise the month's
        // request could be the one to draw the slow 111.
        QTRY_COMPARE(asked.load(), 1);
        rig.pressChip("month");
        QTRY_VERIFY(rig.shown());
        QVERIFY(rig.lines().contains(QStringLiteral("row|Sales|GHS 222.00")));
        // 800 ms is longer than the 600 ms delay, so the old answer has come in by now and has had
        // its chance to replace the new one. Keep this wait the longer of the two.
        test::spin(800);
        QVERIFY(rig.lines().contains(QStringLiteral("row|Sales|GHS 222.00")));
        QVERIFY(!rig.screen()->isLoading());
        // Printing is tested after the late answer, since it could read a different copy of the
        // data from the one drawn. The page must carry 222.00 and the month, both from the second
        // load.
        test::wait(rig.screen()->print());
        QTRY_COMPARE(rig.devices.launcher.opened.size(), 1);
        const QString page = statementOfPage(rig.devices.launcher.opened[0].url);
        QVERIFY(page.contains(QStringLiteral("<td>Sales</td><td class=\"r\">222.00</td>")));
        QVERIFY(page.contains(QStringLiteral("This month (1 Mar 2026 – 5 Mar 2026)")));
    }

    // A Profit & Loss answer arriving after the switch to the balance sheet
    // is never drawn as a balance sheet ("Out of balance").
    void switchingViewsDuringALoad()
    {
        AccountingRig rig;
        // The delay keeps this answer under way during the switch; the wait of 700 ms further down
        // must stay longer than these 500 ms for the answer to arrive inside the test.
        rig.server.reply("GET", "/accounting/reports/profit-loss", Reply::json(profitLoss(5)).delayed(500));
        rig.open();
        QTRY_COMPARE(rig.count("/accounting/reports/profit-loss"), 1);
        rig.chooseView("bs");
        QTRY_VERIFY(rig.shown());
        test::spin(700);
        // The shown answer keeps the question it belongs to, so the view is checked there and then
        // again in the heading, the lines and the range label.
        QCOMPARE(rig.screen()->shown()->ask.view, View::balanceSheet);
        QCOMPARE(rig.heading().at(1), QStringLiteral("title|Balance Sheet"));
        QVERIFY(rig.lines().contains(QStringLiteral("status|Balanced|green")));
        QCOMPARE(rig.child<QLabel>("rangeLabel")->text(), QStringLiteral("As of 5 Mar 2026"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("fate"); // 0: a refusal, 1: no answer, 2: an answer of the wrong shape
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The body for 403 is empty, so the message must come from the application. For 500 the
        // server's own "error" text must be shown.
        QTest::newRow("refused") << "/accounting/reports/profit-loss" << 0 << 403
                                 << "You do not have permission to do that.";
        QTest::newRow("the service's error") << "/accounting/accounts" << 0 << 500 << "Ledger locked";
        QTest::newRow("no answer") << "/accounting/accounts" << 1 << 0
                                   << "Could not load: No connection to the server.";
        // Just the prefix is expected here, as the rest depends on how the reading of the wrong
        // shape fails. Status is not used for fates 1 and 2.
        QTest::newRow("accounts not a list") << "/accounting/accounts" << 2 << 0 << "Could not load: ";
    }
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(int, fate);
        QFETCH(int, status);
        QFETCH(QString, message);
        AccountingRig rig;
        const std::string p = path.toStdString();
        if (fate == 0)
            rig.server.reply("GET", p,
                             Reply::json(status == 403 ? R"({})" : R"({"error":"Ledger locked"})", status));
        else if (fate == 1)
            rig.server.reply("GET", p, Reply::drop());
        else
            rig.server.reply("GET", p, Reply::json(R"({"accounts":[]})"));
        rig.open();
        QTRY_VERIFY(rig.maybeChild<EmptyState>("accountingFailed"));
        QVERIFY(rig.child<EmptyState>("accountingFailed")->isVisibleTo(rig.navigator.top()));
        QString shown;
        // Each label's text ends in a line break, so "Could not load\n" matches the title alone
        // and not a message that begins "Could not load: ".
        for (QLabel *l : rig.child<EmptyState>("accountingFailed")->findChildren<QLabel *>())
            shown += l->text() + u'\n';
        QVERIFY2(shown.contains(QStringLiteral("Could not load\n")), qPrintable(shown));
        QVERIFY2(shown.contains(message), qPrintable(shown));
        // In the "refused" row the accounts did arrive and only the statement failed, yet the list
        // stays empty: a load that fails keeps none of its parts.
        QVERIFY(rig.screen()->accounts().isEmpty());
        QCOMPARE(rig.visibleActions(),
                 (QStringList{"printStatement(off)", "rebuildLedger", "refreshAccounting"}));
        // The selector stays usable; Retry loads again.
        rig.server.reply("GET", p,
                         Reply::json(p == "/accounting/accounts" ? kAccounts : profitLoss(9).c_str()));
        for (QPushButton *b : rig.child<EmptyState>("accountingFailed")->findChildren<QPushButton *>())
            b->click();
        QTRY_VERIFY(rig.shown());
        // After Retry both parts of the load are in, whichever of them had failed: the statement
        // is shown and the three accounts are kept.
        QCOMPARE(rig.screen()->accounts().size(), 3);
    }

    void emptyAccountListIsAskedAgain()
    {
        AccountingRig rig;
        rig.server.reply("GET", "/accounting/accounts", Reply::json("[]"));
        rig.open();
        QTRY_VERIFY(rig.shown());
        rig.chooseView("tb");
        QTRY_VERIFY(rig.shown());
        // A list that came back empty is not taken as loaded, so the next view asks once more: one
        // request on opening and one for the trial balance.
        QCOMPARE(rig.count("/accounting/accounts"), 2);
        // The chart of accounts reads the list itself, with no dates.
        rig.chooseView("coa");
        QTRY_VERIFY(rig.shown());
        QCOMPARE(rig.count("/accounting/accounts"), 3);
        QCOMPARE(rig.lastQuery("/accounting/accounts"), "");
        // The chart of accounts has no period, so the chips are hidden along with the dates
        // missing from its query.
        QVERIFY(rig.child<RangeBar>("rangeBar")->isHidden());
    }

    void onlyManagersAndAdministrators()
    {
        AccountingRig rig(QStringLiteral("CASHIER"));
        rig.open();
        QVERIFY(rig.child<QWidget>("notPermitted")->isVisibleTo(rig.navigator.top()));
        // The refusal is drawn at once, so the event loop has to run for a while to show that no
        // request follows behind it.
        test::spin(50);
        QCOMPARE(rig.count("/accounting/accounts"), 0);
        QCOMPARE(rig.count("/accounting/reports/profit-loss"), 0);
    }

    void closedWhileItsRequestHangs()
    {
        AccountingRig rig;
        rig.server.reply("GET", "/accounting/accounts", Reply::hang());
        rig.open();
        // Closing before the request is out would test nothing: the answer has to find its screen
        // gone.
        QTRY_COMPARE(rig.count("/accounting/accounts"), 1);
        rig.closeTop();
        rig.server.answerHung(Reply::json(kAccounts));
        test::spin(100);
        // The statement is asked for after the accounts have come, so a count of zero shows that
        // the late answer did not carry the closed screen's load on. No snack may tell of it
        // either.
        QCOMPARE(rig.count("/accounting/reports/profit-loss"), 0);
        QVERIFY(rig.snack().isEmpty());
    }

    void generalLedger()
    {
        AccountingRig rig;
        // Account 1100, the ledger's first choice, is left out of this list on purpose.
        rig.server.reply("GET", "/accounting/accounts",
                         Reply::json(R"([{"code":"1200","name":"Bank"},{"code":"6100","name":"Rent"}])"));
        rig.open();
        QTRY_VERIFY(rig.shown());
        // 1100 is asked for whatever the list holds; no account of the list is chosen then.
        rig.chooseView("gl");
        QTRY_VERIFY(rig.shown());
        QCOMPARE(rig.lastQuery("/accounting/reports/general-ledger"),
                 "from=2026-01-01T00%3A00%3A00.000&to=2026-03-05T09%3A00%3A00.000&code=1100");
        auto *box = rig.child<QComboBox>("ledgerAccount");
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QStringLiteral("1200 · Bank"));
        // No entry is selected, because selecting the first would name Bank above the ledger of
        // 1100. The heading takes its name from the ledger's own answer.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(rig.heading().at(1), QStringLiteral("title|General Ledger — 1100 Cash on Hand"));
        QCOMPARE(rig.lines("ledgerLines"), (QStringList{"note|No movements in this period.",
                                                        "row|Closing balance|GHS -12.00|bold|red|flush"}));
        // Another account: its ledger, the range kept.
        rig.server.reply("GET", "/accounting/reports/general-ledger",
                         Reply::json(R"({"account":{"code":"1200","name":"Bank"},"lines":[
                           {"date":"2026-03-05T23:30:00.000","memo":"Sale","debit":100,"credit":0,"balance":100},
                           {"date":"2026-03-06","reference":"R-2","debit":0,"credit":"250","balance":-150}],
                           "balance":-150})"));
        // The range is changed before the account, so that the next query can show the month kept
        // while the code changes to 1200.
        rig.pressChip("month");
        QTRY_VERIFY(rig.shown());
        // The box is looked up again after the load, so the test does not depend on the earlier
        // widget still being there.
        box = rig.child<QComboBox>("ledgerAccount");
        box->setCurrentIndex(0);
        // Qt emits activated() when the user picks an entry, not when code calls
        // setCurrentIndex(), so the signal is sent by hand after the index is set.
        Q_EMIT box->activated(0);
        QTRY_VERIFY(rig.maybeChild<ui::BlockTable>("ledgerTable"));
        QTRY_VERIFY(rig.shown());
        QCOMPARE(rig.lastQuery("/accounting/reports/general-ledger"),
                 "from=2026-03-01T00%3A00%3A00.000&to=2026-03-05T09%3A00%3A00.000&code=1200");
        QCOMPARE(rig.child<QComboBox>("ledgerAccount")->currentIndex(), 0);
        // 23:30 on 5 March must stay 05/03/26 in each time zone. A side that is zero is left
        // blank, not shown as 0.00.
        QCOMPARE(
            tableRows(rig.child<ui::BlockTable>("ledgerTable")->view()),
            (QStringList{"05/03/26 | Sale | 100.00 |  | 100.00", "06/03/26 | R-2 |  | 250.00 | -150.00"}));
        QCOMPARE(rig.lines("ledgerClosing"), QStringList{"row|Closing balance|GHS -150.00|bold|red|flush"});
        QCOMPARE(rig.visibleActions(), (QStringList{"rebuildLedger", "refreshAccounting"}));
    }

    void trialBalanceTable()
    {
        AccountingRig rig;
        // The totals do not follow from the one account, whose credit is 0 while totalCredit is
        // 50. Whoever changes the figures should keep them apart: equal ones could not tell the
        // server's total from a sum made on the screen.
        rig.server.reply("GET", "/accounting/reports/trial-balance",
                         Reply::json(R"({"accounts":[{"code":"1100","name":"Cash","debit":50,"credit":0}],
                                         "totalDebit":50,"totalCredit":50})"));
        rig.open();
        QTRY_VERIFY(rig.shown());
        rig.chooseView("tb");
        QTRY_VERIFY(rig.shown());
        const ui::Block &block = rig.child<ui::BlockDocument>("trialBalanceTable")->block();
        // One row for the account and one for the total, which is drawn as a row of the same
        // table.
        QCOMPARE(block.rows.size(), 2);
        QCOMPARE(block.rows.at(1).cells.at(1).text, QStringLiteral("TOTAL"));
        QCOMPARE(block.rows.at(1).cells.at(3).text, QStringLiteral("GHS 50.00"));
    }

    void printFailure()
    {
        AccountingRig rig(QStringLiteral("MANAGER"));
        // The launcher reports that it could not open the page. The page has been written by then,
        // which is why the message can say where it is.
        rig.devices.launcher.succeed = false;
        rig.open();
        QTRY_VERIFY(rig.shown());
        rig.child<QToolButton>("printStatement")->click();
        // The failure names the page it saved, to open by hand.
        QTRY_VERIFY(rig.snack().startsWith(
            QStringLiteral("Print failed: No browser opened the page to print. It is saved as ")));
        // A failed print leaves the statement on the screen; it is not treated as a failed load.
        QVERIFY(rig.shown());
    }

private:
    QString m_zone;
};

// The one QApplication serves the runs in all the zones, and each test makes and drops its own
// windows within it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return test::runInEachZone<TestAccountingScreen>(argc, argv);
}

#include "tst_accounting_screen.moc"
