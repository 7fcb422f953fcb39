// The two dialogs that record something, on the in-process stand-in: the
// manual journal entry (line sets typed as its editor hands them over, with
// their totals, "Balanced", Post and the body sent; unreadable and
// three-decimal amounts and lines without an account block it; a refusal
// keeps every line; worked from the keyboard) and the record-expense form
// (the no-accounts message, "Enter a valid amount." on the open form, the
// bodies of each way of paying and of a picked day). A lost answer then a
// retry goes under the same client UUID. Runs under each time zone.
#include "features/accounting/accounting_screen.h"
#include "features/accounting/expenses/expense_dialog.h"
#include "features/accounting/journal/manual_entry_dialog.h"

#include "core/json.h"
#include "services/sync/action_store.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_service.h"
#include "shared/empty_state.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/line_table.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/theme.h"

#include "signed_in_rig.h"
#include "zone_runs.h"

#include <QApplication>
#include <QBrush>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::accounting;
using namespace tandivo::test;

namespace {

const char *kAccounts = R"([{"id":"a1","code":"1100","name":"Cash on Hand","type":"CASH","group":"ASSET"},
  {"id":"a2","code":"3000","name":"Owner\u0027s Equity","type":"EQUITY","group":"EQUITY"},
  {"id":"a3","code":"6100","name":"Rent","type":"EXPENSE","group":"EXPENSE"},
  {"id":"a4","code":"6300","name":"Transport","type":"EXPENSE","group":"EXPENSE"}])";

// Answers for each list the screen reads are set before anything opens, so a test replaces just
// the reply it is about, and must do so before openOn() if the first load is to see it.
// openEntry() and openExpense() then go the whole way from the app bar button to the dialog.
struct EntriesRig : SignedInRig
{
    EntriesRig() : SignedInRig(QStringLiteral("ADMIN"))
    {
        // The odd seconds and milliseconds show up again in the expense bodies
        // ("2026-03-05T14:22:01.123"), so a time cut to the second or the minute would fail there.
        // The date is also the day picker's latest day.
        clock.fixed = QDateTime(QDate(2026, 3, 5), QTime(14, 22, 1, 123));
        server.reply("GET", "/accounting/accounts", Reply::json(kAccounts));
        server.reply("GET", "/accounting/journal-entries", Reply::json("[]"));
        // The two rows differ on purpose in each field expenseListRows() reads: a date with and
        // without a time, an amount as a number and as text, a description present and absent,
        // unpaid true and false.
        server.reply(
            "GET", "/accounting/expenses",
            Reply::json(
                R"([{"date":"2026-03-05T10:00:00.000","account":"Transport","amount":40,"unpaid":true},
                                     {"date":"2026-03-04","description":"Water","account":"Utilities","amount":"12.5","unpaid":false}])"));
        // The screen loads the profit and loss before a test can choose its own view; an empty
        // object is enough for that first load to be shown.
        server.reply("GET", "/accounting/reports/profit-loss", Reply::json("{}"));
        navigator.resize(1366, 768);
    }
    // An unchecked cast: call it only while the accounting screen is the navigator's top.
    AccountingScreen *screen() const { return static_cast<AccountingScreen *>(navigator.top()); }
    // Waits for the opening load before it presses the view's button, then for the chosen view. It
    // returns void because the QTRY macros leave the function with a bare return when they fail.
    void openOn(const char *view)
    {
        open<AccountingScreen>();
        QTRY_VERIFY(screen()->shown());
        child<QPushButton>((std::string("accountingViews_") + view).c_str())->click();
        QTRY_VERIFY(screen()->shown());
    }
    // Finds the dialog by type among the navigator's descendants, hidden ones too. So when a test
    // waits for null here, it waits until the dialog is gone from the object tree, not just until
    // it is out of sight.
    template <typename D> D *dialog() const { return navigator.findChild<D *>(); }
    ManualEntryDialog *openEntry()
    {
        openOn("entries");
        child<QToolButton>("newJournalEntry")->click();
        // qWaitFor instead of QTRY_VERIFY, since this function returns a pointer and the macro's
        // bare return would not compile. On a timeout the caller gets null.
        if (!QTest::qWaitFor([this] { return dialog<ManualEntryDialog>() != nullptr; }))
            return nullptr;
        return dialog<ManualEntryDialog>();
    }
    // Needs at least one expense account in the list: without one the button gives a message and
    // no dialog, and the wait here would run to its timeout. noExpenseAccounts() therefore presses
    // the button itself.
    ExpenseDialog *openExpense()
    {
        openOn("expenses");
        child<QToolButton>("recordExpense")->click();
        if (!QTest::qWaitFor([this] { return dialog<ExpenseDialog>() != nullptr; }))
            return nullptr;
        return dialog<ExpenseDialog>();
    }
};

