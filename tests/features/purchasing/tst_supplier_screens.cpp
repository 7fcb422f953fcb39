// The Suppliers section and Pay Supplier as a user meets them: the supplier
// dialog's body (five texts, empty ones too), the list's name order after a
// save, a new supplier taken by the receipt, a blank name ignored; a
// supplier's bills and payments always those of the supplier chosen last;
// a bill paid within its balance, queued without a line; an amount settled
// across bills, never above what is owed, and its report; each recent
// payment in the currency it was paid in.
#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/list_row.h"
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/suppliers/pay_supplier_page.h"
#include "features/purchasing/suppliers/supplier_dialog.h"
#include "features/purchasing/suppliers/suppliers_page.h"
#include "shared/ui/painted_row_model.h"

#include "core/async.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/local/outbox_store.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/record_list_view.h"
#include "shared/snack_bar.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include "purchase_rig.h"
#include "screen_shot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace tandivo;
using namespace tandivo::purchasing;
using namespace tandivo::test;

namespace {

// Works through key events rather than setText(), so the field's own input handling sees each
// character. Selecting all and pressing Delete first means the new text replaces a prefilled
// value; with an empty text keyClicks() types nothing and the field is left empty, which is how a
// test clears one.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The rows of the Suppliers section as its list shows them.
const ui::RowTextsModel &supplierRows(PurchaseScreenRig &rig)
{
    // The cast is unchecked: it holds as long as the Suppliers list is backed by a RowTextsModel.
    // The reference belongs to the page, so it must not outlive the rig.
    return *static_cast<const ui::RowTextsModel *>(
        rig.child<SuppliersPage>("suppliersPage")->list()->model());
}

// Reads the model afresh at each call, so it can stand inside QTRY_COMPARE, which calls it again
// until the order matches or the time runs out.
QStringList supplierTitles(PurchaseScreenRig &rig)
{
    QStringList out;
    const ui::RowTextsModel &rows = supplierRows(rig);
    for (int i = 0; i < rows.rowCount(); ++i)
        out << rows.at(i).title;
    return out;
}

// The texts of one column of a list, in the order shown.
QStringList columnTexts(ui::RecordListView *list, int column)
{
    // The column is the list's own numbering. In the payments list 0 is the method and 2 the
    // amount; in the bills list 1 is the line with date, age and totals, and 3 the balance.
    QStringList out;
    const QAbstractItemModel *shown = list->table()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        out << shown->index(row, column).data().toString();
    return out;
}

// A row of a list chosen as a click does.
void chooseRow(ui::RecordListView *list, int row)
{
    // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
    // to the table itself. The row must be laid out and within view, or the click lands on
    // nothing.
    QTableView *table = list->table();
    const QRect at = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at.center());
}

// An unknown id gives a default Supplier instead of stopping the test, so a mistyped id shows up
// later, as a wrong choice on the receipt.
Supplier supplierNamed(const QList<Supplier> &list, const QString &id)
{
    for (const Supplier &s : list) {
        if (s.id == id)
            return s;
    }
    return {};
}

// Two open bills with 100 + 150.5 = 250.50 owed. The second is part paid: 250 - 150.5 = 99.50.
// Neither names a currency, and the screens are expected to show both in GHS. Changing a figure
// here changes the texts expected in several tests.
const char *kBillsOf1 = R"([{"id":"pur-1","supplierId":"sup-1","purchaseNo":"PUR-0001","total":100,"balance":100,
    "createdAt":"2026-03-01T10:00:00Z"},{"id":"pur-2","supplierId":"sup-1","purchaseNo":"PUR-0002","total":250,
    "balance":150.5,"createdAt":"2026-03-02T10:00:00Z"}])";
// A single bill of 40 under a number that sup-1 does not have, so a mix-up between the two
// suppliers shows at once.
const char *kBillsOf2 = R"([{"id":"pur-9","supplierId":"sup-2","purchaseNo":"PUR-0009","total":40,"balance":40}])";

} // namespace

