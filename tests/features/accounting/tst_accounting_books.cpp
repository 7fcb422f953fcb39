// The accounting screen's books on the in-process stand-in: the chart of
// accounts grouped and kept by administrators only, the account form's
// bodies and refusals (the form stays with what was typed), the journal's
// rows and one entry's lines, and the ledger rebuild: cancelled, done,
// refused, and past its long deadline.
#include "features/accounting/accounting_screen.h"
#include "features/accounting/chart/account_dialog.h"
#include "features/accounting/chart/chart_list.h"
#include "features/accounting/journal/entry_detail_dialog.h"
#include "features/accounting/journal/rebuild_progress_dialog.h"

#include "shared/empty_state.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/record_list_view.h"

#include "confirm_answer.h"
#include "screen_shot.h"
#include "signed_in_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::accounting;
using namespace tandivo::test;

namespace {

// Runs the accounting screen against canned answers and checks both what it shows and what it
// sends. A rig signs in under a role, registers default replies and opens one of the screen's
// views; a test replaces a reply where it needs another, before the request that is to receive it.
// Taps are emitted as table signals, dialogs are looked up under the navigator, and requests are
// counted on the server. What should happen is waited for with QTRY, while what should not happen
// gets a short fixed spin before its absence is checked.
const char *kAccounts =
    R"([{"id":"a5","code":"3000","name":"Owner\u0027s Equity","type":"EQUITY","group":"EQUITY"},
  {"id":"a1","code":"1100","name":"Cash on Hand","type":"CASH","group":"ASSET"},
  {"code":"1999","name":"No id","type":"CASH","group":"ASSET"},
  {"id":"a9","code":"9","name":"Odd","type":"X","group":"OTHER"},
  {"id":"a6","code":"6100","name":"Rent","type":"ODD_TYPE","group":"EXPENSE"}])";

// Holds the server, clock and navigator set up for one test, so that every test and data row
// starts from the same answers and shares no state with the others.
struct BooksRig : SignedInRig
{
    explicit BooksRig(const QString &role = QStringLiteral("ADMIN")) : SignedInRig(role)
    {
        // A fixed morning, the same day as the entry dated in the journal, keeps the screen from
        // depending on the day the tests run.
        clock.fixed = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
        server.reply("GET", "/accounting/accounts", Reply::json(kAccounts));
        server.reply("GET", "/accounting/reports/profit-loss", Reply::json("{}"));
        // The second entry lacks an id, a date and a reference, so one list covers both a row that
        // opens and one that cannot.
        server.reply(
            "GET", "/accounting/journal-entries",
            Reply::json(
                R"([{"id":"je-1","entryNo":"JE-00001","reference":"INV-1","date":"2026-03-05T10:00:00.000",
                                      "journal":"Sales","sourceType":"SALE","total":23},
                                     {"entryNo":"JE-00002","memo":"No id","journal":"General","sourceType":"MANUAL","total":5}])"));
        // One line gives its amounts as numbers and the other as strings; the entry test expects
        // both to be shown alike.
        server.reply(
            "GET", "/accounting/journal-entries/je-1",
            Reply::json(
                R"({"entryNo":"JE-00001","memo":"Sale INV-1","date":"2026-03-05T10:00:00.000","items":[
                                      {"account":{"code":"1100","name":"Cash on Hand"},"debit":23,"credit":0},
                                      {"account":{"code":"4000","name":"Sales"},"debit":"0","credit":"23"}]})"));
        navigator.resize(1366, 768);
    }
    // The cast is unchecked, so this is valid only while an AccountingScreen is on top of the
    // navigator, that is after openOn() has opened it.
    AccountingScreen *screen() const { return static_cast<AccountingScreen *>(navigator.top()); }
    // Waits for the screen to be shown both before and after switching view, so that callers find
    // the chosen view loaded. openOn("coa") presses the button named accountingViews_coa. Replies
    // a test wants on first load must be registered before this call.
    void openOn(const char *view)
    {
        open<AccountingScreen>();
        QTRY_VERIFY(screen()->shown());
        child<QPushButton>((std::string("accountingViews_") + view).c_str())->click();
        QTRY_VERIFY(screen()->shown());
    }
    // Gives null when no such dialog exists, which the tests use as the sign that one was never
    // opened or has gone.
    template <typename D> D *dialog() const { return navigator.findChild<D *>(); }
    // Joins the display text of the first two columns with a bar, in the order shown, so a whole
    // list can be compared at once.
    QStringList listRows(const char *name) const
    {
        QStringList out;
        const QAbstractItemModel *m = child<ui::RecordListView>(name)->table()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString() + u'|' + m->index(r, 1).data().toString();
        return out;
    }
    // A tap, or Enter on the current row.
    void chooseRow(const char *name, int row, bool byKey = false) const
    {
        QTableView *table = child<ui::RecordListView>(name)->table();
        // `row` counts the rows as displayed, headings included, not the accounts in the server's
        // answer.
        const QModelIndex index = table->model()->index(row, 0);
        if (!byKey) {
            Q_EMIT table->clicked(index);
            return;
        }
        // Enter acts on the current row of the table with focus, so both are set before the key is
        // sent.
        table->setCurrentIndex(index);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);
    }
    void tapRecord(const char *name, int row) const
    {
        QTableView *table = child<ui::RecordListView>(name)->table();
        Q_EMIT table->clicked(table->model()->index(row, 0));
    }
    // Counts requests so far, those made while opening the screen included; tests therefore
    // compare with an earlier count or use a path that opening does not touch.
    int count(const std::string &method, const std::string &path) const
    {
        return server.countOf(method, path);
    }
};