// "6100:100:" types 100 as the debit of a line of account 6100; a text
// that is no number is typed as it stands ("-:12x:" has no account).
void typeLines(ManualEntryDialog *d, const QStringList &specs)
{
    ui::LineModel<ManualLine> *m = d->lines();
    // Lines are added up to the number of specs and none is taken away. A new entry has two lines
    // already, so a third is appended just for a case such as "-::40"; typing two specs again
    // overwrites the same two lines.
    while (m->lineCount() < specs.size())
        m->appendLine();
    for (int row = 0; row < specs.size(); ++row) {
        // Each spec needs both colons, as p[1] and p[2] are read without a check. Empty parts are
        // kept: "1100::99.99" gives "1100", "" and "99.99".
        const QStringList p = specs.at(row).split(u':');
        m->changeLine(row, [&p](ManualLine &l) {
            l.code = p[0] == u"-" ? std::nullopt : std::optional<QString>(p[0]);
        });
        // As the editor hands each keystroke to the model.
        for (int column : {1, 2}) {
            const QString text = p[column];
            // "99.99" reaches the model as "9", "99", "99.", "99.9" and "99.99", so the half-typed
            // "99." passes through as well. An empty part runs the loop zero times and leaves its
            // cell as it was.
            for (int n = 1; n <= text.size(); ++n)
                m->setData(m->index(row, column), text.left(n), Qt::EditRole);
        }
    }
}

// Reads the newest POST to the path. At least one must have been recorded, because back() on an
// empty list is undefined; call it after a wait that shows the request was answered or dropped.
QString lastBody(const StandinServer &server, const std::string &path)
{
    return QString::fromStdString(server.requestsTo("POST", path).back().body);
}

} // namespace

