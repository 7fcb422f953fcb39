// The Received stage and the purchase view as a user meets them: the rows
// and the failure panel, the actions a role sees, the WhatsApp text handed
// to the user's WhatsApp, a return of a product held on two movements (one
// line, one client UUID across a lost answer and the retry), a correction
// posted with its reason from the receipt's own currency and rate, and the
// re-pricing of a line after its cost moved.
#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/goods_receipt/receipt_line_model.h"
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/received/received_model.h"
#include "features/purchasing/received/received_page.h"

#include "core/async.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "shared/empty_state.h"
#include "shared/ui/record_list_view.h"

#include "purchase_rig.h"
#include "screen_shot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrlQuery>

using namespace tandivo;
using namespace tandivo::purchasing;
using namespace tandivo::test;

namespace {

// Three records, in the order the tests index them. PUR-0003 is in USD, unpaid, with soap on two
// movements (10 and 5) around one of milk. PUR-0002 is only ORDERED and must not show as received.
// PUR-0001 is paid in full, names no currency and has a movement with a null cost, so the defaults
// are exercised too.
const char *kPurchases = R"([
  {"id":"pur-3","purchaseNo":"PUR-0003","status":"RECEIVED","supplierId":"sup-2","supplier":{"name":"Nestle Ghana"},
   "branchId":"b1","reference":"INV #7","total":120,"amountPaid":0,"balance":120,"currency":"USD","fxRate":12.5,
   "createdAt":"2026-03-02T10:00:00Z","movements":[
     {"productId":"p-soap","product":{"name":"Bar soap"},"quantity":10,"unitCost":6},
     {"productId":"p-milk","product":{"name":"Tin milk"},"quantity":4,"unitCost":10},
     {"productId":"p-soap","product":{"name":"Bar soap"},"quantity":5,"unitCost":6}]},
  {"id":"pur-2","purchaseNo":"PUR-0002","status":"ORDERED","supplierId":"sup-1","total":50},
  {"id":"pur-1","purchaseNo":"PUR-0001","status":"RECEIVED","supplierId":"sup-1",
   "supplier":{"name":"Kasapreko Distributors"},"branchId":"b1","total":40,"amountPaid":40,"balance":0,
   "createdAt":"2026-03-01T10:00:00Z","movements":[{"productId":"p-soap","quantity":2.5,"unitCost":null}]}
])";

// Replaces the text through key events, so the field's editing signals fire as they do for a user;
// setText() would not emit textEdited.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Switches to the Received stage and waits until its rows are prepared, since they arrive after
// the section is shown. A timeout is not reported here: the page is returned either way and the
// caller's checks show it.
ReceivedPage *receivedShown(PurchaseScreenRig &rig, PurchaseScreen *screen)
{
    screen->showSection(PurchaseScreen::received);
    auto *page = rig.child<ReceivedPage>("receivedPage");
    (void)QTest::qWaitFor([page] { return !page->preparing(); }, 5000);
    return page;
}

// Opens a purchase by clicking its row, counted among the received rows and not among the records
// in the JSON: row 1 is PUR-0001, because PUR-0002 has no row. Returns nullptr when the row does
// not exist or no view appears within 3 seconds, so callers verify the result before using it.
QDialog *openView(PurchaseScreenRig &rig, PurchaseScreen *screen, int row)
{
    QTableView *table = receivedShown(rig, screen)->list()->table();
    if (row >= table->model()->rowCount())
        return nullptr;
    // visualRect() answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the table.
    const QRect at = table->visualRect(table->model()->index(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at.center());
    QDialog *view = nullptr;
    (void)QTest::qWaitFor([&] { return (view = rig.dialog("purchaseView")) != nullptr; }, 3000);
    return view;
}

} // namespace

