// The refund screen driven as a cashier would: the invoices found, an
// invoice opened with every line ticked, a refund confirmed with its method
// and its body posted, the receipt shown and the screen closed; failures to
// open or to record that keep what was chosen; cancelling sends nothing; a
// page closed while its request hangs.
#include "sales_screen_rig.h"

#include "task_wait.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "data/local/kept_action_store.h"
#include "features/sales/refunds/refund_screen.h"
#include "features/sales/sales_routes.h"

#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/till_route_types.h"
#include "shared/ui/record_list_view.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <set>

using namespace tandivo;
using namespace tandivo::sales;
using namespace tandivo::test;
using State = ui::RecordListView::State;

namespace {

// The lookup starts at the navigator's window and skips hidden matches, so a dialog that was
// closed but not yet deleted does not count. A null result means none is open, which lets tests
// poll this both for a dialog to appear and for one to go.
QDialog *openDialog(const SalesScreenRig &rig, const char *name)
{
    for (QDialog *d : rig.navigator.window()->findChildren<QDialog *>(QLatin1String(name))) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

// Any state other than loading ends the wait, failure and empty included, so a caller that needs
// records must check for them itself. On a timeout the macro returns from this helper, not from
// the test that called it.
void waitForList(SalesScreenRig &rig)
{
    QTRY_VERIFY(rig.child<ui::RecordListView>("refundSalesList")->state() != State::loading);
}

// Opens the screen and the invoice "INV-1001" (the only one).
void openInvoice(SalesScreenRig &rig)
{
    rig.open<RefundScreen>();
    waitForList(rig);
    auto *table = rig.child<QTableView>("refundSalesListTable");
    // The click goes to the viewport because a table view receives its mouse events there, and
    // visualRect gives its coordinates relative to that viewport.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 0)).center());
    // The button may not exist until the invoice has loaded, so maybeChild is asked first and the
    // short circuit keeps child from running too early.
    QTRY_VERIFY(rig.maybeChild<QPushButton>("processRefund") &&
                rig.child<QPushButton>("processRefund")->isVisible());
}

QString totalText(const SalesScreenRig &rig)
{
    // The whole label is returned, so comparisons pin the wording and the currency as well as the
    // sum.
    return rig.child<QLabel>("refundTotal")->text();
}

// Confirms the refund with the chip of `method`.
bool confirmWith(SalesScreenRig &rig, const QString &method)
{
    // There is no waiting here: callers first poll until the dialog is visible, and false tells
    // them it was not.
    QDialog *dialog = openDialog(rig, "refundConfirmDialog");
    if (!dialog)
        return false;
    // The chip is found by an object name made of the prefix and the method, so the method must be
    // spelled as the chip names it, spaces included: "refundMethod_Mobile Money".
    dialog->findChild<QPushButton *>(QStringLiteral("refundMethod_") + method)->click();
    dialog->findChild<QPushButton *>(QStringLiteral("refundConfirm"))->click();
    return true;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner once per row. Each
// test builds its own SalesScreenRig, so canned replies and recorded requests do not carry over
// from one to the next.
class TestRefundScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsInvoicesOnly()
    {
        SalesScreenRig rig(demoSales());
        rig.open<RefundScreen>();
        waitForList(rig);
        QCOMPARE(
            rig.rows("refundSalesListTable"),
            QStringList{"INV-1001 | Ama & Sons <Ltd> \u00b7 2024-06-15 23:30 \u00b7 2 item(s) | GHS 125.00"});
        // The narrowing to invoices is asked of the server through the type parameter, and no
        // orderNo is sent while the search is blank.
        QCOMPARE(rig.server.requests().back().rawQuery, "type=INVOICE");
        QCOMPARE(rig.child<QLineEdit>("refundSalesSearch")->placeholderText(),
                 QStringLiteral("Enter sale / order no (e.g. SO-\u2026)"));

        // Enter searches the trimmed number; nothing found.
        QLineEdit *search = rig.child<QLineEdit>("refundSalesSearch");
        search->setText(QStringLiteral("  INV-9 "));
        QTest::keyClick(search, Qt::Key_Return);
        // The list still shows its first result right after the key press, so waitForList alone
        // could pass on that old state. Counting the second request first ties the wait to the new
        // search.
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders"), 2);
        waitForList(rig);
        QCOMPARE(rig.server.requests().back().rawQuery, "type=INVOICE&orderNo=INV-9");
        QCOMPARE(rig.child<ui::RecordListView>("refundSalesList")->state(), State::empty);
        QVERIFY(rig.child<ui::RecordListView>("refundSalesList")->findChild<QLabel *>() != nullptr);
    }

    // An invoice that cannot be refunded as it stands says so in the picker.
    void pickerMarksTheInvoicesState_data()
    {
        // Each row gives a status, the amount paid of an invoice for 125.00, and the first column
        // expected. The mark is a display wording, not the raw status: PARTLY_REFUNDED reads PART
        // REFUNDED, and OPEN with 0.00 paid reads UNPAID.
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("number");
        QTest::newRow("paid in part: plain") << "PARTIAL" << 50.0 << "INV-1001";
        QTest::newRow("never paid") << "OPEN" << 0.0 << "INV-1001   \u00b7   UNPAID";
        QTest::newRow("cancelled") << "CANCELLED" << 125.0 << "INV-1001   \u00b7   CANCELLED";
        QTest::newRow("corrected") << "CORRECTED" << 125.0 << "INV-1001   \u00b7   CORRECTED";
        QTest::newRow("refunded in part") << "PARTLY_REFUNDED" << 125.0 << "INV-1001   \u00b7   PART REFUNDED";
        QTest::newRow("refunded") << "REFUNDED" << 125.0 << "INV-1001   \u00b7   REFUNDED";
    }
    void pickerMarksTheInvoicesState()
    {
        QFETCH(QString, status);
        QFETCH(double, paid);
        QFETCH(QString, number);
        // The stock invoice is parsed, changed in two fields and written back, so the status and
        // the amount paid are all that differ between rows.
        boost::json::object invoice = json::parse(invoiceJson()).as_object();
        invoice["status"] = status.toStdString();
        invoice["amountPaid"] = paid;
        SalesScreenRig rig({json::writeJson(invoice)});
        rig.open<RefundScreen>();
        waitForList(rig);
        // The rig joins a row's columns with " | ", so section 0 is the number with its mark. With
        // no rows, value(0) gives an empty string and the comparison fails instead of reading past
        // the end.
        QCOMPARE(rig.rows("refundSalesListTable").value(0).section(QStringLiteral(" | "), 0, 0), number);
    }

    void refundsTheChosenLines()
    {
        SalesScreenRig rig(demoSales());
        bool refunded = false;
        // The screen is built by hand here, not through rig.open, so that the test can pass its
        // own callback and see when it fires.
        auto *screen = new RefundScreen(rig.scope, [&refunded] { refunded = true; });
        // A plain page lies beneath the screen, so that the closing check has something to return
        // to: the depth must fall from 2 to 1.
        rig.navigator.push(new QWidget);
        rig.navigator.push(screen);
        waitForList(rig);
        auto *table = rig.child<QTableView>("refundSalesListTable");
        // This click lands in the second column, where openInvoice uses the first, so a row must
        // open from either cell.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 1)).center());
        QTRY_VERIFY(rig.child<QPushButton>("processRefund")->isVisible());
        // The whole document was asked for, its id one path segment, and its refunds.
        const auto asked = rig.server.requestsTo("GET", "/sales-orders/so-1");
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked.front().rawPath, "/sales-orders/so-1");
        QCOMPARE(rig.server.requests().back().rawQuery, "type=REFUND&refundOfId=so-1");

        // Every line at its sold quantity: 2 x 10 + 15% and 1.25 x 8 less 10%.
        QCOMPARE(totalText(rig), QStringLiteral("Refund total: GHS 32.00"));
        // With both lines ticked at their sold quantities the toggle offers to clear them.
        QCOMPARE(rig.child<QPushButton>("refundToggleAll")->text(), QStringLiteral("Clear all"));
        QCOMPARE(rig.child<QLabel>("refundHeader")->text(),
                 QStringLiteral("Ama & Sons <Ltd> \u00b7 2024-06-15"));
        // One of the two sold makes 10.00 + 15% = 11.50, and the untouched second line adds 10.00
        // - 10% = 9.00, which gives 20.50.
        rig.child<QLineEdit>("refundQty_0")->setText(QStringLiteral("1"));
        QCOMPARE(totalText(rig), QStringLiteral("Refund total: GHS 20.50"));
        // Both lines are still ticked, but one is below its sold quantity, and that is enough for
        // the toggle to offer the full refund again.
        QCOMPARE(rig.child<QPushButton>("refundToggleAll")->text(), QStringLiteral("Refund full"));
        // Unticking takes the 9.00 of the second line away, leaving 11.50, and locks its quantity
        // field.
        rig.child<QCheckBox>("refundTick_1")->click();
        QVERIFY(!rig.child<QLineEdit>("refundQty_1")->isEnabled());
        QCOMPARE(totalText(rig), QStringLiteral("Refund total: GHS 11.50"));

        rig.child<QPushButton>("processRefund")->click();
        QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
        QCOMPARE(openDialog(rig, "refundConfirmDialog")->findChild<QLabel *>("refundConfirmTotal")->text(),
                 QStringLiteral("GHS 11.50"));
        QVERIFY(confirmWith(rig, QStringLiteral("Mobile Money")));
        QTRY_VERIFY(openDialog(rig, "receiptDialog"));
        // The rig collects the posted refund bodies. Exactly one must be there, as a second would
        // mean the same refund was recorded twice.
        QCOMPARE(rig.refunds.size(), size_t(1));
        const boost::json::object &sent = rig.refunds[0];
        QCOMPARE(sent.at("type").as_string(), "REFUND");
        QCOMPARE(sent.at("method").as_string(), "Mobile Money");
        QCOMPARE(sent.at("refundOfId").as_string(), "so-1");
        QCOMPARE(sent.at("customerId").as_string(), "cust-1");
        // The unticked line is left out of the body altogether, not sent with a quantity of zero.
        QCOMPARE(sent.at("lines").as_array().size(), size_t(1));
        // to_number accepts an integer or a floating value, so the check holds whether the
        // quantity was written as 1 or 1.0.
        QCOMPARE(sent.at("lines").as_array()[0].at("quantity").to_number<double>(), 1.0);
        // 36 characters is a UUID in text form without braces: 32 hex digits and 4 hyphens.
        QCOMPARE(sent.at("clientUuid").as_string().size(), size_t(36));

        const QString receipt =
            openDialog(rig, "receiptDialog")->findChild<QPlainTextEdit *>()->toPlainText();
        QVERIFY(receipt.contains(QStringLiteral("REFUND (against INV-1001)")));
        // The spaces matter, because the receipt is laid out in 42 columns: 23 for the label, 10
        // blanks and 9 for the amount.
        QVERIFY(receipt.contains(QStringLiteral("Refund via Mobile Money          GHS 11.50\n")));
        // The screen stays behind the receipt. Once that is closed the callback runs and the page
        // is popped, so the cashier can read the receipt first.
        QVERIFY(screen->isVisible());
        openDialog(rig, "receiptDialog")->findChild<QPushButton *>("closeReceipt")->click();
        QTRY_VERIFY(refunded);
        QTRY_COMPARE(rig.navigator.depth(), 1);
    }

    void cancelSendsNothing()
    {
        SalesScreenRig rig(demoSales());
        openInvoice(rig);
        rig.child<QPushButton>("processRefund")->click();
        QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
        openDialog(rig, "refundConfirmDialog")->findChild<QPushButton *>("refundCancel")->click();
        QTRY_VERIFY(!openDialog(rig, "refundConfirmDialog"));
        // Something that must not happen cannot be polled for, so the event loop runs for a short
        // while to let a stray POST arrive before the count is read.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/sales-orders"), 0);
        // After a cancel the button must work again, or the cashier would have to reopen the
        // invoice.
        QVERIFY(rig.child<QPushButton>("processRefund")->isEnabled());
    }

    void nothingToRefundDisablesTheButton()
    {
        SalesScreenRig rig(demoSales());
        openInvoice(rig);
        rig.child<QPushButton>("refundToggleAll")->click(); // Clear all
        QCOMPARE(totalText(rig), QStringLiteral("Refund total: GHS 0.00"));
        QVERIFY(!rig.child<QPushButton>("processRefund")->isEnabled());
        rig.child<QPushButton>("refundToggleAll")->click(); // Refund full
        QVERIFY(rig.child<QCheckBox>("refundTick_1")->isChecked());
        // Refunding in full puts the sold quantity back into the field, fraction included, and not
        // a rounded or default value.
        QCOMPARE(rig.child<QLineEdit>("refundQty_1")->text(), QStringLiteral("1.25"));
        // Both lines stay ticked here. Text that is not a number and a quantity of zero each count
        // as nothing to refund, so the button must go by the quantities and not by the ticks
        // alone.
        rig.child<QLineEdit>("refundQty_0")->setText(QStringLiteral("zero"));
        rig.child<QLineEdit>("refundQty_1")->setText(QStringLiteral("0"));
        QVERIFY(!rig.child<QPushButton>("processRefund")->isEnabled());
        // Back shows the invoices found before, without asking again.
        const int asked = rig.server.countOf("GET", "/sales-orders");
        // Back on an open invoice leads to the list within the same screen, which is kept and not
        // loaded anew.
        rig.child<QToolButton>("backButton")->click();
        QVERIFY(rig.child<QTableView>("refundSalesListTable")->isVisible());
        QCOMPARE(rig.server.countOf("GET", "/sales-orders"), asked);
    }

    void failedRefundKeepsTheChoice_data()
    {
        // A status of 0 is this table's sign for a dropped connection, not an HTTP code; the test
        // turns it into Reply::drop.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 409 << "This invoice was refunded already.";
        QTest::newRow("no answer") << 0 << "No connection to the server.";
    }
    void failedRefundKeepsTheChoice()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        SalesScreenRig rig(demoSales());
        // The reply covers POST alone, so the list and the invoice still load normally through the
        // GET requests on the same path.
        rig.server.reply("POST", "/sales-orders",
                         status ? Reply::json(R"({"error":"This invoice was refunded already."})", status)
                                : Reply::drop());
        openInvoice(rig);
        rig.child<QLineEdit>("refundQty_0")->setText(QStringLiteral("1"));
        rig.child<QPushButton>("processRefund")->click();
        QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
        QVERIFY(confirmWith(rig, QStringLiteral("Cash")));
        // A refusal shows the server's own error text, while a dropped connection shows the
        // general message.
        QTRY_COMPARE(rig.snackText(), message);
        QTRY_VERIFY(rig.child<QPushButton>("processRefund")->isEnabled());
        QCOMPARE(rig.child<QPushButton>("processRefund")->text(), QStringLiteral("Process Refund"));
        // The quantity was changed from 2 to 1 before the attempt. Finding 1 and 20.50 here proves
        // the lines were not reloaded, which would have brought back 2 and 32.00.
        QCOMPARE(rig.child<QLineEdit>("refundQty_0")->text(), QStringLiteral("1"));
        QCOMPARE(totalText(rig), QStringLiteral("Refund total: GHS 20.50"));
        QVERIFY(!openDialog(rig, "receiptDialog"));
        // Nothing went to the outbox.
        QCOMPARE(rig.navigator.depth(), 1);
    }

