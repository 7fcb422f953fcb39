// Taking a customer's payment on the in-process stand-in: which documents
// are outstanding and their sum, the payment dialog's checks, what is sent,
// the queued and refused cases, one payment at a time, a customer switch
// that outruns an older answer, a failed customer list, and the page closed
// while its request hangs.
#include "sales_rig.h"

#include "features/sales/payments/receive_payment_screen.h"

#include "core/async.h"
#include "shared/ui/record_list_view.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tandivo;
using namespace tandivo::sales;
using namespace tandivo::test;

namespace {

// The second customer has no phone key, so the list is also read with that field absent.
const std::string kCustomers = R"([{"id":"c1","name":"Kwame Mensah","phone":"0241112222"},
                                   {"id":"c2","name":"Makola Traders Ltd"}])";

// Kwame's documents: only INV-0001, INV-0005 and LAY-0001 still take a payment.
const std::string kKwameDocs = salesList({
    salesDoc("q1", "QUO-0001", "QUOTATION", "DRAFT", 300, 0),
    salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 100, 40),
    salesDoc("i2", "INV-0002", "INVOICE", "CANCELLED", 50, 0),
    salesDoc("i4", "INV-0004", "INVOICE", "CORRECTED", 70, 0),
    salesDoc("i5", "INV-0005", "INVOICE", "REFUNDED", 80, 30),
    salesDoc("i6", "INV-0006", "INVOICE", "PARTIALLY_PAID", 50, 49.999),
    salesDoc("l1", "LAY-0001", "LAYBY", "PARTIALLY_PAID", 500, 100),
});

// Fills in just the id and the name. The id is what the tests depend on: it comes back as the
// customerId parameter of the /sales-orders request.
Customer customer(const QString &id, const QString &name)
{
    Customer c;
    c.id = id;
    c.name = name;
    return c;
}

// Registers the default answers before a screen exists. A test that needs other answers registers
// the same path again on its own rig, and does so before opening the screen, because opening it
// already requests the customers.
struct PaymentRig : SalesRig
{
    PaymentRig()
    {
        server.reply("GET", "/customers", Reply::json(kCustomers));
        // The answer is chosen per request, so one rig can serve a switch of customer: c1 gets
        // Kwame's documents, and another id gets an empty array.
        server.route("GET", "/sales-orders", [](const RecordedRequest &r) {
            if (r.param("customerId") == "c1")
                return Reply::json(kKwameDocs);
            return Reply::json("[]");
        });
    }

    // Opens the screen and chooses the customer; true once the documents came.
    bool openFor(const QString &id, const QString &name)
    {
        auto *screen = open<ReceivePaymentScreen>();
        if (!QTest::qWaitFor([&] { return maybeChild<QWidget>("paymentCustomer")->isVisible(); }))
            return false;
        // The load is started without waiting for its end; the wait below keeps the event loop
        // running so that the answer can arrive.
        startDetached(screen->selectCustomer(customer(id, name)));
        // Leaving the loading state ends the wait whatever the outcome, so a failed read also
        // returns true. documentsCannotLoad relies on this and checks the state itself.
        return QTest::qWaitFor([&] {
            return child<ui::RecordListView>("paymentDocuments")->state() !=
                   ui::RecordListView::State::loading;
        });
    }
    QStringList rows() const { return tableRows(child<QTableView>("paymentDocumentsTable")); }
    QString outstanding() const { return child<QLabel>("paymentOutstanding")->text(); }
    void tapRow(int row)
    {
        // Item views take mouse events on their viewport, and visualRect() gives viewport
        // coordinates, so the click has to go there and not to the table itself.
        auto *table = child<QTableView>("paymentDocumentsTable");
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QDialog *dialog() const
    {
        // A dialog that was closed may still be a child of the window until it is deleted, so
        // hidden ones are passed over. The null result lets callers poll with QTRY_VERIFY until
        // the dialog shows.
        for (QDialog *d : navigator.window()->findChildren<QDialog *>(QStringLiteral("paymentDialog")))
            if (d->isVisible())
                return d;
        return nullptr;
    }
};

} // namespace