// The rows as the list shows them: a heading spans the row; an account's
// code and name are its cells, its type and edit mark drawn from its line.
QStringList chartRows(const ui::RecordListView *list)
{
    QStringList out;
    const QTableView *table = list->table();
    const QAbstractItemModel *m = table->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        // The table's row is translated to the source row first, since the line is looked up by
        // its place in the source and the two need not agree.
        const ChartLine *line = chartLineAt(list, list->sourceRow(r));
        // A heading that fails to cover all columns gets a suffix, so the comparison fails with
        // the reason in its text.
        if (line->isHeading()) {
            out << m->index(r, 0).data().toString() +
                       (table->columnSpan(r, 0) == m->columnCount() ? QString() : QStringLiteral(" (not spanned)"));
            continue;
        }
        out << QStringLiteral("  ") + m->index(r, 0).data().toString() + u' ' + m->index(r, 1).data().toString() +
                   u' ' + line->account.type + (line->editable ? QStringLiteral(" [edit]") : QString());
    }
    return out;
}

} // namespace

class TestAccountingBooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both roles see the same rows and differ only in the edit marks. The account without an id
    // has no mark even for an administrator, the one in group OTHER appears for neither, and ASSET
    // comes before EQUITY although the answer lists equity first.
    void chartPerRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("administrator") << "ADMIN"
                                       << QStringList{"ASSET",
                                                      "  1100 Cash on Hand CASH [edit]",
                                                      "  1999 No id CASH",
                                                      "EQUITY",
                                                      "  3000 Owner's Equity EQUITY [edit]",
                                                      "EXPENSE",
                                                      "  6100 Rent ODD_TYPE [edit]"};
        QTest::newRow("manager") << "MANAGER" << QStringList{"ASSET",
                                                             "  1100 Cash on Hand CASH",
                                                             "  1999 No id CASH",
                                                             "EQUITY",
                                                             "  3000 Owner's Equity EQUITY",
                                                             "EXPENSE",
                                                             "  6100 Rent ODD_TYPE"};
    }
    void chartPerRole()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, rows);
        BooksRig rig(role);
        rig.openOn("coa");
        QCOMPARE(chartRows(rig.child<ui::RecordListView>("chartList")), rows);
        shootScreen(rig.navigator.window(), QStringLiteral("chart-") + role.toLower());
        // A tap or Enter opens the form for an administrator only, never for
        // an account without an id, and never for a heading.
        for (const bool byKey : {false, true}) {
            // Row 1 is account 1100, below the ASSET heading in row 0.
            rig.chooseRow("chartList", 1, byKey);
            // A fixed wait, because for a manager the right outcome is that nothing opens, and
            // there is no event to wait for.
            test::spin(50);
            QCOMPARE(rig.dialog<AccountDialog>() != nullptr, role == u"ADMIN");
            if (auto *d = rig.dialog<AccountDialog>()) {
                QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("accountCode"))->text(), QStringLiteral("1100"));
                d->reject();
            }
            // The rejected form has to be gone before the next rows are tried, or it would be
            // taken for a newly opened one.
            QTRY_VERIFY(!rig.dialog<AccountDialog>());
            // Row 0 is the ASSET heading and row 2 the account without an id; neither may open a
            // form, whatever the role.
            for (const int row : {0, 2}) {
                rig.chooseRow("chartList", row, byKey);
                test::spin(50);
                QVERIFY(!rig.dialog<AccountDialog>());
            }
        }
    }

    void emptyChartShowsNothing()
    {
        BooksRig rig;
        // Takes the place of the rig's default accounts, and must do so before openOn() makes the
        // screen ask.
        rig.server.reply("GET", "/accounting/accounts", Reply::json("[]"));
        rig.openOn("coa");
        QVERIFY(rig.screen()->shown());
        QVERIFY(!rig.maybeChild<ui::RecordListView>("chartList"));
        // Panels may exist as hidden children; it is their being visible that would be wrong.
        for (const EmptyState *panel : rig.screen()->findChildren<EmptyState *>())
            QVERIFY(!panel->isVisible());
    }

    void newAccount()
    {
        BooksRig rig;
        rig.server.reply("POST", "/accounting/accounts",
                         Reply::json(R"({"error":"Another account has the code 1100."})", 422));
        rig.openOn("coa");
        // Taken before the form opens. The later check for exactly one more request also shows
        // that the refused attempt did not reload the accounts.
        const int asked = rig.count("GET", "/accounting/accounts");
        rig.child<QToolButton>("newAccount")->click();
        QTRY_VERIFY(rig.dialog<AccountDialog>());
        AccountDialog *d = rig.dialog<AccountDialog>();
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("New Account"));
        QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("accountType"))->currentText(),
                 QStringLiteral("EXPENSE"));
        d->findChild<QLineEdit *>(QStringLiteral("accountCode"))->setText(QStringLiteral("  1100 "));
        // Spaces at both ends and a double one inside: the request must drop the outer ones and
        // keep the inner pair.
        d->findChild<QLineEdit *>(QStringLiteral("accountName"))->setText(QStringLiteral(" Till  float "));
        d->confirmButton()->click();
        // Refused: said on the form, which keeps what was typed.
        QTRY_COMPARE(d->failureLine()->text(), QStringLiteral("Another account has the code 1100."));
        QVERIFY(d->isVisible());
        // back() is the latest request to the path, here the refused one.
        QCOMPARE(rig.server.requestsTo("POST", "/accounting/accounts").back().body,
                 R"({"code":"1100","name":"Till  float","type":"EXPENSE"})");
        // Trimming applies to the request only; the field still holds its spaces as typed.
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("accountCode"))->text(), QStringLiteral("  1100 "));
        // Replaces the refusal, so the second press on the same form succeeds.
        rig.server.reply("POST", "/accounting/accounts", Reply::json(R"({"id":"a7"})", 201));
        d->findChild<QLineEdit *>(QStringLiteral("accountCode"))->setText(QStringLiteral("1150"));
        d->confirmButton()->click();
        QTRY_VERIFY(!rig.dialog<AccountDialog>());
        // The accounts are asked for again, then the chart.
        QTRY_COMPARE(rig.count("GET", "/accounting/accounts"), asked + 1);
        QTRY_VERIFY(rig.screen()->shown());
        // Success is told by the reloaded chart alone, without a message.
        QVERIFY(rig.snack().isEmpty());
    }

    // A type not among the ten shows none and goes back as it was; a
    // dismissed form sends nothing and loads nothing.
    void editAccount()
    {
        BooksRig rig;
        rig.server.reply("PUT", "/accounting/accounts/a6", Reply::json("{}"));
        rig.openOn("coa");
        // Row 6 counts the three headings: ASSET, two accounts, EQUITY, one account, EXPENSE, then
        // Rent.
        rig.chooseRow("chartList", 6);
        QTRY_VERIFY(rig.dialog<AccountDialog>());
        AccountDialog *d = rig.dialog<AccountDialog>();
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Edit Account"));
        // An index of -1 means nothing is selected, so an unknown type is not passed off as the
        // first one in the box.
        QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("accountType"))->currentIndex(), -1);
        d->reject();
        QTRY_VERIFY(!rig.dialog<AccountDialog>());
        // Gives a wrongly sent request time to arrive before the count is checked to be zero.
        test::spin(50);
        QCOMPARE(rig.count("PUT", "/accounting/accounts/a6"), 0);
        rig.chooseRow("chartList", 6);
        QTRY_VERIFY(rig.dialog<AccountDialog>());
        // Looked up again because the first form is gone and the old pointer must not be used.
        d = rig.dialog<AccountDialog>();
        d->findChild<QLineEdit *>(QStringLiteral("accountName"))->setText(QStringLiteral("Shop rent"));
        d->confirmButton()->click();
        QTRY_VERIFY(!rig.dialog<AccountDialog>());
        // Only the name was edited; code and type have to come back unchanged, the unlisted type
        // included.
        QCOMPARE(rig.server.requestsTo("PUT", "/accounting/accounts/a6").back().body,
                 R"({"code":"6100","name":"Shop rent","type":"ODD_TYPE"})");
    }

    void journalAndOneEntry()
    {
        BooksRig rig(QStringLiteral("MANAGER"));
        rig.openOn("entries");
        // Where an entry has no reference its memo stands after the number, and a missing date
        // leaves its place empty before the first dot.
        QCOMPARE(rig.listRows("journalList"), (QStringList{"JE-00001 · INV-1|05/03/26 · Sales · SALE",
                                                           "JE-00002 · No id| · General · MANUAL"}));
        rig.tapRecord("journalList", 0);
        QTRY_VERIFY(rig.dialog<EntryDetailDialog>());
        EntryDetailDialog *d = rig.dialog<EntryDetailDialog>();
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("JE-00001"));
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("entryCaption"))->text(),
                 QStringLiteral("Sale INV-1  ·  5 Mar 2026"));
        QStringList lines;
        for (QWidget *row : d->findChildren<QWidget *>(QStringLiteral("entryLine")))
            lines << row->findChild<QLabel *>(QStringLiteral("entryAccount"))->text() + u'|' +
                         row->findChild<QLabel *>(QStringLiteral("entryDebit"))->text() + u'|' +
                         row->findChild<QLabel *>(QStringLiteral("entryCredit"))->text();
        // The side that is zero is left blank, whether it came as the number 0 or the string "0",
        // and 23 reads the same from either form.
        QCOMPARE(lines, (QStringList{"1100 Cash on Hand|GHS 23.00|", "4000 Sales||GHS 23.00"}));
        d->findChild<QPushButton *>(QStringLiteral("closeEntry"))->click();
        QTRY_VERIFY(!rig.dialog<EntryDetailDialog>());
        // No id: no request, no dialog.
        rig.tapRecord("journalList", 1);
        test::spin(100);
        // The single request is the one from the first tap, so the tap on the row without an id
        // asked for nothing.
        QCOMPARE(rig.count("GET", "/accounting/journal-entries/je-1"), 1);
        QVERIFY(!rig.dialog<EntryDetailDialog>());
        // A refused detail is said in the snack bar.
        rig.server.reply("GET", "/accounting/journal-entries/je-1", Reply::json("{}", 404));
        rig.tapRecord("journalList", 0);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Not found."));
        QVERIFY(!rig.dialog<EntryDetailDialog>());
    }

    // Every account and amount of an entry shows whole at 1366x768: a long
    // account name wraps, the amount columns are as wide as their widest.
    void anEntryShowsItsAccountsWhole()
    {
        BooksRig rig(QStringLiteral("MANAGER"));
        // The debit of 15260.05 equals the two credits, 4345.52 and 10914.53. The second account
        // name is the long one that has to wrap.
        rig.server.reply(
            "GET", "/accounting/journal-entries/je-1",
            Reply::json(
                R"({"entryNo":"JE-00001","memo":"Lay-by LB-7","date":"2026-03-05T10:00:00.000","items":[
                      {"account":{"code":"1300","name":"Accounts Receivable"},"debit":15260.05,"credit":0},
                      {"account":{"code":"2150","name":"Customer Deposits and Lay-by Payments Held"},"debit":0,"credit":4345.52},
                      {"account":{"code":"4000","name":"Sales"},"debit":0,"credit":10914.53}]})"));
        rig.openOn("entries");
        rig.tapRecord("journalList", 0);
        QTRY_VERIFY(rig.dialog<EntryDetailDialog>());
        EntryDetailDialog *d = rig.dialog<EntryDetailDialog>();
        QTRY_VERIFY(d->isVisible());
        // Tests a label in two steps. Each word must fit the inner width, since wrapping at spaces
        // cannot help a word that is too wide; then a wrapping label needs the height its text
        // takes at that width, and any other must hold the text on one line. An empty amount
        // passes.
        const auto whole = [](const QLabel *l) {
            const QFontMetrics metrics(l->font());
            const int room = l->contentsRect().width();
            for (const QString &word : l->text().split(u' '))
                if (metrics.horizontalAdvance(word) > room)
                    return false;
            return l->wordWrap() ? l->height() >= l->heightForWidth(l->width())
                                 : metrics.horizontalAdvance(l->text()) <= room;
        };
        const QList<QWidget *> rows = d->findChildren<QWidget *>(QStringLiteral("entryLine"));
        QCOMPARE(rows.size(), 3);
        QTest::qWait(100); // laid out at its size
        for (QWidget *row : rows)
            for (const char *name : {"entryAccount", "entryDebit", "entryCredit"}) {
                const QLabel *l = row->findChild<QLabel *>(QLatin1String(name));
                // The label's own text is the failure message, so a cut-off amount or name can be
                // told at once.
                QVERIFY2(whole(l), qPrintable(l->text()));
            }
        QCOMPARE(rows[0]->findChild<QLabel *>(QStringLiteral("entryAccount"))->text(),
                 QStringLiteral("1300 Accounts Receivable"));
        test::shootScreen(rig.navigator.window(), QStringLiteral("accounting-entry-detail"));
        d->findChild<QPushButton *>(QStringLiteral("closeEntry"))->click();
    }

    void emptyJournal()
    {
        BooksRig rig;
        rig.server.reply("GET", "/accounting/journal-entries", Reply::json("[]"));
        rig.openOn("entries");
        auto *empty = rig.child<EmptyState>("accountingBody");
        // Label texts are joined with line breaks, so the single search below also checks that the
        // hint directly follows the title.
        QString texts;
        for (QLabel *l : empty->findChildren<QLabel *>())
            texts += l->text() + u'\n';
        QVERIFY(texts.contains(QStringLiteral(
            "No journal entries\nPost sales, purchases and payroll, or use Rebuild ledger to backfill.")));
    }

    void rebuild_data()
    {
        // The outcome steers the reply, the deadline and the confirmation in rebuild(). A rebuild
        // past its deadline reloads although it failed for the client, as the server may have
        // changed the ledger; a refusal changed nothing and does not reload.
        QTest::addColumn<int>("outcome"); // 0 cancelled, 1 done, 2 refused, 3 past the deadline
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("cancelled") << 0 << "" << false;
        // Zero entries still counts as a finished rebuild and is reported with its number.
        QTest::newRow("done") << 1 << "Ledger rebuilt · 0 entries" << true;
        QTest::newRow("refused") << 2 << "Only an administrator can change the books." << false;
        QTest::newRow("past the long deadline")
            << 3 << "The server did not answer in time — reloading to show what it holds" << true;
    }
    void rebuild()
    {
        QFETCH(int, outcome);
        QFETCH(QString, snack);
        QFETCH(bool, reloads);
        BooksRig rig;
        if (outcome == 1)
            rig.server.reply("POST", "/accounting/rebuild", Reply::json(R"({"entries":0})").delayed(200));
        else if (outcome == 2)
            rig.server.reply("POST", "/accounting/rebuild",
                             Reply::json(R"({"error":"Only an administrator can change the books."})", 403));
        else
            rig.server.reply("POST", "/accounting/rebuild", Reply::json(R"({"entries":5})").delayed(1500));
        rig.openOn("pl");
        // Well past the answer's delay when it comes, well short of it when it does not.
        rig.screen()->setRebuildDeadline(std::chrono::milliseconds(outcome == 3 ? 400 : 5000));
        // Counted after the screen has loaded, so a later rise can only come from the reload.
        const int accounts = rig.count("GET", "/accounting/accounts");
        rig.child<QToolButton>("rebuildLedger")->click();
        QTRY_VERIFY(test::openConfirm(&rig.navigator));
        // Declines for outcome 0 and accepts for the others, so the delayed reply registered for a
        // cancelled run is never asked for.
        QVERIFY(test::answerConfirm(&rig.navigator, outcome != 0));
        if (outcome == 0) {
            test::spin(100);
            QCOMPARE(rig.count("POST", "/accounting/rebuild"), 0);
            QVERIFY(!rig.dialog<RebuildProgressDialog>());
            return;
        }
        QTRY_VERIFY(rig.dialog<RebuildProgressDialog>());
        // The panel stays until the rebuild ends: Escape does not close it.
        rig.dialog<RebuildProgressDialog>()->reject();
        // Checked at once, without waiting, while the rebuild is still running.
        QVERIFY(rig.dialog<RebuildProgressDialog>()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(rig.snack(), snack, 5000);
        // Accepts a panel that is hidden but not yet deleted, as well as one already gone.
        QTRY_VERIFY(!rig.dialog<RebuildProgressDialog>() ||
                    !rig.dialog<RebuildProgressDialog>()->isVisible());
        QCOMPARE(rig.server.requestsTo("POST", "/accounting/rebuild").front().body, "{}");
        // The screen may be reloading at this point; the request count is compared only once it is
        // shown again.
        QTRY_VERIFY(rig.screen()->shown());
        QCOMPARE(rig.count("GET", "/accounting/accounts"), reloads ? accounts + 1 : accounts);
    }
};

// Written out instead of using Qt's macro for tests without a GUI, because these tests create
// widgets and need a QApplication, which must exist before the first of them. The value returned
// is zero only if no test failed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestAccountingBooks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accounting_books.moc"