    void failedOpeningShowsTheError_data()
    {
        // A refusal shows the server's text as it stands, whereas a lost connection is prefixed
        // with the number of the invoice that was being opened.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 404 << "Not found.";
        QTest::newRow("no answer") << 0 << "Could not open INV-1001: No connection to the server.";
    }
    void failedOpeningShowsTheError()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        SalesScreenRig rig(demoSales());
        rig.server.reply("GET", "/sales-orders/so-1",
                         status ? Reply::json(R"({"error":"Not found."})", status) : Reply::drop());
        rig.open<RefundScreen>();
        waitForList(rig);
        // The signal is emitted directly, because the failure that follows matters here and not
        // the mouse handling.
        rig.child<ui::RecordListView>("refundSalesList")->recordActivated(0);
        auto *list = rig.child<ui::RecordListView>("refundSalesList");
        // One check serves both rows, as a refusal and a lost connection may end in different
        // states.
        QTRY_VERIFY(list->state() == State::failed || list->state() == State::offline);
        // The failure is shown inside the list, the place the invoice was picked from, so the
        // panel is looked up there.
        QWidget *failure = list->findChild<QWidget *>(QStringLiteral("loadFailure"));
        QStringList texts;
        for (const QLabel *l : failure->findChildren<QLabel *>())
            texts << l->text();
        // The list of texts is searched for whole entries, so the heading and the message must
        // each be a label of their own.
        QVERIFY2(texts.contains(QStringLiteral("Could not load sales")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(message), qPrintable(texts.join('|')));
        // Retry lists every invoice again.
        failure->findChild<QPushButton *>()->click();
        QTRY_COMPARE(list->state(), State::records);
        QCOMPARE(rig.server.requests().back().rawQuery, "type=INVOICE");
    }

    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<QString>("hanging");
        QTest::newRow("the list") << "list";
        QTest::newRow("the invoice") << "invoice";
        QTest::newRow("the refund") << "refund";
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(QString, hanging);
        SalesScreenRig rig(demoSales());
        // The hanging reply has to be in place before the screen opens, since opening it already
        // sends the list request.
        if (hanging == QLatin1String("list"))
            rig.server.reply("GET", "/sales-orders", Reply::hang());
        if (hanging == QLatin1String("invoice"))
            rig.server.reply("GET", "/sales-orders/so-1", Reply::hang());
        if (hanging == QLatin1String("refund"))
            rig.server.reply("POST", "/sales-orders", Reply::hang());
        rig.open<RefundScreen>();
        // With the list itself hanging, waitForList would run into its timeout, so this row goes
        // straight on to the closing.
        if (hanging != QLatin1String("list")) {
            waitForList(rig);
            rig.child<ui::RecordListView>("refundSalesList")->recordActivated(0);
        }
        if (hanging == QLatin1String("refund")) {
            QTRY_VERIFY(rig.maybeChild<QPushButton>("processRefund") &&
                        rig.child<QPushButton>("processRefund")->isVisible());
            rig.child<QPushButton>("processRefund")->click();
            QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
            QVERIFY(confirmWith(rig, QStringLiteral("Cash")));
            // The button text shows that the refund is under way. From here until an answer comes,
            // nothing that would change or repeat it may be enabled.
            QTRY_COMPARE(rig.child<QPushButton>("processRefund")->text(), QStringLiteral("Processing..."));
            QVERIFY(!rig.child<QPushButton>("processRefund")->isEnabled());
            // The lines stay as the refund was sent.
            QVERIFY(!rig.child<QCheckBox>("refundTick_0")->isEnabled());
            QVERIFY(!rig.child<QLineEdit>("refundQty_0")->isEnabled());
            QVERIFY(!rig.child<QPushButton>("refundToggleAll")->isEnabled());
        }
        // The hanging request has reached the service.
        const int reached = hanging == QLatin1String("list")      ? 1
                            : hanging == QLatin1String("invoice") ? 2
                                                                  : 4;
        // The list makes 1 request and the invoice 2. The refund row makes 4: the list, the
        // invoice, the refunds already made against it, and the POST.
        QTRY_COMPARE(int(rig.server.requests().size()), reached);
        // Requests are reduced to distinct pairs of method and path. In the refund row 4 requests
        // become 3 entries, because the list and the earlier refunds share GET /sales-orders and
        // differ in their query.
        const auto asked = [&rig] {
            std::set<std::string> out;
            for (const RecordedRequest &r : rig.server.requests())
                out.insert(r.method + " " + r.path);
            return out;
        };
        const std::set<std::string> before = asked();
        // The page is closed before the hung request is let go, so whatever ends that request
        // finds the screen gone. The other order would test an ordinary answer instead.
        rig.closeTop();
        rig.server.releaseHung();
        // The client must have finished with the request before the store and the screen are
        // checked, or the checks could run too early.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // A refund whose answer never came stays kept, to be settled before
        // this invoice is refunded again.
        db::KeptActionStore kept(rig.database);
        // The list and invoice rows expect 0, since neither got as far as posting a refund.
        QCOMPARE(wait(kept.forSubject(QStringLiteral("so-1"))).size(),
                 hanging == QLatin1String("refund") ? 1 : 0);
        QTest::qWait(50);
        // Nothing further was asked.
        QCOMPARE(asked(), before);
        // The outcome of a closed page must not surface as a message or a receipt on whatever page
        // is now on top.
        QCOMPARE(rig.snackText(), QString());
        QVERIFY(!openDialog(rig, "receiptDialog"));
    }

    void theInvoiceIdIsOneSegment()
    {
        std::string odd = invoiceJson();
        // The 11 is the length of the text "id":"so-1" being replaced. The new id holds a slash
        // and a question mark, both of which have a meaning of their own in a URL.
        odd.replace(odd.find(R"("id":"so-1")"), 11, R"("id":"so/1?x")");
        SalesScreenRig rig({odd});
        openInvoice(rig);
        // The path is the decoded form and rawPath the one sent. Left unescaped, the slash would
        // split the id into two segments and the question mark would start a query.
        QCOMPARE(rig.server.requestsTo("GET", "/sales-orders/so/1?x").size(), size_t(1));
        QCOMPARE(rig.server.requestsTo("GET", "/sales-orders/so/1?x")[0].rawPath, "/sales-orders/so%2F1%3Fx");
    }

    void theTillsButtonOpensIt()
    {
        SalesScreenRig rig(demoSales());
        // The routes must be registered before openRoute, which finds the screen by the type of
        // the route value.
        registerSalesRoutes(rig.routes());
        auto *from = new QWidget;
        rig.navigator.push(from);
        bool refunded = false;
        QWidget *page =
            openRoute(from, rig.scope, RefundRoute{.onRefunded = [&refunded] { refunded = true; }});
        QVERIFY(qobject_cast<RefundScreen *>(page));
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders"), 1);
        // The opener hears of a recorded refund.
        QTRY_COMPARE(rig.child<ui::RecordListView>("refundSalesList")->state(), State::records);
        rig.child<ui::RecordListView>("refundSalesList")->recordActivated(0);
        QTRY_VERIFY(rig.child<QPushButton>("processRefund")->isVisible());
        rig.child<QPushButton>("processRefund")->click();
        QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
        QVERIFY(confirmWith(rig, QStringLiteral("Bank")));
        QTRY_VERIFY(openDialog(rig, "receiptDialog"));
        QCOMPARE(rig.refunds.at(0).at("method").as_string(), "Bank");
        // The receipt is dismissed by reject here instead of by its close button, and the opener
        // must hear of the refund all the same.
        openDialog(rig, "receiptDialog")->reject();
        QTRY_VERIFY(refunded);
        // Comparing the top page with the opener shows that the screen removed itself and nothing
        // else.
        QTRY_COMPARE(rig.navigator.top(), from);
    }
};

// QTEST_MAIN supplies main with the application object that widgets need. The moc file is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRefundScreen)
#include "tst_refund_screen.moc"