// Each test builds its own PurchaseScreenRig, with its own server replies, so no test depends on
// what an earlier one saved. Replies and routes are set before the action that asks for them, and
// the results are awaited with the QTRY macros because the screens answer through the event loop.
class TestSupplierScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with the test of the same name without _data and runs that test once for
    // each row. The opener is the object name of the button that brings up the dialog in the given
    // section.
    void newSupplierSavedInOrderAndTakenByTheReceipt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("paidInFull");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("opener");
        // The first two rows differ in letter case alone: "Cash Purchase" must mark the receipt as
        // paid in full and "cash purchase" must not. The sort ignores case, so the new supplier
        // lands in the same place for both.
        QTest::newRow("the cash supplier") << "Cash Purchase" << true << int(PurchaseScreen::suppliers)
                                           << "newSupplierButton";
        QTest::newRow("not quite the cash supplier") << "cash purchase" << false << int(PurchaseScreen::suppliers)
                                                     << "newSupplierButton";
        // The person-add button beside the receipt's supplier picker opens the same full dialog.
        QTest::newRow("from the receipt form") << "Cash Purchase" << true << int(PurchaseScreen::receive)
                                               << "newSupplier";
    }
    // Follows one new supplier from the dialog to the request, then to the sorted list and the
    // receipt. The receipt must take the supplier even when the dialog was opened from the
    // Suppliers section.
    void newSupplierSavedInOrderAndTakenByTheReceipt()
    {
        QFETCH(QString, name);
        QFETCH(bool, paidInFull);
        QFETCH(int, section);
        QFETCH(QString, opener);
        PurchaseScreenRig rig;
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(section);
        QCOMPARE(rig.child<QLabel>("supplierCount")->text(), QStringLiteral("3 supplier(s)"));
        // QAbstractButton is the common base, so the same line finds the opener in either section
        // whatever kind of button it is.
        QTest::mouseClick(rig.child<QAbstractButton>(qPrintable(opener)), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The dialog appears some time after the click, so the lookup is repeated until it gives a
        // pointer. The inner parentheses mark the assignment as meant; the pointer found is then
        // used for the rest of the test.
        QTRY_VERIFY((dialog = rig.dialog("supplierDialog")));
        auto *save = dialog->findChild<QPushButton *>("saveSupplier");
        typeInto(dialog->findChild<QLineEdit *>("supplierName"), QStringLiteral("   "));
        QTest::mouseClick(save, Qt::LeftButton);
        // Gives a request time to go out. Without the pause the count of zero would hold even if
        // the click had started a save that had not reached the server yet.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/suppliers"), 0); // blanks only: nothing sent, still open
        QVERIFY(dialog->isVisible());
        // The blanks around the name and the phone must be gone from the request: " 0555 " is sent
        // as "0555".
        typeInto(dialog->findChild<QLineEdit *>("supplierName"), u' ' + name + u' ');
        typeInto(dialog->findChild<QLineEdit *>("supplierPhone"), QStringLiteral(" 0555 "));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/suppliers"), 1);
        // Compared as text, so the order of the keys counts too. The three fields left untouched
        // are sent as empty strings, not left out.
        QCOMPARE(json::toJsonText(bodyOf(rig.server.requestsTo("POST", "/suppliers").front())),
                 QStringLiteral(R"({"name":"%1","contactPerson":"","phone":"0555","email":"","address":""})").arg(name));
        // Waiting for the fourth supplier comes first: once the count has changed, the list and
        // the receipt are expected to be up to date, and the checks below do not wait.
        QTRY_COMPARE(rig.child<QLabel>("supplierCount")->text(), QStringLiteral("4 supplier(s)"));
        // By name in lower case; the one saved goes after an equal name.
        const QStringList names{QStringLiteral("Cash Purchase"), name, QStringLiteral("Kasapreko Distributors"),
                                QStringLiteral("Nestle Ghana")};
        QCOMPARE(supplierTitles(rig), names);
        // The receipt's supplier is optional; value_or() turns "none chosen" into an empty text,
        // so that case fails the comparison instead of reading an empty optional.
        QCOMPARE(screen->receiptForm()->receipt().supplierId.value_or(QString()), QStringLiteral("sup-new"));
        QCOMPARE(screen->receiptForm()->receipt().paidInFull, paidInFull);
    }

    // Edits sup-1 while the receipt holds sup-2. Using two different suppliers is what lets the
    // last check tell a kept choice from one overwritten by the save.
    void editingMovesTheSupplierAndKeepsTheReceiptsChoice()
    {
        PurchaseScreenRig rig;
        PurchaseScreen *screen = rig.openReady();
        screen->receiptForm()->chooseSupplier(supplierNamed(screen->supplierList(), QStringLiteral("sup-2")));
        screen->showSection(PurchaseScreen::suppliers);
        QCOMPARE(supplierRows(rig).rowCount(), 3);
        // The subtitle joins phone and e-mail with a dot. Row 1 is Nestle here, before anything is
        // saved.
        QCOMPARE(supplierRows(rig).at(1).subtitle, QStringLiteral("0302 • orders@nestle.example"));
        test::shootScreen(rig.navigator.window(), QStringLiteral("suppliers"));
        QTableView *table = rig.child<SuppliersPage>("suppliersPage")->list()->table();
        // Before the save Kasapreko stands first, ahead of Cash Purchase, so row 0 is sup-1. The
        // name order appears after the save, which moves the other rows too.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center()); // Kasapreko
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("supplierDialog")));
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("Edit Supplier"));
        QCOMPARE(dialog->findChild<QLineEdit *>("supplierContact")->text(), QStringLiteral("Ama"));
        typeInto(dialog->findChild<QLineEdit *>("supplierName"), QStringLiteral("Zongo Traders"));
        // Clearing the contact must reach the server as an empty string. If an emptied field were
        // left out or ignored, the old "Ama" would survive the edit.
        typeInto(dialog->findChild<QLineEdit *>("supplierContact"), QString());
        QTest::mouseClick(dialog->findChild<QPushButton *>("saveSupplier"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("PUT", "/suppliers/sup-1"), 1);
        // The phone was not touched in the dialog, yet "0244" is in the body: an edit sends all
        // five texts, so the dialog has to be filled from the supplier first.
        QCOMPARE(json::toJsonText(bodyOf(rig.server.requestsTo("PUT", "/suppliers/sup-1").front())),
                 QStringLiteral(R"({"name":"Zongo Traders","contactPerson":"","phone":"0244","email":"","address":""})"));
        QTRY_COMPARE(supplierTitles(rig),
                     (QStringList{"Cash Purchase", "Nestle Ghana", "Zongo Traders"}));
        // Still three: the edited supplier replaces its old entry and is not added beside it.
        QCOMPARE(rig.child<QLabel>("supplierCount")->text(), QStringLiteral("3 supplier(s)"));
        QCOMPARE(screen->receiptForm()->receipt().supplierId.value_or(QString()), QStringLiteral("sup-2"));
    }

    // A refused save must cost the user nothing: the dialog stays open with the typed name, and
    // the supplier list does not grow.
    void failedSaveKeepsTheDialog()
    {
        PurchaseScreenRig rig;
        rig.server.reply("POST", "/suppliers", Reply::json(R"({"error":"Name taken"})", 409));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::suppliers);
        QTest::mouseClick(rig.child<QPushButton>("newSupplierButton"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("supplierDialog")));
        typeInto(dialog->findChild<QLineEdit *>("supplierName"), QStringLiteral("Nestle Ghana"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("saveSupplier"), Qt::LeftButton);
        // The message is looked up on the dialog, not on the main window. The condition is needed
        // because there is no snack bar until the answer arrives, and QTRY_COMPARE evaluates this
        // line before then as well.
        QTRY_COMPARE(SnackBar::current(dialog) ? SnackBar::current(dialog)->text() : QString(), QStringLiteral("Name taken"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLineEdit *>("supplierName")->text(), QStringLiteral("Nestle Ghana"));
        QCOMPARE(screen->supplierList().size(), 3);
    }

    // Three payments cover the cases of the currency: given, null and absent. The last two fall
    // back to GHS.
    void recentPaymentsShowTheCurrencyTheyWerePaidIn()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases", Reply::json(kBillsOf2));
        rig.server.reply("GET", "/purchases/payments", Reply::json(R"([
          {"amount":40,"method":"Bank","currency":"USD","fxRate":12.5,"deposit":true,
           "createdAt":"2026-03-04T08:00:00Z","purchase":{"purchaseNo":"PO-0003"}},
          {"amount":20,"method":"bank","currency":null,"createdAt":"2026-03-03T09:30:00Z"},
          {"amount":5,"method":"cash","createdAt":"2026-03-02T09:30:00Z"}])"));
        PurchaseScreen *screen = rig.openReady();
        QTest::mouseClick(rig.child("paySupplier"), Qt::LeftButton);
        PaySupplierPage *page = screen->payPage();
        // selectSupplier() is a coroutine; startDetached() starts it without waiting for the end,
        // so the test polls loading() before it reads the lists.
        startDetached(page->selectSupplier(QStringLiteral("sup-2")));
        QTRY_VERIFY(!page->loading());
        // The amount is shown as paid and is not converted: 40 at a rate of 12.5 stays "USD 40.00"
        // and does not become GHS 500.00.
        QCOMPARE(columnTexts(page->paymentList(), 2),
                 QStringList({QStringLiteral("- USD 40.00"), QStringLiteral("- GHS 20.00"), QStringLiteral("- GHS 5.00")}));
    }

    // Makes the answers arrive in the wrong order: sup-1 is asked for first and its bills come
    // last. The page must drop them, since by then sup-2 is the supplier shown.
    void billsShownAreOfTheSupplierChosenLast()
    {
        PurchaseScreenRig rig;
        rig.server.route("GET", "/purchases", [](const RecordedRequest &r) {
            // This delay must stay well under the 800 ms pause further down. If it were longer,
            // the checks would run before the late answer and pass without testing anything.
            if (r.param("supplierId") == "sup-1")
                return Reply::json(kBillsOf1).delayed(500);
            if (r.param("supplierId") == "sup-2")
                return Reply::json(kBillsOf2);
            return Reply::json("[]");
        });
        // Each supplier has one payment with a different method, so the method column alone tells
        // whose payments are on show.
        rig.server.route("GET", "/purchases/payments", [](const RecordedRequest &r) {
            return Reply::json(r.param("supplierId") == "sup-1"
                                   ? R"([{"amount":20,"method":"bank","createdAt":"2026-03-03T09:30:00Z"}])"
                                   : R"([{"amount":5,"method":"Mobile Money","createdAt":"2026-03-04T08:00:00Z",
                                        "purchase":{"purchaseNo":"PUR-0009"}}])");
        });
        PurchaseScreen *screen = rig.openReady();
        QTest::mouseClick(rig.child("paySupplier"), Qt::LeftButton);
        QCOMPARE(screen->section(), int(PurchaseScreen::paySupplier));
        PaySupplierPage *page = screen->payPage();
        QVERIFY(rig.child("selectSupplier")->isVisible());
        // Nothing is awaited between the two calls, so the second choice is made while the first
        // is still being read.
        startDetached(page->selectSupplier(QStringLiteral("sup-1")));
        startDetached(page->selectSupplier(QStringLiteral("sup-2")));
        QTRY_VERIFY(!page->loading());
        QTest::qWait(800); // the first supplier's late answer has arrived by now
        QCOMPARE(page->supplierId(), std::optional<QString>(QStringLiteral("sup-2")));
        auto *picked = rig.child<SearchPickerField>("paySupplierPicker");
        QCOMPARE(picked->lineEdit()->text(), QStringLiteral("Nestle Ghana"));
        QCOMPARE(page->bills().size(), 1);
        QCOMPARE(page->bills().front().purchaseNo, QStringLiteral("PUR-0009"));
        QCOMPARE(rig.child<QLabel>("owedCount")->text(), QStringLiteral("Total owed · 1 bill(s)"));
        QCOMPARE(columnTexts(page->paymentList(), 0), QStringList{QStringLiteral("Mobile Money")});

        // Going back to sup-1 shows that its earlier, discarded answer does not stop a new read.
        // The total is 100 + 150.5.
        startDetached(page->selectSupplier(QStringLiteral("sup-1")));
        QTRY_VERIFY_WITH_TIMEOUT(!page->loading(), 4000);
        QCOMPARE(rig.child<QLabel>("owedTotal")->text(), QStringLiteral("GHS 250.50"));
        QVERIFY(rig.child("settleButton")->isVisible());
        // The stored method "bank" is shown under its label, "Bank Transfer".
        QCOMPARE(columnTexts(page->paymentList(), 0), QStringList{QStringLiteral("Bank Transfer")});
        // Cleared: nothing of the supplier stays.
        startDetached(page->selectSupplier(std::nullopt));
        // These checks do not wait, so clearing has to take effect before startDetached() returns.
        // The prompt to select a supplier comes back, as it was before the first choice.
        QVERIFY(rig.child("selectSupplier")->isVisible());
        QCOMPARE(picked->lineEdit()->text(), QString());
        QVERIFY(!rig.child("owedHeader")->isVisible());
        QVERIFY(page->bills().isEmpty());
    }

    // Goes from a refused amount to an accepted one whose request is lost, and then looks for the
    // payment in the outbox.
    void billPaidWithinItsBalanceOrQueued()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/payments", Reply::json("[]"));
        rig.server.route("GET", "/purchases", [](const RecordedRequest &r) {
            return Reply::json(r.param("supplierId") == "sup-1" ? kBillsOf1 : "[]");
        });
        // A dropped connection gives no answer at all, unlike the 409 of a refused save. This is
        // the case in which the payment is queued.
        rig.server.reply("POST", "/purchases/pay", Reply::drop());
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::paySupplier);
        PaySupplierPage *page = screen->payPage();
        // Every bill aged to the one reading of the clock taken with the read.
        rig.clock.fixed = QDateTime(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC);
        startDetached(page->selectSupplier(QStringLiteral("sup-1")));
        QTRY_COMPARE(page->bills().size(), 2);
        // Ages are whole days up to 4 March 12:00: from 1 March 10:00 it is 3 days and 2 hours,
        // shown as 3. The paid part is the total less the balance, 250 - 150.50 = 99.50.
        QCOMPARE(columnTexts(page->billList(), 1),
                 QStringList({"2026-03-01 (3 days) • Total GHS 100.00 · Paid GHS 0.00",
                              "2026-03-02 (2 days) • Total GHS 250.00 · Paid GHS 99.50"}));
        // With the clock 30 days on, the row must still say 3 days and not 33. The age belongs to
        // the moment of the read, not to the moment the row is painted.
        rig.clock.fixed = rig.clock.fixed->addDays(30);
        QCOMPARE(columnTexts(page->billList(), 1).front(),
                 QStringLiteral("2026-03-01 (3 days) • Total GHS 100.00 · Paid GHS 0.00"));
        chooseRow(page->billList(), 1);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("billPaymentDialog")));
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("Pay · PUR-0002"));
        auto *amount = dialog->findChild<QLineEdit *>("payAmount");
        // The whole balance is proposed, so paying a bill off needs no typing.
        QCOMPARE(amount->text(), QStringLiteral("150.50"));
        auto *pay = dialog->findChild<QPushButton *>("confirmPay");
        typeInto(amount, QStringLiteral("150.51"));
        QTest::mouseClick(pay, Qt::LeftButton);
        QCOMPARE(dialog->findChild<QLabel *>("payAmountError")->text(), QStringLiteral("Cannot exceed the balance"));
        // 150.51 is a full 0.01 above the balance and is refused; 150.501 is above it by 0.001 and
        // goes through. The request below carries 150.501 as typed, not rounded to two decimals.
        typeInto(amount, QStringLiteral("150.501"));
        auto *method = dialog->findChild<QComboBox *>("payMethod");
        // Chosen by the item's data, not its label, because the data is the value that the request
        // carries.
        method->setCurrentIndex(method->findData(QStringLiteral("mobile_money")));
        QTest::mouseClick(pay, Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("No connection - the payment is saved here and sent when the line returns."));
        db::OutboxStore outbox(rig.database);
        // wait() runs the outbox's coroutine to its end, so the list can be read on the next line.
        const QList<db::OutboxItem> queued = wait(outbox.pending());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.front().entity, QStringLiteral("supplier_payment"));
        const boost::json::object sent = bodyOf(rig.server.requestsTo("POST", "/purchases/pay").front());
        // The queued entry carries the clientUuid of the attempt that got no answer. This ties a
        // later sending to the same payment instead of making a second one.
        QCOMPARE(json::text(sent, "clientUuid"), queued.front().clientUuid);
        QCOMPARE(json::text(sent, "purchaseId"), QStringLiteral("pur-2"));
        QCOMPARE(json::text(sent, "method"), QStringLiteral("mobile_money"));
        QCOMPARE(json::numberOr(sent, "amount", 0), 150.501);
        // The lists are read again for the supplier shown.
        QTRY_VERIFY(rig.server.countOf("GET", "/purchases/payments") >= 2);
    }

    // A supplier owed in cedis and dollars: each bill in its own currency,
    // the total and a settlement over the cedi bills only, the dollar bill
    // named as left out; a cancelled order's credit used first.
    void billsInTwoCurrenciesAreNeverAdded()
    {
        // The figures are chosen so that a wrong sum is easy to see: the total must be 100, not
        // 140 from adding 40 dollars as if they were cedis, nor 600 from converting them at 12.5.
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/payments", Reply::json(R"([
          {"id":"credit-ord-4","amount":30,"method":"credit","credit":true,"currency":null,
           "createdAt":"2026-03-05T08:00:00Z","purchase":{"purchaseNo":"PO-0004"}}])"));
        // The dollar bill comes first in the answer and the list keeps that order, so row 0 is the
        // dollar bill.
        rig.server.route("GET", "/purchases", [](const RecordedRequest &r) {
            return Reply::json(r.param("supplierId") != "sup-1" ? "[]" : R"([
              {"id":"pur-7","supplierId":"sup-1","purchaseNo":"PUR-0007","total":40,"balance":40,"currency":"USD",
               "fxRate":12.5,"createdAt":"2026-03-03T10:00:00Z"},
              {"id":"pur-1","supplierId":"sup-1","purchaseNo":"PUR-0001","total":100,"balance":100,
               "createdAt":"2026-03-01T10:00:00Z"}])");
        });
        rig.server.reply("POST", "/purchases/settle",
                         Reply::json(R"({"applied":[{"nowSettled":true}],"creditUsed":30})", 201));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::paySupplier);
        PaySupplierPage *page = screen->payPage();
        startDetached(page->selectSupplier(QStringLiteral("sup-1")));
        QTRY_VERIFY(rig.child("settleButton")->isVisible());
        QCOMPARE(columnTexts(page->billList(), 3), QStringList({"USD 40.00", "GHS 100.00"}));
        // Two bills are listed but one is counted; the dollar bill is accounted for by the
        // owedLeftOut line instead.
        QCOMPARE(rig.child<QLabel>("owedCount")->text(), QStringLiteral("Total owed · 1 bill(s)"));
        QCOMPARE(rig.child<QLabel>("owedTotal")->text(), QStringLiteral("GHS 100.00"));
        QCOMPARE(rig.child<QLabel>("owedLeftOut")->text(),
                 QStringLiteral("1 bill in USD not counted - pay those bills one by one."));
        // The credit comes from the payments answer, out of the entry marked as credit, and that
        // entry is also listed among the payments under its own label.
        QCOMPARE(rig.child<QLabel>("supplierCredit")->text(),
                 QStringLiteral("Credit from cancelled orders: GHS 30.00, used first when you pay."));
        QCOMPARE(columnTexts(page->paymentList(), 0), QStringList{QStringLiteral("Credit from a cancelled order")});
        test::shootScreen(page, QStringLiteral("pay-two-currencies"));

        // The dollar bill is paid on its own, in dollars.
        chooseRow(page->billList(), 0);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("billPaymentDialog")));
        QCOMPARE(dialog->findChild<QLabel *>("billBalance")->text(), QStringLiteral("Balance: USD 40.00"));
        // The dialog is closed without paying and must be gone before the next step, so that the
        // settle button is not clicked behind it.
        dialog->reject();
        QTRY_VERIFY(!rig.dialog("billPaymentDialog"));

        QTest::mouseClick(rig.child<QPushButton>("settleButton"), Qt::LeftButton);
        QTRY_VERIFY((dialog = rig.dialog("settleDialog")));
        auto *amount = dialog->findChild<QLineEdit *>("settleAmount");
        // The proposed amount is what is left after the credit: 100 - 30 = 70. It is also the
        // limit, so 70.01 is refused below.
        QCOMPARE(amount->text(), QStringLiteral("70.00"));
        typeInto(amount, QStringLiteral("70.01"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("confirmSettle"), Qt::LeftButton);
        QCOMPARE(dialog->findChild<QLabel *>("settleAmountError")->text(),
                 QStringLiteral("That is more than you owe this supplier after the credit (GHS 70.00)."));
        typeInto(amount, QStringLiteral("70"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("confirmSettle"), Qt::LeftButton);
        // The counts come from the server's answer: one entry in "applied", marked as settled, and
        // a creditUsed of 30. Together 70 + 30 covers the bill of 100.
        QTRY_COMPARE(rig.snack(), QStringLiteral("GHS 70.00 paid across 1 bill(s), 1 fully settled, with GHS 30.00 of credit."));
        const boost::json::object sent = bodyOf(rig.server.requestsTo("POST", "/purchases/settle").front());
        QCOMPARE(json::text(sent, "currency"), QStringLiteral("GHS"));
        // The request names the money handed over, 70, without the credit added to it.
        QCOMPARE(json::numberOr(sent, "amount", 0), 70.0);
    }

    // Takes one settlement through three presses of the same button: refused in the dialog, lost
    // on the way, and accepted. The dialog stays open through the first two.
    void settlementRefusedAboveWhatIsOwedThenReported()
    {
        PurchaseScreenRig rig;
        rig.server.reply("GET", "/purchases/payments", Reply::json("[]"));
        rig.server.route("GET", "/purchases", [](const RecordedRequest &r) {
            return Reply::json(r.param("supplierId") == "sup-1" ? kBillsOf1 : "[]");
        });
        rig.server.reply("POST", "/purchases/settle", Reply::drop());
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::paySupplier);
        startDetached(screen->payPage()->selectSupplier(QStringLiteral("sup-1")));
        QTRY_VERIFY(rig.child("settleButton")->isVisible());
        QTest::mouseClick(rig.child<QPushButton>("settleButton"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("settleDialog")));
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(), QStringLiteral("Pay Kasapreko Distributors"));
        auto *amount = dialog->findChild<QLineEdit *>("settleAmount");
        QCOMPARE(amount->text(), QStringLiteral("250.50"));
        auto *pay = dialog->findChild<QPushButton *>("confirmSettle");
        typeInto(amount, QStringLiteral("300"));
        QTest::mouseClick(pay, Qt::LeftButton);
        auto *error = dialog->findChild<QLabel *>("settleAmountError");
        QCOMPARE(error->text(), QStringLiteral("That is more than you owe this supplier (GHS 250.50)."));
        // Said whole under the amount, above the buttons: the dialog makes room.
        QTRY_VERIFY(error->height() >= error->heightForWidth(error->width()) &&
                    dialog->rect().contains(QRect(error->mapTo(dialog, QPoint(0, 0)), error->size())));
        // The bottom edge of the message is compared with the top edge of the button. Both are
        // mapped to the dialog first, since each widget's own coordinates start at its own corner.
        QVERIFY(error->mapTo(dialog, QPoint(0, error->height())).y() <= pay->mapTo(dialog, QPoint(0, 0)).y());
        // Making room for the message must not squeeze the amount field below the height it needs.
        QVERIFY(amount->height() >= amount->minimumSizeHint().height());
        test::shootScreen(dialog, QStringLiteral("settle-error"));
        // 300 was stopped in the dialog, so no request went out. The counts of one and two further
        // down rely on this.
        QCOMPARE(rig.server.countOf("POST", "/purchases/settle"), 0);
        QTest::mouseClick(dialog->findChild<QPushButton *>("payEverything"), Qt::LeftButton);
        QCOMPARE(amount->text(), QStringLiteral("250.50"));
        typeInto(amount, QStringLiteral("120"));
        // The answer is lost: the dialog stays, and pressing again is the same settlement.
        QTest::mouseClick(pay, Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/settle"), 1);
        // The button is disabled while the request is out, and Qt ignores clicks on a disabled
        // button, so the second press has to wait for it.
        QTRY_VERIFY(pay->isEnabled());
        QVERIFY(dialog->isVisible());
        rig.server.reply("POST", "/purchases/settle",
                         Reply::json(R"({"applied":[{"nowSettled":true},{"nowSettled":false}]})", 201));
        QTest::mouseClick(pay, Qt::LeftButton);
        // 120 closes the bill of 100 and leaves 20 for the next one: two bills touched, one
        // settled, as the two "applied" entries say. The answer has no creditUsed, so the message
        // does not mention credit.
        QTRY_COMPARE(rig.snack(), QStringLiteral("GHS 120.00 paid across 2 bill(s), 1 fully settled."));
        const std::vector<RecordedRequest> sent = rig.server.requestsTo("POST", "/purchases/settle");
        QCOMPARE(sent.size(), size_t(2));
        // The id must stay the same across the retry. With a new one, a first request that did
        // arrive could not be told from a second settlement.
        QCOMPARE(json::text(bodyOf(sent[0]), "clientUuid"), json::text(bodyOf(sent[1]), "clientUuid"));
        // Only the start is compared because the id that follows differs from run to run. The
        // method was never chosen in this test, so "cash" is what the dialog starts with.
        QVERIFY(json::toJsonText(bodyOf(sent[1]))
                    .startsWith(QStringLiteral(
                        R"({"supplierId":"sup-1","amount":120.0,"method":"cash","currency":"GHS","clientUuid")")));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestSupplierScreens)
#include "tst_supplier_screens.moc"