// Each test builds its own rig, so the recorded requests, replies and form state of one never
// reach another and the tests can run in any order or alone. Slots ending in _data supply the rows
// for the slot of the same name.
class TestPurchaseHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receivedRowsAndTheFailurePanel()
    {
        {
            PurchaseScreenRig rig(QStringLiteral("MANAGER"), kPurchases);
            ReceivedPage *page = receivedShown(rig, rig.openReady());
            // Two of the three records count: the ORDERED one is left out.
            QCOMPARE(rig.child<QLabel>("receiptCount")->text(), QStringLiteral("2 receipt(s)"));
            const ReceivedModel *rows = page->model();
            QCOMPARE(rows->rowCount(), 2);
            const auto cell = [rows](int row, int role) { return rows->index(row, 0).data(role).toString(); };
            const auto texts = [rows](int row) { return ui::rowTextsAt(rows->index(row, 0)); };
            QCOMPARE(cell(0, Qt::DisplayRole), QStringLiteral("PUR-0003 · Nestle Ghana"));
            // Items are counted by movement, not by product: soap, milk and soap again make 3.
            QCOMPARE(texts(0).subtitle, QStringLiteral("3 item(s) • INV #7 • 2026-03-02"));
            QCOMPARE(texts(0).caption, QStringLiteral("owing USD 120.00")); // billed in USD
            QCOMPARE(cell(1, Qt::DisplayRole), QStringLiteral("PUR-0001 · Kasapreko Distributors"));
            QCOMPARE(texts(1).caption, QStringLiteral("paid"));
            QCOMPARE(page->list()->state(), ui::RecordListView::State::records);
            test::shootScreen(rig.navigator.window(), QStringLiteral("received"));
        }
        {
            // Answers that overlap: the newest wins, a failure included.
            PurchaseScreenRig rig(QStringLiteral("MANAGER"), kPurchases);
            ReceivedPage *page = receivedShown(rig, rig.openReady());
            // Despite its name this list holds all three records, of which two are received; the
            // one at index 2 is PUR-0001.
            const QList<PurchaseRecord> two = purchaseRecords(json::parse(QByteArray(kPurchases)).as_array());
            const QList<PurchaseRecord> one{two.at(2)};
            // Both calls are made without returning to the event loop, so the second list is
            // handed over while the first may still be in preparation.
            page->setPurchases(two, std::nullopt);
            page->setPurchases(one, std::nullopt);
            QTRY_VERIFY(!page->preparing());
            // Gives a late result of the first call time to land; without the pause an overwrite
            // by the older list could go unnoticed.
            QTest::qWait(50);
            QCOMPARE(page->model()->rowCount(), 1);
            QCOMPARE(rig.child<QLabel>("receiptCount")->text(), QStringLiteral("1 receipt(s)"));
            page->setPurchases(two, std::nullopt);
            // The second argument carries the failure. It has to win over the list given just
            // before it: the panel shows and no rows remain, even when the older rows finish
            // later.
            page->setPurchases({}, QStringLiteral("No connection"));
            QTest::qWait(100);
            QVERIFY(rig.child<EmptyState>("purchasesFailed")->isVisible());
            QCOMPARE(page->model()->rowCount(), 0);
        }
        PurchaseScreenRig rig;
        // Replaces the rig's own answer, and must come before openReady(), which sends the
        // request.
        rig.server.reply("GET", "/purchases", Reply::json(R"({"error":"Purchases are resting"})", 500));
        PurchaseScreen *screen = rig.openReady();
        screen->showSection(PurchaseScreen::received);
        auto *panel = rig.child<EmptyState>("purchasesFailed");
        bool found = false;
        // The panel's labels are searched by text, so the check holds wherever the message sits.
        // The server's own error must come first, followed by the reassurance that the receipts
        // themselves are not lost.
        for (QLabel *l : panel->findChildren<QLabel *>())
            found = found || l->text() == u"Purchases are resting\n\nYour receipts are safe — this is only the list "
                                          u"failing to arrive.";
        QVERIFY(found);
    }

    // Rows 0 and 1 are the received rows, PUR-0003 with nothing paid and PUR-0001 with nothing
    // owing. Paying needs a balance, correcting needs an unpaid bill and a role above cashier, and
    // returning is offered in all three cases.
    void viewActionsByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("manager, nothing paid") << "MANAGER" << 0
                                               << QStringList{"payFromView", "returnFromView", "correctFromView"};
        QTest::newRow("cashier, nothing paid") << "CASHIER" << 0 << QStringList{"payFromView", "returnFromView"};
        QTest::newRow("manager, paid in full") << "ADMIN" << 1 << QStringList{"returnFromView"};
    }
    void viewActionsByRole()
    {
        QFETCH(QString, role);
        QFETCH(int, row);
        QFETCH(QStringList, actions);
        PurchaseScreenRig rig(role, kPurchases);
        QDialog *view = openView(rig, rig.openReady(), row);
        QVERIFY(view);
        // Collected in the fixed order of the names below, which the expected lists must follow
        // because the comparison is by position. A button counts when it exists in the view,
        // whether or not it is enabled.
        QStringList shown;
        for (const char *name : {"payFromView", "returnFromView", "correctFromView"}) {
            if (view->findChild<QPushButton *>(QLatin1String(name)))
                shown << QLatin1String(name);
        }
        QCOMPARE(shown, actions);
        // Sharing and printing do not depend on the role or on what was paid.
        QVERIFY(view->findChild<QPushButton *>("whatsappPurchase"));
        QVERIFY(view->findChild<QPushButton *>("printPurchase"));
        view->reject();
    }

    // The view and its WhatsApp text say what the bill itself owes, in the
    // currency it was billed in: after goods went back that is less than
    // total less paid.
    void theViewShowsTheBillsOwnBalance_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("balance");
        // Total less paid would be 400 - 50 = 350; the bill says 270, so a view that worked the
        // balance out for itself would fail here.
        QTest::newRow("after a return") << R"({"total":400,"amountPaid":50,"balance":270})" << "GHS 270.00";
        QTest::newRow("billed in USD") << R"({"total":120,"amountPaid":0,"balance":120,"currency":"USD","fxRate":12.5})"
                                       << "USD 120.00";
    }
    void theViewShowsTheBillsOwnBalance()
    {
        QFETCH(QString, bill);
        QFETCH(QString, balance);
        // The row's bill is a JSON object of its own; mid() strips its outer braces so that its
        // members can be spliced into the purchase at %1.
        const QString list = QStringLiteral(R"([{"id":"pur-8","purchaseNo":"PUR-0008","status":"RECEIVED",
            "supplierId":"sup-1","supplier":{"name":"Kasapreko Distributors"},"branchId":"b1",
            "createdAt":"2026-03-02T10:00:00Z","movements":[],%1}])")
                                 .arg(bill.mid(1, bill.size() - 2));
        // Held in a named variable because the rig is given a bare pointer into it; declared
        // before the rig, it also outlives it.
        const QByteArray json = list.toUtf8();
        PurchaseScreenRig rig(QStringLiteral("MANAGER"), json.constData());
        QDialog *view = openView(rig, rig.openReady(), 0);
        QVERIFY(view);
        QCOMPARE(view->findChild<QLabel *>("viewBalance")->text(), balance);
        QTest::mouseClick(view->findChild<QPushButton *>("whatsappPurchase"), Qt::LeftButton);
        QCOMPARE(rig.devices.launcher.opened.size(), 1);
        // The launcher only records the link, so nothing is opened. The message is read from the
        // link's text parameter with the percent escapes undone, and the balance must be its last
        // line, closed by a newline.
        const QString text = QUrlQuery(rig.devices.launcher.opened.front().url)
                                 .queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QVERIFY2(text.endsWith(u"Balance: " + balance + u'\n'), qPrintable(text));
        view->reject();
    }

    // Handing the text over is not the end of the visit: the view must stay open after a success,
    // and after a failure it must stay to show the message.
    void whatsappTextLeavesTheViewOpen()
    {
        PurchaseScreenRig rig(QStringLiteral("MANAGER"), kPurchases);
        QDialog *view = openView(rig, rig.openReady(), 0);
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QPushButton *>("whatsappPurchase"), Qt::LeftButton);
        QCOMPARE(rig.devices.launcher.opened.size(), 1);
        const QUrl link = rig.devices.launcher.opened.front().url;
        QCOMPARE(link.host(), QStringLiteral("wa.me"));
        const QString text = QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        QVERIFY(text.startsWith(QStringLiteral("*My Shop — Goods Receipt PUR-0003*\nSupplier: Nestle Ghana\n\n")));
        // Checked in encoded form, because that is what leaves the application: spaces must travel
        // as %20 and the line end as %0A. Decoded, the line reads "Bar soap  10 x 6.00".
        QVERIFY(link.toEncoded().contains("Bar%20soap%20%2010%20x%206.00%0A"));
        QVERIFY(view->isVisible());
        // From here the launcher reports failure, so the same click has to end in a message on the
        // view instead.
        rig.devices.launcher.succeed = false;
        QTest::mouseClick(view->findChild<QPushButton *>("whatsappPurchase"), Qt::LeftButton);
        // The bar is looked up on the view, not the main window. Until it appears there is none,
        // hence the test for null on each retry.
        QTRY_COMPARE(SnackBar::current(view) ? SnackBar::current(view)->text() : QString(),
                     QStringLiteral("Could not open WhatsApp."));
        view->reject();
    }

    // Runs one return three times over: refused for want of a quantity, sent with its answer lost,
    // then sent again and accepted.
    void returnOfAProductOnTwoMovementsIsOneLineOnce()
    {
        PurchaseScreenRig rig(QStringLiteral("MANAGER"), kPurchases);
        // The connection is dropped without an answer, so the dialog cannot know whether the
        // return was booked.
        rig.server.reply("POST", "/purchases/pur-3/return", Reply::drop());
        PurchaseScreen *screen = rig.openReady();
        QDialog *view = openView(rig, screen, 0);
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QPushButton *>("returnFromView"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("returnDialog")));
        // One field per product, in the order the products first appear: soap is back[0], milk
        // back[1].
        QList<QLineEdit *> back = dialog->findChildren<QLineEdit *>("returnBack");
        QCOMPARE(back.size(), 2); // soap once, with all 15 that came in
        QVERIFY(dialog->findChildren<QWidget *>("returnRow").front()->findChild<QLabel *>()->text()
                    == u"Bar soap (15 received)");
        auto *confirm = dialog->findChild<QPushButton *>("confirmReturn");
        auto *reason = dialog->findChild<QLineEdit *>("returnReason");
        // The spaces around the reason are deliberate; the request checked below must carry it
        // trimmed.
        typeInto(reason, QStringLiteral("  crushed cartons "));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(dialog->findChild<QLabel *>("dialogFailure")->text(), QStringLiteral("Say how many are going back, and why."));
        // The refusal happens in the dialog, before any request is made.
        QCOMPARE(rig.server.countOf("POST", "/purchases/pur-3/return"), 0);
        // 12 is more than either soap movement holds alone (10 and 5) but within their sum of 15,
        // so it is accepted only if the two were added up.
        typeInto(back[0], QStringLiteral("12"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The answer is lost: the dialog stays with what was typed.
        QTRY_COMPARE(rig.server.countOf("POST", "/purchases/pur-3/return"), 1);
        // The count above shows only that the request arrived. The second click needs the button
        // enabled again, since a click on a disabled button does nothing.
        QTRY_VERIFY(confirm->isEnabled());
        QVERIFY(dialog->isVisible());
        rig.server.reply("POST", "/purchases/pur-3/return", Reply::json(R"({"id":"pret-1"})", 201));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Returned to supplier - stock and balance updated."));
        const std::vector<RecordedRequest> sent = rig.server.requestsTo("POST", "/purchases/pur-3/return");
        QCOMPARE(sent.size(), size_t(2));
        const boost::json::object first = bodyOf(sent[0]);
        // The retry must repeat the first attempt's UUID. With a new one, a server that had booked
        // the first attempt would have no way to tell the second from another return.
        QCOMPARE(json::text(first, "clientUuid"), json::text(bodyOf(sent[1]), "clientUuid"));
        // The milk field was left untouched, so milk is not sent at all; soap is one line of 12,
        // not one per movement.
        QCOMPARE(json::toJsonText(first.at("lines")), QStringLiteral(R"([{"productId":"p-soap","quantity":12.0}])"));
        QCOMPARE(json::text(first, "reason"), QStringLiteral("crushed cartons"));
        // What went back leaves the stock the screens show.
        QTRY_COMPARE(rig.server.countOf("GET", "/stock/items"), 1);
        // The stock is read again for b1, the branch the purchase was received into.
        QCOMPARE(rig.server.requestsTo("GET", "/stock/items").front().param("branchId"), std::string("b1"));
    }

    // Follows a correction from the view through the receive form and the reason dialog to the
    // posted body and back to the Received stage.
    void correctionFromTheReceiptsOwnCurrencyWithAReason()
    {
        PurchaseScreenRig rig(QStringLiteral("MANAGER"), kPurchases);
        rig.server.reply("POST", "/purchases/pur-3/correct", Reply::json(R"({"id":"pur-4"})", 201));
        PurchaseScreen *screen = rig.openReady();
        ReceiptForm *form = screen->receiptForm();
        // A currency and rate unlike the purchase's own, so that leftovers from earlier work in
        // the form would show up in the checks below.
        form->setCurrency(QStringLiteral("EUR"), 14); // what the form held before
        QDialog *view = openView(rig, screen, 0);
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QPushButton *>("correctFromView"), Qt::LeftButton);
        QTRY_COMPARE(screen->section(), int(PurchaseScreen::receive));
        QCOMPARE(rig.child<QLabel>("receiptTitle")->text(), QStringLiteral("Correcting PUR-0003"));
        // Taken once the section has changed, by which time the form must hold the purchase's
        // values in place of EUR at 14.
        GoodsReceipt r = form->receipt();
        QCOMPARE(r.currency, QStringLiteral("USD"));
        QCOMPARE(r.fxRate, 12.5);
        QCOMPARE(rig.child<QLineEdit>("rate")->text(), QStringLiteral("12.5")); // shown, not only held
        QCOMPARE(r.supplierId.value_or(QString()), QStringLiteral("sup-2"));
        QCOMPARE(r.reference, QStringLiteral("INV #7"));
        // Here the movements stay separate, unlike in the return dialog: soap, milk, soap. Index 1
        // is therefore the milk, with its quantity of 4.
        QCOMPARE(r.lines.size(), 3);
        QCOMPARE(r.lines[1].qty, 4.0);
        // Lowers the milk's cost from 10 to 1, the kind of mistake a correction is for; receiving
        // then asks for a reason before anything is posted.
        form->lines()->setData(form->lines()->index(1, ReceiptLineModel::costColumn), QStringLiteral("1"));
        QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
        QDialog *ask = nullptr;
        QTRY_VERIFY((ask = rig.dialog("correctionReasonDialog")));
        auto *reason = ask->findChild<QLineEdit *>("correctionReason");
        // Four characters are typed but only two are left after trimming; that is too short a
        // reason, so the dialog must stay open.
        typeInto(reason, QStringLiteral(" ab "));
        QTest::mouseClick(ask->findChild<QPushButton *>("confirmCorrection"), Qt::LeftButton);
        QVERIFY(ask->isVisible());
        typeInto(reason, QStringLiteral(" cost had an extra zero "));
        QTest::mouseClick(ask->findChild<QPushButton *>("confirmCorrection"), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("PUR-0003 corrected — it has been reversed and replaced."));
        const boost::json::object body = bodyOf(rig.server.requestsTo("POST", "/purchases/pur-3/correct").front());
        QCOMPARE(json::text(body, "reason"), QStringLiteral("cost had an extra zero"));
        QCOMPARE(json::text(body, "currency"), QStringLiteral("USD"));
        // The rate goes out with the currency. Were it missing from the body, the fallback of 0
        // would fail the comparison.
        QCOMPARE(json::numberOr(body, "fxRate", 0), 12.5);
        QVERIFY(!json::text(body, "clientUuid").isEmpty());
        QCOMPARE(screen->section(), int(PurchaseScreen::received));
        // The form has to leave correction mode, or the next receipt would be posted as another
        // correction of PUR-0003.
        QVERIFY(!form->correcting());
    }

    // A record that names no currency counts as billed in GHS at a rate of 1. The form must be set
    // to that and not keep the EUR at 14 it held before.
    void correctionOfARecordWithoutCurrencyStartsAtTheBusinessOne()
    {
        PurchaseScreenRig rig(QStringLiteral("MANAGER"), kPurchases);
        PurchaseScreen *screen = rig.openReady();
        ReceiptForm *form = screen->receiptForm();
        form->setCurrency(QStringLiteral("EUR"), 14);
        PurchaseRecord record = PurchaseRecord::fromJson(json::parse(QByteArray(kPurchases)).as_array().at(0));
        // Both are cleared together: a foreign currency without a rate is a different case, which
        // is refused in the test after this one.
        record.currency.reset();
        record.fxRate.reset();
        // Started on the form itself, without the view, so the screen does not change section by
        // way of the button; the test shows the receive section before it clicks cancel.
        form->startCorrection(record);
        QCOMPARE(form->receipt().receiptCurrency(), QStringLiteral("GHS"));
        QCOMPARE(form->receipt().fxRate, 1.0);
        screen->showSection(PurchaseScreen::receive);
        // Cancelling must both end the correction and return the user to the list it would have
        // been started from.
        QTest::mouseClick(rig.child<QPushButton>("cancelCorrection"), Qt::LeftButton);
        QVERIFY(!form->correcting());
        QCOMPARE(screen->section(), int(PurchaseScreen::received));
    }

    // Four ways for the rate of a USD purchase to be unusable. Each must be refused alike, since a
    // missing, zero, negative or non-numeric rate gives no true cost in the business currency.
    void aForeignReceiptWithoutAReadableRateIsNotCorrected_data()
    {
        QTest::addColumn<QString>("rate"); // the record's "fxRate" member as written
        QTest::newRow("missing") << QString();
        QTest::newRow("0") << QStringLiteral(R"(,"fxRate":0)");
        QTest::newRow("below 0") << QStringLiteral(R"(,"fxRate":-3)");
        QTest::newRow("not a number") << QStringLiteral(R"(,"fxRate":"soon")");
    }
    void aForeignReceiptWithoutAReadableRateIsNotCorrected()
    {
        QFETCH(QString, rate);
        // Each row's text takes the place of the rate together with its leading comma, so the JSON
        // stays valid in every case. Only PUR-0003 has a rate, so the other records are unchanged.
        const QByteArray purchases =
            QString::fromLatin1(kPurchases).replace(QStringLiteral(R"(,"fxRate":12.5)"), rate).toLatin1();
        PurchaseScreenRig rig(QStringLiteral("MANAGER"), purchases.constData());
        PurchaseScreen *screen = rig.openReady();
        ReceiptForm *form = screen->receiptForm();
        form->setCurrency(QStringLiteral("EUR"), 14);
        QDialog *view = openView(rig, screen, 0);
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QPushButton *>("correctFromView"), Qt::LeftButton);
        // Booked again at a guessed rate of 1 it would be wrong: it is not taken at all.
        QTRY_COMPARE(rig.snack(), QStringLiteral("PUR-0003 is priced in USD without a readable exchange rate. Nothing "
                                                 "was done."));
        // Refused means untouched: no correction mode, no change of section, and the form keeps
        // the EUR at 14 of the receipt being worked on.
        QVERIFY(!form->correcting());
        QCOMPARE(screen->section(), int(PurchaseScreen::received));
        QCOMPARE(form->receipt().currency, QStringLiteral("EUR"));
        QCOMPARE(form->receipt().fxRate, 14.0);
    }

    // Checks that a suggested price keeps the old markup over the new cost, and that the user's
    // own figure, once confirmed, is what the line stores.
    void repricingALineAfterItsCostMoved()
    {
        PurchaseScreenRig rig;
        PurchaseScreen *screen = rig.openReady();
        ReceiptForm *form = screen->receiptForm();
        ReceiptLineModel *model = form->lines();
        Product milk;
        milk.id = QStringLiteral("p-milk");
        milk.name = QStringLiteral("Tin milk");
        milk.costPrice = 10;
        // 15 on a cost of 10 is a markup of 50%, the figure the dialog has to carry over.
        milk.priceListItems = {PriceLevel{QStringLiteral("t-whole"), 15, 1}};
        model->choose(0, milk);
        // Raising the cost from 10 to 12.5 leaves the price of 15 out of step, which the tiers
        // cell reports in its tooltip.
        model->setData(model->index(0, ReceiptLineModel::costColumn), QStringLiteral("12.5"));
        QCOMPARE(model->index(0, ReceiptLineModel::tiersColumn).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("The cost moved - the other prices are now wrong"));
        // The call does not finish until its dialog is answered, so it is started without being
        // awaited; the test goes on and plays the user.
        startDetached(form->repriceLine(0));
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = rig.dialog("repriceDialog")));
        auto *price = dialog->findChild<QLineEdit *>("tierPrice");
        // The old markup on the new cost: 12.5 x 1.5 = 18.75, while the price it replaces is still
        // shown beside it.
        QCOMPARE(price->text(), QStringLiteral("18.75"));
        QCOMPARE(dialog->findChild<QLabel *>("tierMarkup")->text(), QStringLiteral("  50%"));
        QCOMPARE(dialog->findChild<QLabel *>("tierWas")->text(), QStringLiteral("was GHS 15.00 · 50%"));
        typeInto(price, QStringLiteral("19"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("useTierPrices"), Qt::LeftButton);
        // The prices reach the line after the dialog closes, when the detached call resumes, so
        // the test waits for them.
        QTRY_VERIFY(!model->line(0).tierPrices.isEmpty());
        const QList<std::pair<QString, double>> chosen{{QStringLiteral("t-whole"), 19.0}};
        // The typed 19 is kept and not the suggested 18.75, stored against the id of its pricing
        // category.
        QCOMPARE(model->line(0).tierPrices, chosen);
        QCOMPARE(model->index(0, ReceiptLineModel::tiersColumn).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Other prices set on this receipt"));
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPurchaseHistory)
#include "tst_purchase_history.moc"