// QTest runs the private slots one after another, and payment() once per row of payment_data().
// Each test builds its own PaymentRig, so no server answers or open screens carry over.
class TestReceivePayment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsWhatIsOutstanding()
    {
        PaymentRig rig;
        QVERIFY(rig.openFor("c1", "Kwame Mensah"));
        const QString dot = QStringLiteral(" \u2022 ");
        // Seven documents shrink to three rows. The cancelled and corrected invoices are left out
        // although 50 and 70 look unpaid, and INV-0006 because 50 - 49.999 leaves only 0.001. A
        // refunded invoice stays while it has a balance: 80 - 30 = 50.
        QCOMPARE(
            rig.rows(),
            (QStringList{"INV-0001 | INVOICE" + dot + "2026-03-05" + dot +
                             "CONFIRMED | Total GHS 100.00 \u00b7 Paid GHS 40.00 | GHS 60.00 due",
                         "INV-0005 | INVOICE" + dot + "2026-03-05" + dot +
                             "REFUNDED | Total GHS 80.00 \u00b7 Paid GHS 30.00 | GHS 50.00 due",
                         "LAY-0001 | LAYBY" + dot + "2026-03-05" + dot +
                             "PARTIALLY_PAID | Total GHS 500.00 \u00b7 Paid GHS 100.00 | GHS 400.00 due"}));
        // The sum covers the listed rows only: 60 + 50 + 400 = 510.
        QCOMPARE(rig.outstanding(), "GHS 510.00");
        QCOMPARE(rig.server.requestsTo("GET", "/sales-orders").back().param("customerId"), "c1");

        // Nothing owed: the empty state, and a zero total.
        startDetached(qobject_cast<ReceivePaymentScreen *>(rig.navigator.top())
                          ->selectCustomer(customer("c2", "Makola Traders Ltd")));
        // Polled, because the same screen still shows the first customer's records until the
        // second load gets its answer.
        QTRY_COMPARE(rig.child<ui::RecordListView>("paymentDocuments")->state(),
                     ui::RecordListView::State::empty);
        QCOMPARE(rig.outstanding(), "GHS 0.00");
        QVERIFY(labelTexts(rig.child("paymentDocuments")).contains("No outstanding balance"));
    }

    // The documents of the customer chosen last stay, whatever answers late.
    void aLateAnswerForAnEarlierCustomerIsDropped()
    {
        PaymentRig rig;
        rig.server.route("GET", "/sales-orders", [](const RecordedRequest &r) {
            // The 400 ms delay makes the first customer's answer arrive after the second's,
            // although it was requested first.
            if (r.param("customerId") == "c1")
                return Reply::json(kKwameDocs).delayed(400);
            return Reply::json(salesList({salesDoc("m1", "INV-0100", "INVOICE", "CONFIRMED", 10, 0)}));
        });
        auto *screen = rig.open<ReceivePaymentScreen>();
        QTRY_VERIFY(rig.maybeChild<QWidget>("paymentCustomer") && rig.child("paymentCustomer")->isVisible());
        startDetached(screen->selectCustomer(customer("c1", "Kwame Mensah")));
        // Started without waiting for the first selection, so both requests are under way
        // together.
        startDetached(screen->selectCustomer(customer("c2", "Makola Traders Ltd")));
        // The count tells the customers apart: the second has one document, while the first would
        // give three rows.
        QTRY_COMPARE(rig.rows().size(), 1);
        // Longer than the 400 ms delay, so the late answer has had time to arrive before the rows
        // are checked again.
        QTest::qWait(600);
        QCOMPARE(rig.rows().size(), 1);
        QVERIFY(rig.rows().first().startsWith("INV-0100"));
        QCOMPARE(rig.outstanding(), "GHS 10.00");
    }

    void payment_data()
    {
        // The reloads column counts the document requests that follow the payment: a sent or
        // queued payment reads the list again, a refused one does not.
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("reloads");
        QTest::newRow("sent") << 201 << "Payment received" << 1;
        QTest::newRow("queued") << 0
                                << "No connection - the payment is saved here and sent when the line returns."
                                << 1;
        QTest::newRow("refused") << 409 << "This document is closed: it takes no payment." << 0;
    }
    void payment()
    {
        QFETCH(int, status);
        QFETCH(QString, snack);
        QFETCH(int, reloads);
        PaymentRig rig;
        // Status 0 takes the drop branch, which stands for a lost connection. For 409 the error
        // text in the body is the very text expected in the snack bar, so the server's reason must
        // reach the cashier unchanged.
        rig.server.reply(
            "POST", "/payments",
            status
                ? Reply::json(status == 201 ? R"({"id":"p1"})"
                                            : R"({"error":"This document is closed: it takes no payment."})",
                              status)
                : Reply::drop());
        QVERIFY(rig.openFor("c1", "Kwame Mensah"));
        rig.tapRow(0);
        QTRY_VERIFY(rig.dialog());
        QDialog *dialog = rig.dialog();
        QVERIFY(labelTexts(dialog).contains("Payment \u00b7 INV-0001"));
        QVERIFY(labelTexts(dialog).contains("Balance: GHS 60.00"));
        auto *amount = dialog->findChild<QLineEdit *>("paymentAmount");
        // The field starts with the whole balance, 100 - 40 = 60.
        QCOMPARE(amount->text(), "60.00");
        // A second tap while the dialog is open opens nothing more.
        rig.tapRow(1);
        QCOMPARE(rig.navigator.window()->findChildren<QDialog *>("paymentDialog").size(), 1);
        // 61 is over the balance of 60, so the dialog stays open with an error. That nothing was
        // sent shows below, where only one POST is counted.
        amount->setText("61");
        dialog->findChild<QPushButton *>("paymentConfirm")->click();
        QCOMPARE(dialog->findChild<QLabel *>("paymentAmountError")->text(), "Cannot exceed the balance");
        // 0.0005 over the balance is within the tolerance, so this confirm goes through.
        amount->setText("60.0005");
        dialog->findChild<QPushButton *>("paymentConfirm")->click();
        QTRY_COMPARE(rig.snack(), snack);
        const auto posts = rig.server.requestsTo("POST", "/payments");
        QCOMPARE(posts.size(), size_t(1));
        boost::json::object body = posts[0].json().as_object();
        // Accepted within the tolerance, sent in cents: the balance never goes below 0.
        QCOMPARE(body.at("amount").to_number<double>(), 60.0);
        // The UUID differs from run to run and the amount is already checked, so both are taken
        // out. The rest is compared as a whole, which also catches an unexpected extra key.
        body.erase("clientUuid");
        body.erase("amount");
        QCOMPARE(body,
                 (boost::json::object{{"salesOrderId", "i1"}, {"customerId", "c1"}, {"method", "cash"}}));
        // The 1 is the load made by openFor().
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders"), 1 + reloads);
        // The list has to accept taps again once the payment has ended, also after a refusal.
        QTRY_VERIFY(rig.child("paymentDocuments")->isEnabled());
    }

    // A customer's documents that cannot be read are a failure with "Retry",
    // not "No outstanding balance".
    void documentsCannotLoad()
    {
        PaymentRig rig;
        // Replaces the route set by the PaymentRig constructor, while the customers still load, so
        // the failure is limited to the documents.
        rig.server.reply("GET", "/sales-orders", Reply::drop());
        QVERIFY(rig.openFor("c1", "Kwame Mensah"));
        auto *list = rig.child<ui::RecordListView>("paymentDocuments");
        QCOMPARE(list->state(), ui::RecordListView::State::offline);
        // With the documents unknown, a sum would be misleading, so the label is hidden and not
        // shown as zero.
        QVERIFY(!rig.child("paymentOutstanding")->isVisible());
        // The working answer must be in place before the retry, which sends its request again to
        // the same path.
        rig.server.reply("GET", "/sales-orders", Reply::json(kKwameDocs));
        Q_EMIT list->retryRequested();
        QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
        QCOMPARE(rig.rows().size(), 3);
        QVERIFY(rig.child("paymentOutstanding")->isVisible());
    }

    void customersCannotLoad()
    {
        PaymentRig rig;
        rig.server.reply("GET", "/customers", Reply::drop());
        // Opened directly, because openFor() waits for the customer field and this test waits for
        // the failure notice instead.
        rig.open<ReceivePaymentScreen>();
        QTRY_VERIFY(rig.maybeChild<QWidget>("paymentLoadFailed"));
        const QStringList texts = labelTexts(rig.child("paymentLoadFailed"));
        QVERIFY(texts.contains("Could not load"));
        QVERIFY2(texts.contains("Could not load customers: No connection to the server."),
                 qPrintable(texts.join('|')));
    }

    void closedWhileItsRequestHangs()
    {
        PaymentRig rig;
        rig.server.reply("GET", "/customers", Reply::hang());
        rig.open<ReceivePaymentScreen>();
        // The request must have reached the server before the page closes; otherwise there would
        // be no hanging request to test.
        QTRY_COMPARE(rig.server.countOf("GET", "/customers"), 1);
        rig.closeTop();
        // The answer is let go only after the page is gone, so it reaches a client whose screen no
        // longer exists.
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // Leaves time for a follow-up request or message that the late answer might cause.
        QTest::qWait(50);
        // Equal counts mean that nothing but the customer list was requested.
        QCOMPARE(rig.server.requests().size(), size_t(rig.server.countOf("GET", "/customers")));
        QCOMPARE(rig.snack(), QString());
    }
};

// The screens are widgets, so the test needs the full application object that QTEST_MAIN creates.
// The .moc include after it is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestReceivePayment)
#include "tst_receive_payment.moc"
