// One sales document on the in-process stand-in: the controls and menu
// entries each document shows, its status pill, a failed load, deletion with
// its reason, conversion of a quotation, a payment sent, queued and held to
// one at a time, the e-mailed receipt, ids encoded into one path segment,
// and the page closed while its request hangs.
#include "sales_rig.h"

#include "features/sales/document/invoice_screen.h"

#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/sales_route_types.h"
#include "shared/ui/roles.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <memory>

using namespace tandivo;
using namespace tandivo::sales;
using namespace tandivo::test;

// Lets QTest::addColumn and QFETCH carry a JSON object as a test column. The macro specialises a
// Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(boost::json::object)

namespace {

// controls() reports names in this order and the expected lists are compared in order, so a new
// control needs its place here and the same place in the rows below.
const char *const kControls[] = {"documentConvert", "documentReceivePayment", "documentPrintPdf",
                                 "documentPrint",   "documentEdit",           "documentSend",
                                 "documentMore"};

// Serves `doc` at "/sales-orders/<its id>".
void serve(SalesRig &rig, const boost::json::object &doc)
{
    // The id goes into the path unencoded: "so/1" is served at "/sales-orders/so/1", although the
    // request carries it as "so%2F1".
    rig.server.reply("GET", "/sales-orders/" + std::string(doc.at("id").as_string()), Reply::of(doc));
}

// Serves the document before the screen asks for it, then waits until the loaded page is visible,
// so callers can use its controls at once. With the blank page below, the navigator is two deep,
// and a test can tell a closed view (1) from one that stayed (2).
void openDoc(SalesRig &rig, const boost::json::object &doc)
{
    serve(rig, doc);
    rig.navigator.push(new QWidget); // the list below it
    rig.open<InvoiceScreen>(QString::fromStdString(std::string(doc.at("id").as_string())));
    QTRY_VERIFY(rig.maybeChild<QWidget>("documentPage") &&
                rig.maybeChild<QWidget>("documentPage")->isVisible());
}

// Tells which controls exist, not whether they are enabled; tests that care about that check
// isEnabled() themselves.
QStringList controls(const SalesRig &rig)
{
    QStringList out;
    for (const char *name : kControls)
        if (rig.maybeChild<QWidget>(name))
            out << QLatin1String(name);
    return out;
}

// Gives the object names of the menu's actions, without separators. A missing button gives an
// empty list, which is how a row that expects no "documentMore" also passes its comparison of
// entries.
QStringList entries(const SalesRig &rig, const char *button)
{
    QStringList out;
    if (auto *b = rig.maybeChild<QToolButton>(button))
        for (const QAction *a : b->menu()->actions())
            if (!a->isSeparator())
                out << a->objectName();
    return out;
}

// For entries a test is about to trigger: a missing one ends the whole test program through
// qFatal, where entries() would just leave it out.
QAction *entry(const SalesRig &rig, const char *button, const QString &key)
{
    for (QAction *a : rig.child<QToolButton>(button)->menu()->actions())
        if (a->objectName() == key)
            return a;
    qFatal("no entry %s", qPrintable(key));
}

// Finds a visible dialog by object name and returns null while there is none, so it serves both to
// wait for a dialog and to show that none came up.
template <typename D = QDialog> D *openDialog(const SalesRig &rig, const char *name)
{
    for (D *d : rig.navigator.window()->findChildren<D *>(QLatin1String(name)))
        if (d->isVisible())
            return d;
    return nullptr;
}

int paymentsSent(const SalesRig &rig)
{
    return rig.server.countOf("POST", "/payments");
}

} // namespace