// Each test builds its own rig, so no reply, dialog or snack carries over to the next. With
// Q_OBJECT in a .cpp file, the .moc include at the end is needed for the slots to be found and
// linked.
class TestAccountingEntries : public QObject
{
    Q_OBJECT

public:
    explicit TestAccountingEntries(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void manualEntryOpens()
    {
        EntriesRig rig;
        ManualEntryDialog *d = rig.openEntry();
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("New Journal Entry"));
        QCOMPARE(d->lines()->lineCount(), 2);
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("manualTotals"))->text(),
                 QStringLiteral("Dr GHS 0.00   Cr GHS 0.00"));
        // Zero against zero does not count as balanced: an untouched entry has equal totals and
        // still cannot be posted.
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("manualBalance"))->text(),
                 QStringLiteral("Not balanced"));
        QVERIFY(!d->confirmButton()->isEnabled());
        d->findChild<QPushButton *>(QStringLiteral("addLine"))->click();
        QCOMPARE(d->lines()->lineCount(), 3);
    }

    // The body column does two jobs: it is the start of the request expected, and when empty it
    // says that Post must be off. Bodies stop at "clientUuid": because the value after it is made
    // anew for each entry.
    void manualLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("totals");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("body"); // empty: Post stays off
        // The memo is expected with its outer spaces, as typed. The side left empty on a line is
        // sent as 0.0, not left out.
        QTest::newRow("balanced")
            << QStringList{"3000:100:", "1100::100"} << "Dr GHS 100.00   Cr GHS 100.00"
            << "Balanced"
            << ""
            << R"({"memo":" Drawings ","lines":[{"code":"3000","debit":100.0,"credit":0.0},{"code":"1100","debit":0.0,"credit":100.0}],"clientUuid":)";
        // 100.00 against 99.99 is the smallest difference two decimals can show. Both amounts are
        // readable, so there is no hint, just the balance label and the disabled Post.
        QTest::newRow("a cent apart")
            << QStringList{"3000:100:", "1100::99.99"} << "Dr GHS 100.00   Cr GHS 99.99"
            << "Not balanced"
            << ""
            << "";
        // Under a cent apart is no longer taken as balanced: the third decimal is refused.
        QTest::newRow("a third decimal")
            << QStringList{"3000:100:", "1100::99.995"} << "Dr GHS 100.00   Cr GHS 0.00"
            << "Not balanced"
            << "Line 2: Use at most two decimals"
            << "";
        // "1" and "12" are good amounts on the way to "12x", and the debit must fall back to 0.00
        // at the last key. The credit is 12 for that reason: a debit left at 12 would balance the
        // entry.
        QTest::newRow("letters") << QStringList{"3000:12x:", "1100::12"} << "Dr GHS 0.00   Cr GHS 12.00"
                                 << "Not balanced"
                                 << "Line 1: Enter an amount such as 1,234.50"
                                 << "";
        // 60 + 40 = 100, so the entry is balanced and the missing account alone keeps Post off.
        // The balance label and the button are thus separate checks.
        QTest::newRow("an amount without an account")
            << QStringList{"3000:100:", "1100::60", "-::40"} << "Dr GHS 100.00   Cr GHS 100.00"
            << "Balanced"
            << "Choose an account for each line with an amount"
            << "";
        // Two equal amounts are not enough; they must stand on opposite sides. Here the totals are
        // 0 and 50 + 50 = 100.
        QTest::newRow("credits only") << QStringList{"3000::50", "1100::50"} << "Dr GHS 0.00   Cr GHS 100.00"
                                      << "Not balanced"
                                      << ""
                                      << "";
        // A line may hold a debit and a credit. The credits are 20 + 80 = 100, and the body
        // carries both amounts of account 3000 as typed, not their difference of 80.
        QTest::newRow("both sides on a line")
            << QStringList{"3000:100:20", "1100::80"} << "Dr GHS 100.00   Cr GHS 100.00"
            << "Balanced"
            << ""
            << R"({"memo":" Drawings ","lines":[{"code":"3000","debit":100.0,"credit":20.0},{"code":"1100","debit":0.0,"credit":80.0}],"clientUuid":)";
    }
    void manualLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, totals);
        QFETCH(QString, balance);
        QFETCH(QString, hint);
        QFETCH(QString, body);
        EntriesRig rig;
        rig.server.reply("POST", "/accounting/journal-entries", Reply::json(R"({"id":"je-9"})", 201));
        ManualEntryDialog *d = rig.openEntry();
        d->findChild<QLineEdit *>(QStringLiteral("entryMemo"))->setText(QStringLiteral(" Drawings "));
        typeLines(d, lines);
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("manualTotals"))->text(), totals);
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("manualBalance"))->text(), balance);
        auto *hintLine = d->findChild<QLabel *>(QStringLiteral("manualHint"));
        // A hidden label can still hold text, so a hint counts only if it would be seen.
        // isVisibleTo() asks this relative to the dialog and does not need the dialog itself on
        // screen.
        QCOMPARE(hintLine->isVisibleTo(d) ? hintLine->text() : QString(), hint);
        QCOMPARE(d->confirmButton()->isEnabled(), !body.isEmpty());
        if (body.isEmpty())
            return;
        d->confirmButton()->click();
        QTRY_VERIFY(!rig.dialog<ManualEntryDialog>());
        // Only the start is compared, as the UUID that follows differs from run to run.
        QVERIFY(lastBody(rig.server, "/accounting/journal-entries").startsWith(body));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Entry posted"));
        QTRY_VERIFY(rig.screen()->shown());
    }

    // A refusal keeps the dialog and every line; a lost answer, then Post
    // again, goes under the same client UUID; a changed entry under a new one.
    void refusedAndRetried()
    {
        EntriesRig rig;
        rig.server.reply("POST", "/accounting/journal-entries",
                         Reply::json(R"({"error":"Debits and credits must be equal."})", 422));
        ManualEntryDialog *d = rig.openEntry();
        typeLines(d, {"3000:100:", "1100::100"});
        d->confirmButton()->click();
        QTRY_COMPARE(d->failureLine()->text(), QStringLiteral("Debits and credits must be equal."));
        QVERIFY(d->isVisible());
        // The second line's credit is checked in the model, so the refusal is shown to have left
        // the typed amounts and not just the window.
        QCOMPARE(d->lines()->line(1).credit, std::optional<double>(100));
        // Cut at its quotes, a body ending in "clientUuid":"x"} has } as its last part and x as
        // the one before it. This holds while clientUuid is the last field of the body.
        const QString refusedUuid = lastBody(rig.server, "/accounting/journal-entries").section(u'"', -2, -2);
        rig.server.reply("POST", "/accounting/journal-entries", Reply::drop());
        // Both sides change from 100 to 200, so the entry still balances and Post stays on, but it
        // is no longer the entry that was refused.
        typeLines(d, {"3000:200:", "1100::200"});
        d->confirmButton()->click();
        QTRY_COMPARE(d->failureLine()->text(), QStringLiteral("No connection to the server."));
        const QString lostUuid = lastBody(rig.server, "/accounting/journal-entries").section(u'"', -2, -2);
        QVERIFY(lostUuid != refusedUuid);
        rig.server.reply("POST", "/accounting/journal-entries", Reply::json(R"({"id":"je-9"})", 201));
        // Nothing is typed between the lost answer and this press. The server may have recorded
        // the entry before its answer was lost, and the same UUID is what lets it tell a repeat
        // from a second entry.
        d->confirmButton()->click();
        QTRY_VERIFY(!rig.dialog<ManualEntryDialog>());
        QCOMPARE(lastBody(rig.server, "/accounting/journal-entries").section(u'"', -2, -2), lostUuid);
    }

    // Picked and typed from the keyboard: the account by its name, Tab on to
    // the amounts, Enter down the lines.
    void manualEntryFromTheKeyboard()
    {
        EntriesRig rig;
        rig.navigator.show();
        // Key events depend on the focus, which needs a window that is really up; the other tests
        // set values directly and can do without.
        QVERIFY(QTest::qWaitForWindowExposed(&rig.navigator));
        ManualEntryDialog *d = rig.openEntry();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        ui::LineTable *table = d->table();
        table->setFocus();
        table->setCurrentIndex(d->lines()->index(0, 0));
        // The first key opens the cell's picker with it; the rest go to the picker.
        QTest::keyClick(table, Qt::Key_O);
        QTRY_VERIFY(table->editorAt(0, 0));
        auto *picker = qobject_cast<SearchPickerField *>(table->editorAt(0, 0));
        QVERIFY(picker);
        // With the O that opened the picker this makes "Owner", part of the name "Owner's Equity".
        // Return takes the match, and the line then holds the code 3000, not the name.
        QTest::keyClicks(picker->lineEdit(), QStringLiteral("wner"));
        QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(d->lines()->line(0).code, std::optional<QString>(QStringLiteral("3000")));
        // Each key goes where the focus is, as typing does: the first opens the cell's editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // focusWidget() is asked again for each key, because the 7 goes to the table and the 5 to
        // the editor that the 7 opened.
        for (char key : {'7', '5'})
            QTest::keyClick(QApplication::focusWidget(), key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(d->lines()->line(0).debit, std::optional<double>(75));
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("manualTotals"))->text(),
                 QStringLiteral("Dr GHS 75.00   Cr GHS 0.00"));
    }

    void expenseListRows()
    {
        EntriesRig rig;
        rig.openOn("expenses");
        const QAbstractItemModel *m = rig.child<ui::RecordListView>("expenseList")->table()->model();
        QCOMPARE(m->rowCount(), 2);
        // This row has no description, so its first column falls back on the account's name. The
        // other row has "Water", and its account still stands in the second column.
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Transport"));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("05/03/26 · Transport · On credit"));
        QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("04/03/26 · Utilities · paid"));
        QCOMPARE(m->index(1, 2).data(Qt::ForegroundRole).value<QBrush>().color(), ui::color(ui::ColorRole::error));
    }

    // The reply is replaced before the screen opens, so the only account it ever reads is an
    // asset. The message must come instead of the form, not on top of it.
    void noExpenseAccounts()
    {
        EntriesRig rig;
        rig.server.reply("GET", "/accounting/accounts",
                         Reply::json(R"([{"id":"a1","code":"1100","name":"Cash","group":"ASSET"}])"));
        rig.openOn("expenses");
        rig.child<QToolButton>("recordExpense")->click();
        QTRY_COMPARE(
            rig.snack(),
            QStringLiteral("No expense accounts yet. Run Rebuild ledger, or add one under Accounts."));
        QVERIFY(!rig.dialog<ExpenseDialog>());
    }

    // "0" and "-5" are readable numbers and still refused: the amount must be above zero. "1.005"
    // is above zero but has three decimals. All five cases share one message.
    void expenseAmountChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
        QTest::newRow("letters") << "abc";
        QTest::newRow("a third decimal") << "1.005";
    }
    void expenseAmountChecked()
    {
        QFETCH(QString, typed);
        EntriesRig rig;
        ExpenseDialog *d = rig.openExpense();
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("expenseAmountLabel"))->text(),
                 QStringLiteral("Amount (GHS)"));
        d->findChild<QLineEdit *>(QStringLiteral("expenseAmount"))->setText(typed);
        // Unlike Post on the journal entry, this button can be pressed with a bad amount; the
        // check runs on the press and puts its message on the form.
        d->confirmButton()->click();
        QTRY_COMPARE(d->findChild<QLabel *>(QStringLiteral("expenseAmountError"))->text(),
                     QStringLiteral("Enter a valid amount."));
        QVERIFY(d->isVisible());
        // A request that must not happen cannot be waited for, so the event loop runs for 50 ms to
        // let a stray one reach the server before the count is taken.
        test::spin(50);
        QCOMPARE(rig.server.countOf("POST", "/accounting/expenses"), 0);
    }

    // payment is the index in the form's list: 0 cash, 1 bank, 2 on credit. On credit sends
    // "unpaid":true and no "method" at all. Today goes with the clock's time of day, a picked day
    // with midnight.
    void expenseBodies_data()
    {
        QTest::addColumn<int>("payment");
        QTest::addColumn<bool>("pickDay");
        QTest::addColumn<QString>("body");
        QTest::newRow("cash, today")
            << 0 << false
            << R"({"date":"2026-03-05T14:22:01.123","accountCode":"6300","amount":250.5,"method":"cash","unpaid":false,"description":"Fuel","clientUuid":)";
        QTest::newRow("bank, today")
            << 1 << false
            << R"({"date":"2026-03-05T14:22:01.123","accountCode":"6300","amount":250.5,"method":"bank","unpaid":false,"description":"Fuel","clientUuid":)";
        QTest::newRow("on credit, a picked day")
            << 2 << true
            << R"({"date":"2026-03-02T00:00:00.000","accountCode":"6300","amount":250.5,"unpaid":true,"description":"Fuel","clientUuid":)";
    }
    void expenseBodies()
    {
        QFETCH(int, payment);
        QFETCH(bool, pickDay);
        QFETCH(QString, body);
        EntriesRig rig;
        rig.server.reply("POST", "/accounting/expenses", Reply::json(R"({"id":"exp-1"})", 201));
        ExpenseDialog *d = rig.openExpense();
        // The amount is where typing starts.
        QCOMPARE(d->focusWidget(), d->findChild<QLineEdit *>(QStringLiteral("expenseAmount")));
        auto *account = d->findChild<QComboBox *>(QStringLiteral("expenseAccount"));
        // Two of the four accounts, those of the group EXPENSE. Index 1 is then Transport, which
        // gives the "accountCode":"6300" of each expected body.
        QCOMPARE(account->count(), 2);
        QCOMPARE(account->itemText(0), QStringLiteral("Rent"));
        account->setCurrentIndex(1);
        d->findChild<QLineEdit *>(QStringLiteral("expenseAmount"))->setText(QStringLiteral("250.5"));
        d->findChild<QLineEdit *>(QStringLiteral("expenseDescription"))->setText(QStringLiteral("Fuel"));
        d->findChild<QComboBox *>(QStringLiteral("expensePayment"))->setCurrentIndex(payment);
        if (pickDay) {
            auto *day = d->findChild<QPushButton *>(QStringLiteral("expenseDay"));
            QCOMPARE(day->text(), QStringLiteral("5 Mar 2026"));
            day->click();
            QDialog *picker = nullptr;
            // The condition is evaluated again until it holds, so the pointer is assigned inside
            // it: the picker may not exist on the first tries.
            QTRY_VERIFY((picker = d->findChild<QDialog *>(QStringLiteral("dayPicker"))) &&
                        picker->isVisible());
            auto *calendar = picker->findChild<QCalendarWidget *>();
            // No later than today, no earlier than 1 January three years back.
            QCOMPARE(calendar->maximumDate(), QDate(2026, 3, 5));
            QCOMPARE(calendar->minimumDate(), QDate(2023, 1, 1));
            calendar->setSelectedDate(QDate(2026, 3, 2));
            picker->findChild<QPushButton *>(QStringLiteral("dayPickerOk"))->click();
            // The button's new text shows that the form has taken the day over; saving before that
            // could still send today.
            QTRY_COMPARE(day->text(), QStringLiteral("2 Mar 2026"));
        }
        d->confirmButton()->click();
        QTRY_VERIFY(!rig.dialog<ExpenseDialog>());
        QVERIFY2(lastBody(rig.server, "/accounting/expenses").startsWith(body),
                 qPrintable(lastBody(rig.server, "/accounting/expenses")));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Expense recorded"));
        QTRY_VERIFY(rig.screen()->shown());
    }

    // A lost answer keeps the form with every value; Save again goes under the same client UUID.
    void expenseRetried()
    {
        EntriesRig rig;
        rig.server.reply("POST", "/accounting/expenses", Reply::drop());
        ExpenseDialog *d = rig.openExpense();
        d->findChild<QLineEdit *>(QStringLiteral("expenseAmount"))->setText(QStringLiteral("40"));
        d->confirmButton()->click();
        QTRY_COMPARE(d->failureLine()->text(), QStringLiteral("No connection to the server."));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("expenseAmount"))->text(), QStringLiteral("40"));
        const QString first = lastBody(rig.server, "/accounting/expenses");
        rig.server.reply("POST", "/accounting/expenses", Reply::json(R"({"id":"exp-1"})", 201));
        d->confirmButton()->click();
        QTRY_VERIFY(!rig.dialog<ExpenseDialog>());
        // The whole body is compared, not just the UUID. The date can match to the millisecond
        // because the rig's clock stands still.
        QCOMPARE(lastBody(rig.server, "/accounting/expenses"), first);
    }

    // Closed after no answer, the form says the expense is kept, so that
    // nobody types it again; the sync loop sends it once, under its client
    // UUID, and tells what became of it. Typing it again is another expense.
    void expenseClosedUnanswered()
    {
        EntriesRig rig;
        rig.server.reply("POST", "/accounting/expenses", Reply::drop());
        // The spy must be connected before the expense is saved, or a report sent early would be
        // missed and the count of one would prove nothing.
        QSignalSpy told(&rig.engine.actions(), &ActionStore::told);
        ExpenseDialog *d = rig.openExpense();
        d->findChild<QLineEdit *>(QStringLiteral("expenseAmount"))->setText(QStringLiteral("33.25"));
        d->confirmButton()->click();
        QTRY_COMPARE(d->failureLine()->text(), QStringLiteral("No connection to the server."));
        const QString first = lastBody(rig.server, "/accounting/expenses");
        d->dismissButton()->click();
        QTRY_VERIFY(!rig.dialog<ExpenseDialog>());
        QCOMPARE(rig.snack(), QStringLiteral("The service has not answered. This expense is kept and will be "
                                             "recorded once when it answers."));

        rig.server.reply("POST", "/accounting/expenses", Reply::json(R"({"id":"exp-1"})", 201));
        wait(rig.sync.tick());
        // The second tick must find nothing left to send. The count of 2 below is the dropped
        // request plus one repeat from the first tick.
        wait(rig.sync.tick());
        QCOMPARE(rig.server.countOf("POST", "/accounting/expenses"), 2);
        QCOMPARE(lastBody(rig.server, "/accounting/expenses"), first);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.front().at(0).value<ActionReport>().text(QStringLiteral("GHS")),
                 QStringLiteral("Recorded: expense GHS 33.25"));

        // The screen is still on its expenses, so the button is pressed directly; openExpense()
        // would open a second screen.
        rig.child<QToolButton>("recordExpense")->click();
        QTRY_VERIFY(rig.dialog<ExpenseDialog>());
        ExpenseDialog *again = rig.dialog<ExpenseDialog>();
        again->findChild<QLineEdit *>(QStringLiteral("expenseAmount"))->setText(QStringLiteral("33.25"));
        again->confirmButton()->click();
        QTRY_VERIFY(!rig.dialog<ExpenseDialog>());
        // Amount, account and the fixed clock's time are the same in both bodies, so just the UUID
        // can tell the two expenses apart.
        QVERIFY(json::parse(lastBody(rig.server, "/accounting/expenses")).at("clientUuid") !=
                json::parse(first).at("clientUuid"));
    }

private:
    QString m_zone;
};

// The QApplication must exist before any widget is made, so it comes ahead of the runs and
// outlives them all.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return test::runInEachZone<TestAccountingEntries>(argc, argv);
}

#include "tst_accounting_entries.moc"