// Each test builds its own SalesRig, so no requests, replies or pages carry over from one to the
// next. Widgets, dialogs and menu entries are mostly found by object name, which makes those names
// a contract between the screen and these tests.
class TestInvoiceScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsFollowTheDocumentAndRole_data()
    {
        QTest::addColumn<boost::json::object>("doc");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("send");
        QTest::addColumn<QStringList>("more");
        // In these rows "documentPrint" goes with a leading action, converting or receiving
        // payment; where neither is offered, "documentPrintPdf" stands in its place.
        QTest::newRow("quotation, cashier")
            << salesDoc("q1", "QUO-0001", "QUOTATION", "DRAFT", 300, 0) << "CASHIER"
            << "Draft" << QStringList{"documentConvert", "documentPrint", "documentEdit", "documentSend"}
            << QStringList{"email", "whatsapp"} << QStringList{};
        // 100 less the 40 paid leaves 60 due, so payment can be received and a link sent. The
        // manager also gets "correct" and "delete", which the cashier's rows lack.
        QTest::newRow("invoice due, manager")
            << salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 100, 40) << "MANAGER"
            << "Posted"
            << QStringList{"documentReceivePayment", "documentPrint", "documentSend", "documentMore"}
            << QStringList{"email", "whatsapp", "link", "receipt"}
            << QStringList{"expresspay", "correct", "delete"};
        // 50 is still unpaid, but the cancelled status outweighs the balance: no payment, link or
        // receipt is offered. Even an admin can only delete it, not correct it.
        QTest::newRow("cancelled with a balance, admin")
            << salesDoc("i2", "INV-0002", "INVOICE", "CANCELLED", 50, 0) << "ADMIN"
            << "Cancelled" << QStringList{"documentPrintPdf", "documentSend", "documentMore"}
            << QStringList{"email", "whatsapp"} << QStringList{"delete"};
        // The pill shows this status as the service spells it, unlike the friendlier words in the
        // other rows. With no entry left for a cashier, the "documentMore" button is gone
        // altogether.
        QTest::newRow("corrected with a balance, cashier")
            << salesDoc("i4", "INV-0004", "INVOICE", "CORRECTED", 70, 0) << "CASHIER"
            << "CORRECTED" << QStringList{"documentPrintPdf", "documentSend"}
            << QStringList{"email", "whatsapp"} << QStringList{};
        // The last argument makes it a walk-in sale without a customer. 80 less 20 leaves 60 due,
        // yet "documentReceivePayment" is not offered, while the link, the receipt and
        // "expresspay" are.
        QTest::newRow("walk-in due, cashier")
            << salesDoc("i5", "INV-0005", "INVOICE", "PARTIALLY_PAID", 80, 20, true) << "CASHIER"
            << "Partially Paid" << QStringList{"documentPrintPdf", "documentSend", "documentMore"}
            << QStringList{"email", "whatsapp", "link", "receipt"} << QStringList{"expresspay"};
    }
    void controlsFollowTheDocumentAndRole()
    {
        QFETCH(boost::json::object, doc);
        QFETCH(QString, role);
        QFETCH(QString, pill);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, send);
        QFETCH(QStringList, more);
        // The role is fixed when the rig signs its user in, so each row needs a rig of its own.
        SalesRig rig(role);
        openDoc(rig, doc);
        QCOMPARE(rig.child<QLabel>("documentStatus")->text(), pill);
        QCOMPARE(controls(rig), shown);
        QCOMPARE(entries(rig, "documentSend"), send);
        QCOMPARE(entries(rig, "documentMore"), more);
        QCOMPARE(rig.child<QLabel>("documentNumber")->text(),
                 QString::fromStdString(std::string(doc.at("orderNo").as_string())));
    }

    // A status of 0 stands for no HTTP answer at all: the connection is dropped. The service's own
    // error text is expected as it is, while a lost connection gets the "Could not load order:"
    // prefix.
    void failedLoadShowsRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 404 << "Sales order not found.";
        QTest::newRow("no answer") << 0 << "Could not load order: No connection to the server.";
    }
    void failedLoadShowsRetry()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        SalesRig rig;
        rig.server.reply("GET", "/sales-orders/i1",
                         status ? Reply::json(R"({"error":"Sales order not found."})", status)
                                : Reply::drop());
        // Opened directly and not through openDoc(), which would wait for a page that cannot
        // appear while the load fails.
        rig.open<InvoiceScreen>(QStringLiteral("i1"));
        QTRY_VERIFY(rig.maybeChild<QWidget>("documentLoadFailed"));
        const QStringList texts = labelTexts(rig.child("documentLoadFailed"));
        QVERIFY(texts.contains("Could not load this order"));
        QVERIFY2(texts.contains(message), qPrintable(texts.join('|')));
        // The good reply replaces the failing one before the press, so the second load can
        // succeed. Pressing the push buttons found in the failure panel avoids relying on the name
        // of the retry button.
        serve(rig, salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 100, 40));
        for (QPushButton *b : rig.child("documentLoadFailed")->findChildren<QPushButton *>())
            b->click();
        QTRY_VERIFY(rig.maybeChild<QWidget>("documentPage"));
    }

    // A reason of fewer than three characters stops before anything is sent.
    void deleteAsksForAReason_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("snack");
        QTest::newRow("kept") << "wrong customer" << false << false << "";
        // Six characters as typed but two once trimmed, so the length has to be measured after
        // trimming.
        QTest::newRow("two letters and spaces")
            << "  ab  " << true << false
            << "A reason is needed \u2014 it is the only record left of why this was deleted.";
        // Trims to exactly three characters, the shortest reason accepted; the request must then
        // carry "abc" without the spaces.
        QTest::newRow("three letters") << " abc " << true << true << "INV/0001 deleted.";
    }
    void deleteAsksForAReason()
    {
        QFETCH(QString, reason);
        QFETCH(bool, confirm);
        QFETCH(bool, sent);
        QFETCH(QString, snack);
        SalesRig rig;
        rig.server.route("DELETE", "^/sales-orders/.+$",
                         [](const RecordedRequest &) { return Reply::json("{}"); });
        // An id and a number with a slash: one segment each in every path.
        openDoc(rig, salesDoc("so/1", "INV/0001", "INVOICE", "CONFIRMED", 100, 40));
        // The load of the document is the latest request at this point. Its raw path shows the
        // slash encoded, so the id stays one segment.
        QCOMPARE(rig.server.requests().back().rawPath, "/sales-orders/so%2F1");
        entry(rig, "documentMore", QStringLiteral("delete"))->trigger();
        QTRY_VERIFY(openDialog(rig, "deleteDialog"));
        QDialog *dialog = openDialog(rig, "deleteDialog");
        QVERIFY(labelTexts(dialog).contains("Delete INV/0001?"));
        dialog->findChild<QLineEdit *>("deleteReason")->setText(reason);
        dialog->findChild<QPushButton *>(confirm ? "deleteConfirm" : "deleteKeep")->click();
        QTRY_COMPARE(rig.snack(), snack);
        // In the "kept" row the expected snack is empty and matches at once, so this pause gives
        // an unwanted DELETE time to arrive before they are counted.
        QTest::qWait(50);
        const auto deletes = rig.server.requestsTo("DELETE", "/sales-orders/so/1");
        QCOMPARE(deletes.size(), size_t(sent ? 1 : 0));
        // After a deletion the view closes and only the blank page below is left; otherwise both
        // pages stay.
        QCOMPARE(rig.navigator.depth(), sent ? 1 : 2);
        if (sent) {
            QCOMPARE(deletes[0].rawPath, "/sales-orders/so%2F1");
            QCOMPARE(deletes[0].json(), boost::json::value(boost::json::object{{"reason", "abc"}}));
        }
    }

    // A refusal shows the service's own words, leaves the view open and enables the controls
    // again, so the user can go on with the document.
    void deleteRefusedStays()
    {
        SalesRig rig;
        rig.server.reply("DELETE", "/sales-orders/i1",
                         Reply::json(R"({"error":"Only a manager can delete."})", 403));
        openDoc(rig, salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 100, 40));
        entry(rig, "documentMore", QStringLiteral("delete"))->trigger();
        QTRY_VERIFY(openDialog(rig, "deleteDialog"));
        QDialog *dialog = openDialog(rig, "deleteDialog");
        dialog->findChild<QLineEdit *>("deleteReason")->setText("never issued");
        dialog->findChild<QPushButton *>("deleteConfirm")->click();
        QTRY_COMPARE(rig.snack(), "Only a manager can delete.");
        QCOMPARE(rig.navigator.depth(), 2);
        QVERIFY(rig.child<QWidget>("documentMore")->isEnabled());
    }

    void convertTurnsTheQuotationIntoAnInvoice()
    {
        SalesRig rig;
        // Shared by the two handlers below, which hold it by value and may run on another thread
        // than the test; hence the shared pointer and the atomic.
        auto converted = std::make_shared<std::atomic<bool>>(false);
        // The id stays "q1" throughout; only the number, type and status change once the
        // conversion is posted. openDoc() is not used here because its fixed reply would be for
        // this same path.
        rig.server.route("GET", "/sales-orders/q1", [converted](const RecordedRequest &) {
            return *converted ? Reply::of(salesDoc("q1", "INV-0009", "INVOICE", "CONFIRMED", 300, 0))
                              : Reply::of(salesDoc("q1", "QUO-0001", "QUOTATION", "DRAFT", 300, 0));
        });
        rig.server.route("POST", "/sales-orders/q1/convert-to-invoice", [converted](const RecordedRequest &) {
            *converted = true;
            // The flag is already set when the answer goes out, so a reload gets the invoice. The
            // 300 ms delay leaves time to check the "Converting..." state before the conversion
            // ends.
            return Reply::json("{}").delayed(300);
        });
        rig.navigator.push(new QWidget);
        rig.open<InvoiceScreen>(QStringLiteral("q1"));
        QTRY_VERIFY(rig.maybeChild<QPushButton>("documentConvert"));
        rig.child<QPushButton>("documentConvert")->click();
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(labelTexts(openConfirm(&rig.navigator))
                    .contains(
                        "This turns the quotation into a confirmed invoice: it gets an invoice number, stock "
                        "is deducted, and you can then receive payment. Continue?"));
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_COMPARE(rig.snack(), "Converting to invoice...");
        QCOMPARE(rig.child<QPushButton>("documentConvert")->text(), "Converting...");
        QVERIFY(!rig.child<QPushButton>("documentConvert")->isEnabled());
        QVERIFY(!rig.child<QWidget>("documentSend")->isEnabled());
        QTRY_COMPARE(rig.snack(), "Converted to invoice");
        // This button exists only once the document has been loaded again as an invoice, so
        // waiting for it also waits for the reload.
        QTRY_VERIFY(rig.maybeChild<QPushButton>("documentReceivePayment"));
        QVERIFY(rig.child<QPushButton>("documentReceivePayment")->isEnabled());
        QCOMPARE(rig.child<QLabel>("documentNumber")->text(), "INV-0009");
        const auto posts = rig.server.requestsTo("POST", "/sales-orders/q1/convert-to-invoice");
        QCOMPARE(posts.size(), size_t(1));
        // The body has to be an empty JSON object, not missing.
        QCOMPARE(posts[0].json(), boost::json::value(boost::json::object{}));
    }

    void convertRefusedOrCancelled()
    {
        SalesRig rig;
        rig.server.reply("POST", "/sales-orders/q1/convert-to-invoice",
                         Reply::json(R"({"error":"Only a quotation can be converted."})", 409));
        openDoc(rig, salesDoc("q1", "QUO-0001", "QUOTATION", "DRAFT", 300, 0));
        rig.child<QPushButton>("documentConvert")->click();
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, false));
        // Gives a request sent in spite of the "no" time to reach the server before the count of
        // zero is checked.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/sales-orders/q1/convert-to-invoice"), 0);
        QVERIFY(rig.child<QPushButton>("documentConvert")->isEnabled());

        rig.child<QPushButton>("documentConvert")->click();
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_COMPARE(rig.snack(), "Only a quotation can be converted.");
        QCOMPARE(rig.child<QPushButton>("documentConvert")->text(), "Convert to Invoice");
        // Polled because the button may be enabled a little after the snack appears.
        QTRY_VERIFY(rig.child<QPushButton>("documentConvert")->isEnabled());
    }

    // Sent: "Payment received" and the document loads again. No answer: queued,
    // the queued text, and the view as it was.
    void receivePayment_data()
    {
        // `loads` counts the GETs of the document: 2 is the first load and the one after a payment
        // went through, 1 means the queued payment caused no reload.
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("loads");
        QTest::newRow("sent") << true << "Payment received" << 2;
        QTest::newRow("queued")
            << false
            << "No connection - the payment is saved here and sent when the line returns. The "
               "balance shown will not change until then."
            << 1;
    }
    void receivePayment()
    {
        QFETCH(bool, online);
        QFETCH(QString, snack);
        QFETCH(int, loads);
        SalesRig rig;
        rig.server.reply("POST", "/payments", online ? Reply::json(R"({"id":"pay1"})", 201) : Reply::drop());
        openDoc(rig, salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 100, 40));
        rig.child<QPushButton>("documentReceivePayment")->click();
        QTRY_VERIFY(openDialog(rig, "paymentDialog"));
        QDialog *dialog = openDialog(rig, "paymentDialog");
        auto *amount = dialog->findChild<QLineEdit *>("paymentAmount");
        // The amount starts at the open balance, 100 - 40 = 60.
        QCOMPARE(amount->text(), "60.00");
        // One hundredth over the balance is refused inside the dialog, which stays open; the
        // single post counted further down shows that nothing was sent for it.
        amount->setText("60.01");
        dialog->findChild<QPushButton *>("paymentConfirm")->click();
        QCOMPARE(dialog->findChild<QLabel *>("paymentAmountError")->text(),
                 "Cannot exceed balance of GHS 60.00");
        QVERIFY(dialog->isVisible());
        // Mending the amount takes the stale error away.
        QTest::keyClick(amount, Qt::Key_Backspace);
        // The key press turned "60.01" into "60.0", which is within the balance. Both the message
        // and the field's invalid mark must go on editing, without another press of the confirm
        // button.
        QVERIFY(dialog->findChild<QLabel *>("paymentAmountError")->isHidden());
        QVERIFY(!ui::isInvalid(amount));
        amount->setText("25");
        // The third method in the list is the one sent as "mobile_money"; reordering the list
        // breaks the body compared below.
        dialog->findChild<QComboBox *>("paymentMethod")->setCurrentIndex(2);
        dialog->findChild<QPushButton *>("paymentConfirm")->click();
        QTRY_COMPARE(rig.snack(), snack);
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders/i1"), loads);
        const auto posts = rig.server.requestsTo("POST", "/payments");
        // Holds for the queued row too: the server records the request although it drops the
        // connection without an answer.
        QCOMPARE(posts.size(), size_t(1));
        boost::json::object body = posts[0].json().as_object();
        QVERIFY(!body.at("clientUuid").as_string().empty());
        // Compared as a number and then erased, since Boost.JSON does not treat an integer 25 and
        // a double 25.0 as equal values. The client UUID differs on each run, so it is only
        // checked for being there.
        QCOMPARE(body.at("amount").to_number<double>(), 25.0);
        body.erase("clientUuid");
        body.erase("amount");
        QCOMPARE(body, (boost::json::object{
                           {"salesOrderId", "i1"}, {"customerId", "c1"}, {"method", "mobile_money"}}));
        QTRY_VERIFY(rig.child<QPushButton>("documentReceivePayment")->isEnabled());
    }

    // While a payment waits for the service no action can start: a double
    // press sends one payment.
    void oneActionAtATime()
    {
        SalesRig rig;
        // The post is left unanswered until releaseHung(), which keeps the screen in its waiting
        // state for as long as the checks need.
        rig.server.reply("POST", "/payments", Reply::hang());
        openDoc(rig, salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 100, 40));
        auto *receive = rig.child<QPushButton>("documentReceivePayment");
        receive->click();
        QTRY_VERIFY(openDialog(rig, "paymentDialog"));
        // A second press while the dialog is open does nothing.
        QVERIFY(!receive->isEnabled());
        openDialog(rig, "paymentDialog")->findChild<QPushButton *>("paymentConfirm")->click();
        // Once the server has the post, the payment is known to be under way; checking earlier
        // could miss the waiting state.
        QTRY_COMPARE(paymentsSent(rig), 1);
        for (const char *name : {"documentReceivePayment", "documentPrint", "documentSend", "documentMore"})
            QVERIFY2(!rig.child<QWidget>(name)->isEnabled(), name);
        receive->click();
        // Triggers the entry itself, going round the disabled menu button, so the screen must hold
        // back the action and not just the button that opens its menu.
        entry(rig, "documentMore", QStringLiteral("delete"))->trigger();
        // Time for a dialog to come up, without which the two checks below would pass too early.
        QTest::qWait(100);
        QVERIFY(!openDialog(rig, "paymentDialog"));
        QVERIFY(!openDialog(rig, "deleteDialog"));
        rig.server.releaseHung();
        QTRY_VERIFY(rig.child<QWidget>("documentMore")->isEnabled());
        // A closed connection may carry the post once more: still the one payment.
        for (const RecordedRequest &r : rig.server.requestsTo("POST", "/payments"))
            QCOMPARE(r.json().at("clientUuid"),
                     rig.server.requestsTo("POST", "/payments")[0].json().at("clientUuid"));
    }

    // "Correct" opens the editor on the document; after a save the view says
    // so and loads again, going back changes nothing.
    void correctOpensTheEditor()
    {
        SalesRig rig;
        std::optional<SalesEditorRoute> opened;
        // A blank page stands in for the editor, and the route it was opened with is kept so that
        // the test can inspect it and call its callback.
        rig.routes().addRoute<SalesEditorRoute>([&opened](AppScope &, const SalesEditorRoute &route) {
            opened = route;
            return new QWidget;
        });
        openDoc(rig, salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 100, 40));
        entry(rig, "documentMore", QStringLiteral("correct"))->trigger();
        // Checked without polling: the route must have been opened by the time trigger() returns.
        QVERIFY(opened);
        QCOMPARE(opened->type, "INVOICE");
        QVERIFY(opened->source);
        QCOMPARE(opened->source->id, "i1");
        // Leaving without calling onSaved() is the "going back" case: the count stays at the first
        // load.
        rig.navigator.pop();
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("GET", "/sales-orders/i1"), 1);

        entry(rig, "documentMore", QStringLiteral("correct"))->trigger();
        // The test reports the save in place of the editor, while the editor's page is still on
        // top. Together with the first load, the reload that follows makes two.
        opened->onSaved();
        rig.navigator.pop();
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders/i1"), 2);
        QCOMPARE(rig.snack(), "INV-0001 corrected \u2014 it has been reversed and replaced.");
    }

    void emailsAReceipt()
    {
        SalesRig rig;
        rig.server.reply("POST", "/sales-orders/i1/email-receipt", Reply::json(R"({"sent":true})"));
        openDoc(rig, salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 100, 40));
        entry(rig, "documentSend", QStringLiteral("receipt"))->trigger();
        QTRY_VERIFY(openDialog(rig, "emailReceiptDialog"));
        QDialog *dialog = openDialog(rig, "emailReceiptDialog");
        auto *to = dialog->findChild<QLineEdit *>("emailReceiptTo");
        // Filled in from the customer's e-mail address in the document.
        QCOMPARE(to->text(), "kwame@example.com");
        // The spaces around the address must be gone from both the message and the request body.
        to->setText(" accounts@makola.example ");
        dialog->findChild<QPushButton *>("emailReceiptSend")->click();
        QTRY_COMPARE(rig.snack(), "Receipt emailed to accounts@makola.example.");
        const auto posts = rig.server.requestsTo("POST", "/sales-orders/i1/email-receipt");
        QCOMPARE(posts.size(), size_t(1));
        QCOMPARE(posts[0].json(), boost::json::value(boost::json::object{{"to", "accounts@makola.example"}}));
    }

    void closedWhileItsRequestHangs()
    {
        SalesRig rig;
        rig.server.reply("GET", "/sales-orders/i1", Reply::hang());
        rig.open<InvoiceScreen>(QStringLiteral("i1"));
        // The request has to be on its way before the page closes, or the test would not cover an
        // answer arriving for a page that is gone.
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders/i1"), 1);
        rig.closeTop();
        rig.server.releaseHung();
        // Waits until the client has finished with the released request; the short pause after it
        // lets any late callback run before the checks.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QTest::qWait(50);
        // Compares the total with the number of loads, not with 1: a load carried a second time is
        // accepted, a request of any other kind is not.
        QCOMPARE(rig.server.requests().size(), size_t(rig.server.countOf("GET", "/sales-orders/i1")));
        QCOMPARE(rig.snack(), QString());
        // No page was pushed below the screen here, so closing it leaves the navigator empty.
        QCOMPARE(rig.navigator.depth(), 0);
    }
};

// Supplies main(), which creates the application object and runs the private slots, pairing each
// with its "_data" slot. The .moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestInvoiceScreen)
#include "tst_invoice_screen.moc"
