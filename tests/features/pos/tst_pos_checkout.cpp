// The checkout on the till: a cash sale through the real dialogs, the
// outbox row as the sale, the till gone at each step, one press one sale,
// vouchers against the stand-in (checked in the dialog, spent after the
// sale), and the serial dialog.
#include "refused_writes.h"
#include "sync_push_store.h"
#include "till_rig.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "data/local/outbox_store.h"
#include "fake_spooler.h"
#include "features/pos/checkout/checkout.h"
#include "features/pos/checkout/checkout_gate.h"
#include "features/pos/checkout/payment_dialog.h"
#include "features/pos/checkout/sale_complete_dialog.h"
#include "features/pos/checkout/serial_capture_dialog.h"
#include "shared/ui/line_table.h"

#include <QApplication>
#include "shared/snack_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::pos;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// The checkout's questions answered by the test; the till can "go" at a step.
struct ScriptedSteps : CheckoutSteps
{
    // Each scripted answer is handed back as it stands. Left unset, payment and serials reach the
    // checkout as no answer, so a test that expects a sale sets payment before it runs the
    // checkout.
    std::optional<PaymentResult> payment;
    std::optional<QList<SerialResult>> serials;
    bool approve = true;
    bool here = true;
    QString goneAt; // "payment", "online", "receipt": the till goes during that step
    QStringList errors;
    QList<std::chrono::milliseconds> durations;
    int receipts = 0;
    int cleared = 0;

    bool present() const override { return here; }
    // Going away and answering are separate here: the till may be gone when this step ends and the
    // payment is still returned. That lets a test reach the moment where cash is taken but
    // present() is already false.
    QCoro::Task<std::optional<PaymentResult>> askPayment(double, double) override
    {
        // The old value is part of the condition, so once the till is gone a later step cannot
        // bring it back.
        here = here && goneAt != QLatin1String("payment");
        co_return payment;
    }
    QCoro::Task<std::optional<QList<SerialResult>>> askSerials(QList<SerialRequest>) override
    {
        co_return serials;
    }
    QCoro::Task<bool> payOnline(double, std::optional<Customer>) override
    {
        here = here && goneAt != QLatin1String("online");
        co_return approve;
    }
    // The receipt counts as closed as soon as it is shown, since nothing is awaited here. The
    // count goes up before the till can go, so a receipt that loses its till is still counted.
    QCoro::Task<> showReceipt(PaymentResult, RecordedSale) override
    {
        ++receipts;
        here = here && goneAt != QLatin1String("receipt");
        co_return;
    }
    // Texts and durations are appended together, so the same index in both lists belongs to one
    // message.
    void tellError(QString text, std::chrono::milliseconds d) override
    {
        errors << text;
        durations << d;
    }
    // Counts the calls that tell the till its sale is cleared. This is apart from the cart being
    // emptied, which tests read from the cart itself.
    void saleCleared() override { ++cleared; }
    void refreshPendingCount() override {}
    void refreshWaitingOrders() override {}
};

// The whole total goes down as one cash tender with no change, even when vouchers are passed.
// cashFor(20, {{"GIFT-1", 5}}) gives cash 20 and, beside it, a voucher of 5 to spend; the vouchers
// do not lower the cash.
PaymentResult cashFor(double total, QList<AppliedVoucher> vouchers = {})
{
    return {{{tender::cash, total}}, 0, std::move(vouchers)};
}

// Reads the sales straight from the table, so a test sees what was really written. Rows of other
// entities are left out. The query sets no order, so take front() only after checking that there
// is a single row.
QList<QString> outboxPayloads(TillRig &rig)
{
    return wait(rig.database.run<QList<QString>>(QStringLiteral("payloads"), [](QSqlDatabase &db) {
        QList<QString> out;
        QSqlQuery q(QStringLiteral("SELECT payload_json FROM outbox_items WHERE entity = 'sales_order'"), db);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }));
}

// The outbox refuses its rows: as a full disk or a read-only file does, or
// by a rule of the file's own (neither).
bool refuseOutboxWrites(TillRig &rig, const QString &how)
{
    if (how == u"disk full")
        return refuseWrites(rig.database, Refused::diskFull);
    if (how == u"read only")
        return refuseWrites(rig.database, Refused::readOnly);
    // The trigger raises ABORT before any insert into outbox_items, whatever its entity, so the
    // statement fails with a plain constraint error while disk and file are in order. The result
    // is whether the trigger was created, not whether a sale was refused.
    return wait(rig.database.run<bool>(QStringLiteral("refuse"), [](QSqlDatabase &db) {
        return QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse_sales BEFORE INSERT ON outbox_items "
                                                 "BEGIN SELECT RAISE(ABORT, 'no sales today'); END"));
    }));
}

template <typename T> T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(w); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Returns the first visible dialog of this type below the till, or null. Dialogs that exist but
// are hidden are passed over. Tests call it inside QTRY_VERIFY, which repeats the search while
// events run, because a dialog appears some time after the press that asks for it.
template <typename T> T *shownDialog(QWidget *till)
{
    for (T *d : till->findChildren<T *>()) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

// The profile names the same printer the spooler offers, and the drawer is set to fire on every
// sale. Without this setup an empty spooler after a failed sale would prove nothing.
void drawerOnEverySale(TillRig &rig)
{
    rig.devices.spooler.setPrinters({QStringLiteral("Receipt")});
    rig.devices.setProfile(profileWith({.receiptPrinter = QStringLiteral("Receipt"),
                                        .drawerEnabled = true,
                                        .drawerFires = QStringLiteral("every_sale")}));
}

// Runs the real checkout on the rig's cart with the questions scripted, and returns once it has
// ended. The caller keeps its own pointer to the steps, so the counts and messages can be read
// afterwards.
CheckoutOutcome runScripted(TillRig &rig, std::shared_ptr<ScriptedSteps> steps, TillSnapshot till = {})
{
    // The gate is the one shared through the rig's scope, so a test can ask that same gate whether
    // a checkout is still running.
    auto checkout =
        std::make_shared<Checkout>(rig.scope, rig.cart(), rig.scope.shared<CheckoutGate>(), steps);
    return wait(runCheckout(checkout, till));
}

} // namespace

// Tests of the checkout's order and outcome mostly use ScriptedSteps; tests of what the cashier
// sees open the real dialogs, alone or on a till. Each test builds its own rig or dialog, so no
// cart, outbox row or server reply carries over to the next.
class TestCheckout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Cash 50 against the cart, through the real dialogs: one outbox row,
    // the receipt with its change, the upload started, the cart cleared.
    void cashSaleOnTheTill()
    {
        PushStore service; // outlives the rig's server
        TillRig rig;
        service.install(rig.server);
        PosScreen *till = rig.openTill();
        rig.catalog();
        till->onProductTap(rig.catalog().products().at(0)); // Cola 6.00
        till->onProductTap(rig.catalog().products().at(1)); // Bread 20.00
        const double total = rig.cart().total();
        QCOMPARE(total, 26.0);

        auto *pay = till->findChild<QPushButton *>(QStringLiteral("payButton"));
        pay->click();
        PaymentDialog *dialog = nullptr;
        // The press only starts the checkout, and the dialog comes up while events run. The inner
        // parentheses mark the assignment as meant: its result is both kept and tested.
        QTRY_VERIFY((dialog = shownDialog<PaymentDialog>(till)));
        // One press, one sale: the till holds still while the checkout runs.
        QVERIFY(!pay->isEnabled());
        QVERIFY(!till->body()->isEnabled());
        // Calling the slot directly goes past the disabled body, as a tap already on its way
        // would, so the till itself has to hold it off.
        till->onProductTap(rig.catalog().products().at(0));
        QCOMPARE(rig.cart().lines().size(), 2);
        // A click on a disabled button does nothing in Qt, so the count below stays at one dialog.
        QMetaObject::invokeMethod(till->findChild<QPushButton *>(QStringLiteral("payButton")), "click");
        QCOMPARE(till->findChildren<PaymentDialog *>().size(), 1);

        // 50 given against a total of 26 leaves 24 in change.
        dialog->amountEdit(0)->setText(QStringLiteral("50"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("paymentStatus"))->text(),
                 QStringLiteral("Change: GHS 24.00"));
        QTest::keyClick(dialog->amountEdit(0), Qt::Key_Return);

        SaleCompleteDialog *done = nullptr;
        QTRY_VERIFY((done = shownDialog<SaleCompleteDialog>(till)));
        QCOMPARE(done->findChild<QLabel *>(QStringLiteral("changeDue"))->text(),
                 QStringLiteral("Change: GHS 24.00"));
        const QString receipt =
            done->findChild<QPlainTextEdit *>(QStringLiteral("receiptText"))->toPlainText();
        QVERIFY(receipt.contains(QStringLiteral("CHANGE")));
        QVERIFY(receipt.contains(QStringLiteral("Order: LOCAL-")));
        QCOMPARE(done->windowTitle(), QStringLiteral("Paid · Cash"));

        const QList<QString> rows = outboxPayloads(rig);
        QCOMPARE(rows.size(), 1);
        const json::bj::object doc = json::parse(rows.front()).as_object();
        // The row records what the sale took, not what was handed over: of the 50 in cash, 24 went
        // back as change, so the tender and amountPaid are both 26.
        QCOMPARE(json::writeJson(doc.at("splits")), std::string(R"([{"method":"Cash","amount":26.0}])"));
        QCOMPARE(doc.at("amountPaid").to_number<double>(), 26.0);
        QCOMPARE(doc.at("lines").as_array().size(), size_t(2));
        // The upload ran beside the receipt.
        QTRY_COMPARE(service.size(), size_t(1));
        QVERIFY(!rig.cart().isEmpty()); // cleared only when the receipt closes

        // Closing the receipt lets the waiting checkout go on: it empties the cart and gives the
        // till back. That happens in later events, so both are waited for before the gate is
        // looked at.
        done->findChild<QPushButton *>(QStringLiteral("newOrder"))->click();
        QTRY_VERIFY(rig.cart().isEmpty());
        QTRY_VERIFY(till->body()->isEnabled());
        QVERIFY(!rig.scope.shared<CheckoutGate>().running());
    }

    // The outbox row is the sale: without it nothing else happens, and the
    // till says why in the words every form uses.
    void outboxWriteFailureStopsTheSale_data()
    {
        // "how" chooses the branch in refuseOutboxWrites. Anything other than its two known texts,
        // such as "rule" below, ends at the trigger.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("told");
        QTest::newRow("disk full")
            << "disk full"
            << "Could not save on this computer: its disk is full. Nothing was recorded. "
               "The cart is as it was.";
        QTest::newRow("read only")
            << "read only"
            << "Could not save on this computer: its database cannot be written. Nothing "
               "was recorded. The cart is as it was.";
        QTest::newRow("refused by the file's own rule")
            << "rule"
            << "The sale could not be saved on this till. Nothing was recorded and the cart is as it was.";
    }
    void outboxWriteFailureStopsTheSale()
    {
        QFETCH(QString, how);
        QFETCH(QString, told);
        TillRig rig;
        drawerOnEverySale(rig);
        rig.openTill();
        rig.cart().addProduct(rig.catalog().products().at(1));
        QVERIFY(refuseOutboxWrites(rig, how));
        auto steps = std::make_shared<ScriptedSteps>();
        // The payment carries a voucher, and the server is ready to accept its redemption. So a
        // count of zero below means the checkout did not ask, not that the request failed.
        steps->payment = cashFor(20, {{QStringLiteral("GIFT-1"), 5}});
        rig.server.reply("POST", "/vouchers/GIFT-1/redeem", Reply::json("{}"));

        QCOMPARE(runScripted(rig, steps), CheckoutOutcome::notSaved);
        QCOMPARE(rig.cart().lines().size(), 1);
        QCOMPARE(rig.server.countOf("POST", "/vouchers/GIFT-1/redeem"), 0);
        QCOMPARE(steps->receipts, 0);
        // Let the devices finish first; looking at the spooler too early could miss a pulse still
        // under way.
        rig.devices.settle();
        QVERIFY(rig.devices.spooler.jobs.isEmpty()); // no drawer pulse
        // Exactly one message: the failure is told once, and no voucher error follows it.
        QCOMPARE(steps->errors, QStringList{told});
        QVERIFY(outboxPayloads(rig).isEmpty());
        QVERIFY(!rig.scope.shared<CheckoutGate>().running());
    }

    // The till going away before the sale leaves nothing; after it, the
    // sale is finished and the shared cart emptied all the same.
    void tillGone_data()
    {
        // The outbox row is the dividing line in these cases. Gone before it is written, the
        // outcome is abandoned, with no row and the cart kept; gone after it, the outcome is
        // recorded, with one row and the cart emptied.
        QTest::addColumn<QString>("goneAt");
        QTest::addColumn<bool>("serialTracked");
        QTest::addColumn<bool>("online");
        QTest::addColumn<CheckoutOutcome>("outcome");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("cartCleared");
        QTest::newRow("before the serials")
            << "payment" << true << false << CheckoutOutcome::abandoned << 0 << false;
        QTest::newRow("before the online payment")
            << "payment" << false << true << CheckoutOutcome::abandoned << 0 << false;
        // The payment was approved in the same step that lost the till. The money is taken, so the
        // sale must still be written.
        QTest::newRow("during an approved online payment")
            << "online" << false << true << CheckoutOutcome::recorded << 1 << true;
        QTest::newRow("while the receipt shows")
            << "receipt" << false << false << CheckoutOutcome::recorded << 1 << true;
        // The till goes in the same step as in the first two cases, yet this sale is recorded.
        // Cash for a product without serials needs no further question, so nothing stands between
        // the payment and the row.
        QTest::newRow("after a cash sale, before the receipt")
            << "payment" << false << false << CheckoutOutcome::recorded << 1 << true;
    }
    void tillGone()
    {
        QFETCH(QString, goneAt);
        QFETCH(bool, serialTracked);
        QFETCH(bool, online);
        QFETCH(CheckoutOutcome, outcome);
        QFETCH(int, rows);
        QFETCH(bool, cartCleared);
        TillRig rig;
        rig.openTill();
        // Product 3 is the one that asks for serials; product 1 does not.
        rig.cart().addProduct(rig.catalog().products().at(serialTracked ? 3 : 1));
        const double total = rig.cart().total();
        auto steps = std::make_shared<ScriptedSteps>();
        steps->goneAt = goneAt;
        steps->payment = online ? PaymentResult{{{tender::online, total}}, 0, {}} : cashFor(total);
        // Set for every case but used only where serials are asked for. One unit is in the cart,
        // so one serial is enough.
        steps->serials = QList<SerialResult>{{{QStringLiteral("SN-1")}, std::nullopt}};
        QCOMPARE(runScripted(rig, steps), outcome);
        QCOMPARE(outboxPayloads(rig).size(), rows);
        QCOMPARE(rig.cart().isEmpty(), cartCleared);
        // The shared cart is emptied by the checkout itself, while saleCleared() is meant for a
        // till that is still there. In all these cases it has gone, so the count stays at zero
        // even when the cart was cleared.
        QCOMPARE(steps->cleared, 0); // the till's own redraws are skipped
    }

    // Money leaves the till in cents, whatever noise the cart's sum carries:
    // the tenders and "amountPaid" of the outbox row.
    void documentAmountsInCents_data()
    {
        QTest::addColumn<double>("colaPrice");
        QTest::addColumn<double>("colaQuantity");
        QTest::addColumn<double>("breadPrice"); // 0: no bread line
        QTest::addColumn<QString>("amount");
        // In binary doubles 1.1 + 2.2 comes to 3.3000000000000004, so an amount written without
        // rounding would show the extra digits.
        QTest::newRow("a sum of two prices") << 1.1 << 1.0 << 2.2 << "3.3";
        QTest::newRow("three at one price") << 4.14 << 3.0 << 0.0 << "12.42";
        // 0.125 is exact in binary, so this is a true half cent. Rounding away from zero gives
        // 0.13, where rounding half to even would give 0.12.
        QTest::newRow("a half cent, away from zero") << 0.125 << 1.0 << 0.0 << "0.13";
    }
    void documentAmountsInCents()
    {
        QFETCH(double, colaPrice);
        QFETCH(double, colaQuantity);
        QFETCH(double, breadPrice);
        QFETCH(QString, amount);
        TillRig rig;
        rig.openTill();
        CartProvider &cart = rig.cart();
        cart.addProduct(rig.catalog().products().at(0));
        cart.setQuantity(cart.lines().front(), colaQuantity);
        cart.setUnitPrice(cart.lines().front(), colaPrice);
        if (breadPrice > 0) {
            cart.addProduct(rig.catalog().products().at(1));
            cart.setUnitPrice(cart.lines().back(), breadPrice);
        }
        auto steps = std::make_shared<ScriptedSteps>();
        // The raw sum goes in unrounded on purpose, so the rounding has to be done on the way to
        // the document.
        steps->payment = cashFor(cart.total());
        QCOMPARE(runScripted(rig, steps), CheckoutOutcome::recorded);
        const QList<QString> rows = outboxPayloads(rig);
        QCOMPARE(rows.size(), 1);
        const json::bj::object doc = json::parse(rows.front()).as_object();
        // Compared as written text rather than as numbers, so stray digits in the JSON fail the
        // test. The splits below are checked the same way.
        QCOMPARE(QString::fromStdString(json::writeJson(doc.at("amountPaid"))), amount);
        QCOMPARE(QString::fromStdString(json::writeJson(doc.at("splits"))),
                 QStringLiteral(R"([{"method":"Cash","amount":%1}])").arg(amount));
    }

    void onlinePaymentNotApproved()
    {
        TillRig rig;
        rig.openTill();
        rig.cart().addProduct(rig.catalog().products().at(1));
        auto steps = std::make_shared<ScriptedSteps>();
        steps->payment = PaymentResult{{{tender::online, 20}}, 0, {}};
        // The refusal comes before the outbox row, so the sale ends as abandoned and the cart
        // keeps its line, ready for another try.
        steps->approve = false;
        QCOMPARE(runScripted(rig, steps), CheckoutOutcome::abandoned);
        QVERIFY(outboxPayloads(rig).isEmpty());
        QCOMPARE(rig.cart().lines().size(), 1);
    }

    // Spent one by one after the sale; a failure says so for 8 seconds and
    // the next voucher is still tried. The code is one encoded segment.
    void vouchersSpentAfterTheSale()
    {
        TillRig rig;
        rig.openTill();
        rig.cart().addProduct(rig.catalog().products().at(1));
        // The two failures stand first and the good voucher last, so its redemption proves that
        // neither a refusal nor a lost connection stops the rest. The expected errors follow the
        // order of the voucher list.
        rig.server.reply("POST", "/vouchers/OLD-1/redeem",
                         Reply::json(R"({"error":"This voucher has expired."})", 400));
        rig.server.reply("POST", "/vouchers/LOST/redeem", Reply::drop());
        rig.server.reply("POST", "/vouchers/A/B/redeem", Reply::json("{}"));
        auto steps = std::make_shared<ScriptedSteps>();
        steps->payment = cashFor(
            20, {{QStringLiteral("OLD-1"), 5}, {QStringLiteral("LOST"), 3}, {QStringLiteral("A/B"), 2}});
        QCOMPARE(runScripted(rig, steps), CheckoutOutcome::recorded);
        // The brackets hold the server's own error text when it answered, and "no connection" when
        // the reply was dropped.
        QCOMPARE(steps->errors,
                 QStringList({QStringLiteral(
                                  "The sale went through, but voucher OLD-1 could not be spent (This voucher "
                                  "has expired.). It is still worth what it was."),
                              QStringLiteral("The sale went through, but voucher LOST could not be spent (no "
                                             "connection). It is still worth what it was.")}));
        QCOMPARE(steps->durations.front(), 8000ms);
        const std::vector<RecordedRequest> spent = rig.server.requestsTo("POST", "/vouchers/A/B/redeem");
        QCOMPARE(spent.size(), size_t(1));
        // The reply is registered under the decoded path, while rawPath is what was sent. With the
        // slash left as it is, the code would split into two path segments and name something
        // else.
        QCOMPARE(spent.front().rawPath, std::string("/vouchers/A%2FB/redeem"));
        QCOMPARE(spent.front().body, std::string(R"({"amount":2.0})"));
        // Failed vouchers do not hold the cart back, because the sale is already recorded.
        QVERIFY(rig.cart().isEmpty());
    }

    // The voucher check in the dialog, against the stand-in.
    void voucherChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Reply>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        // The code is typed with spaces and in lower case, yet the request must arrive at GIFT-15,
        // so it is trimmed and put in capitals before it is sent. An empty message stands for no
        // error.
        QTest::newRow("applied") << " gift-15 " << Reply::json(R"({"refusal":null,"worth":15})") << QString()
                                 << 2;
        QTest::newRow("refused") << "GIFT-15"
                                 << Reply::json(R"({"refusal":"This voucher has expired.","worth":0})")
                                 << "This voucher has expired." << 1;
        // A worth of 0.001 is less than a cent and counts as nothing. This answer also has no
        // "refusal" member at all, which must not be taken as a refusal.
        QTest::newRow("nothing left") << "GIFT-15" << Reply::json(R"({"worth":0.001})")
                                      << "There is nothing left to pay with that voucher." << 1;
        QTest::newRow("offline")
            << "GIFT-15" << Reply::drop()
            << "Vouchers need a connection - the balance is held at the shop, not on this till." << 1;
        QTest::newRow("refusal of the request")
            << "GIFT-15" << Reply::json(R"({"error":"No voucher has that code."})", 404)
            << "No voucher has that code." << 1;
        QTest::newRow("not an object") << "GIFT-15" << Reply::json("[]") << "Could not check that code." << 1;
    }
    void voucherChecks()
    {
        QFETCH(QString, typed);
        QFETCH(Reply, answer);
        QFETCH(QString, message);
        QFETCH(int, lines);
        TillRig rig;
        rig.server.reply("GET", "/vouchers/GIFT-15", answer);
        PaymentDialog dialog(rig.client, 40, 0);
        dialog.show();
        // 25 of the 40 is covered in cash, so the voucher is asked to cover the other 15. That is
        // the basket=15.00 checked below.
        dialog.amountEdit(0)->setText(QStringLiteral("25"));
        dialog.findChild<QLineEdit *>(QStringLiteral("voucherCode"))->setText(typed);
        wait(dialog.applyVoucher());
        QCOMPARE(dialog.voucherError().value_or(QString()), message);
        QCOMPARE(dialog.lineCount(), lines);
        const std::vector<RecordedRequest> asked = rig.server.requestsTo("GET", "/vouchers/GIFT-15");
        QVERIFY(!asked.empty()); // a dropped GET may be sent again by the network layer
        QCOMPARE(asked.front().rawQuery, std::string("basket=15.00"));
        if (lines == 2) {
            // The voucher's line follows the cash line, and 25 + 15 covers the total of 40.
            QCOMPARE(dialog.methodOf(1), tender::voucher);
            QVERIFY(dialog.covered());
            // Applying it again is refused without asking.
            dialog.findChild<QLineEdit *>(QStringLiteral("voucherCode"))->setText(QStringLiteral("GIFT-15"));
            wait(dialog.applyVoucher());
            QCOMPARE(dialog.voucherError(),
                     std::optional<QString>(QStringLiteral("That voucher is already on this sale.")));
            QCOMPARE(rig.server.countOf("GET", "/vouchers/GIFT-15"), 1);
        }
    }

    // A voucher is tied to its line: it counts at most the worth, goes with
    // the line, and the exact-cash reset takes it off. Loyalty is capped too.
    void voucherTiedToItsLine()
    {
        TillRig rig;
        rig.server.reply("GET", "/vouchers/V30", Reply::json(R"({"worth":30})"));
        rig.server.reply("GET", "/vouchers/V20", Reply::json(R"({"worth":20})"));
        PaymentDialog dialog(rig.client, 100, 12.5);
        dialog.show();
        // The cash line is emptied so that the whole 100 is open and both vouchers can count at
        // full worth: 30 + 20 = 50 paid.
        dialog.amountEdit(0)->setText(QStringLiteral("0"));
        auto *code = dialog.findChild<QLineEdit *>(QStringLiteral("voucherCode"));
        code->setText(QStringLiteral("V30"));
        wait(dialog.applyVoucher());
        code->setText(QStringLiteral("V20"));
        wait(dialog.applyVoucher());
        QCOMPARE(dialog.lineCount(), 3);
        QCOMPARE(dialog.paid(), 50.0);
        // The line counts at most 30 whatever is typed, so the sum stays 30 + 20. The same cap
        // holds for the amount handed on with the voucher, checked after V20 is removed.
        dialog.amountEdit(1)->setText(QStringLiteral("45")); // typed above the voucher's 30
        QCOMPARE(dialog.paid(), 50.0);
        dialog.removeVoucher(QStringLiteral("V20"));
        QCOMPARE(dialog.lineCount(), 2);
        QCOMPARE(dialog.vouchers(), (QList<AppliedVoucher>{{QStringLiteral("V30"), 30}}));
        dialog.removeButton(1)->click(); // the voucher's line: the voucher goes with it
        QVERIFY(dialog.vouchers().isEmpty());

        // Cash already has a line, so the new one starts as card. Where the first line is card, as
        // in paymentDialogLines, the new one starts as cash.
        dialog.addLine(); // Card with what remains
        QCOMPARE(dialog.methodOf(1), tender::card);
        dialog.methodBox(1)->setCurrentText(tender::loyalty);
        dialog.amountEdit(1)->setText(QStringLiteral("40"));
        // Cash is still 0 and the 40 typed as loyalty counts only up to the 12.50 given to the
        // dialog.
        QCOMPARE(dialog.paid(), 12.5); // the points' value
        QCOMPARE(dialog.findChildren<QLabel *>(QStringLiteral("tenderCap")).size() >= 1, true);

        // V30 can be applied again because removing its line also released the code. The reset
        // must then take it off once more and leave a single cash line for the full 100.
        code->setText(QStringLiteral("V30"));
        wait(dialog.applyVoucher());
        dialog.resetToExactCash();
        QVERIFY(dialog.vouchers().isEmpty());
        QCOMPARE(dialog.lineCount(), 1);
        QCOMPARE(dialog.result().splits, (QList<Tender>{{tender::cash, 100}}));
    }

    // Cash typed over a voucher sale: the change comes off the cash, and the
    // voucher is spent for what its line records.
    void voucherIsNeverChange_data()
    {
        QTest::addColumn<QString>("cashTyped");
        QTest::addColumn<QString>("voucherTyped");
        QTest::addColumn<QList<Tender>>("splits");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("spent");
        QTest::addColumn<QString>("status");
        // The total is 20. Cash 20 and voucher 15 make 35, so 15 is change. It comes off the cash,
        // which is recorded as 5, and the voucher keeps its 15.
        QTest::newRow("cash typed as the whole total")
            << "20" << "15" << QList<Tender>{{tender::cash, 5}, {tender::voucher, 15}} << 15.0 << 15.0
            << "Change: GHS 15.00";
        // 20 + 10 is 10 over the total, so cash is recorded as 10. The voucher is worth 15 but is
        // spent for the 10 on its line.
        QTest::newRow("the voucher's line lowered")
            << "20" << "10" << QList<Tender>{{tender::cash, 10}, {tender::voucher, 10}} << 10.0 << 10.0
            << "Change: GHS 10.00";
        // A cash line of zero does not appear among the splits. The voucher's 15 against 20 leaves
        // 5 to pay, and there is no change.
        QTest::newRow("no cash: the voucher pays what it covers")
            << "0" << "15" << QList<Tender>{{tender::voucher, 15}} << 0.0 << 15.0 << "Remaining: GHS 5.00";
    }
    void voucherIsNeverChange()
    {
        QFETCH(QString, cashTyped);
        QFETCH(QString, voucherTyped);
        QFETCH(QList<Tender>, splits);
        QFETCH(double, change);
        QFETCH(double, spent);
        QFETCH(QString, status);
        TillRig rig;
        rig.server.reply("GET", "/vouchers/V15", Reply::json(R"({"worth":15})"));
        PaymentDialog dialog(rig.client, 20, 0);
        dialog.show();
        // The first line opens with the whole total, which would leave the voucher nothing to pay.
        // Lowering it to 5 opens up the 15 that V15 is worth; the amounts under test are typed
        // only after that.
        dialog.amountEdit(0)->setText(QStringLiteral("5"));
        dialog.findChild<QLineEdit *>(QStringLiteral("voucherCode"))->setText(QStringLiteral("V15"));
        wait(dialog.applyVoucher());
        QCOMPARE(dialog.lineCount(), 2);
        dialog.amountEdit(0)->setText(cashTyped);
        dialog.amountEdit(1)->setText(voucherTyped);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("paymentStatus"))->text(), status);
        const PaymentResult r = dialog.result();
        QCOMPARE(r.splits, splits);
        QCOMPARE(r.change, change);
        QCOMPARE(r.vouchers, (QList<AppliedVoucher>{{QStringLiteral("V15"), spent}}));
    }

    void paymentDialogLines()
    {
        TillRig rig;
        PaymentDialog dialog(rig.client, 43.27, 0);
        dialog.show();
        // The last remaining line cannot be removed; once a second line is added, the first can.
        QVERIFY(!dialog.removeButton(0)->isEnabled());
        auto *status = dialog.findChild<QLabel *>(QStringLiteral("paymentStatus"));
        auto *validate = dialog.findChild<QPushButton *>(QStringLiteral("validatePayment"));
        QCOMPARE(status->text(), QStringLiteral("Paid in full"));
        // One cent short must still count as unpaid and keep the confirm button off.
        dialog.amountEdit(0)->setText(QStringLiteral("43.26"));
        QCOMPARE(status->text(), QStringLiteral("Remaining: GHS 0.01"));
        QVERIFY(!validate->isEnabled());
        dialog.amountEdit(0)->setText(QStringLiteral("20"));
        dialog.methodBox(0)->setCurrentText(tender::card);
        dialog.addLine();
        QVERIFY(dialog.removeButton(0)->isEnabled());
        QCOMPARE(dialog.methodOf(1), tender::cash);
        // The new line is filled with what remains: 43.27 - 20 = 23.27.
        QCOMPARE(dialog.amountEdit(1)->text(), QStringLiteral("23.27"));
        dialog.amountEdit(1)->setText(QStringLiteral("50"));
        const PaymentResult r = dialog.result();
        // 20 by card and 50 in cash make 70, which is 26.73 over. The change comes off the cash,
        // so cash is recorded as 23.27.
        QCOMPARE(r.splits, (QList<Tender>{{tender::card, 20}, {tender::cash, 23.27}}));
        // The change is a difference of doubles, so it is compared with a small tolerance.
        QVERIFY(qAbs(r.change - 26.73) < 1e-9);
        // Paying online sets aside the lines typed so far: the answer is one online tender for the
        // whole total.
        dialog.findChild<QPushButton *>(QStringLiteral("payOnline"))->click();
        QCOMPARE(dialog.answer()->splits, (QList<Tender>{{tender::online, 43.27}}));
    }

    // The till closed while the voucher check hangs: nothing shown, no sale, no crash.
    void closedWhileVoucherCheckHangs()
    {
        TillRig rig;
        rig.server.reply("GET", "/vouchers/SLOW", Reply::hang());
        PosScreen *till = rig.openTill();
        till->onProductTap(rig.catalog().products().at(1));
        till->findChild<QPushButton *>(QStringLiteral("payButton"))->click();
        PaymentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<PaymentDialog>(till)));
        dialog->findChild<QLineEdit *>(QStringLiteral("voucherCode"))->setText(QStringLiteral("SLOW"));
        dialog->findChild<QPushButton *>(QStringLiteral("applyVoucher"))->click();
        // Wait until the request has reached the server. Closing the till before that would not
        // test a check that is still in flight.
        QTRY_COMPARE(rig.server.countOf("GET", "/vouchers/SLOW"), 1);
        rig.closeTop();
        // The gate must open although the check has had no answer; otherwise no further sale could
        // start.
        QTRY_VERIFY(!rig.scope.shared<CheckoutGate>().running());
        // The late answer is let go now and given a moment to arrive, when the dialog that asked
        // for it is already closed.
        rig.server.releaseHung();
        QTest::qWait(50);
        QVERIFY(outboxPayloads(rig).isEmpty());
        QCOMPARE(rig.cart().lines().size(), 1);
    }

    // The till and the whole scope go (the window closed) while a dialog of
    // the checkout is open; the checkout wakes afterwards and touches
    // nothing that went with them (the sanitizer build sees any touch).
    void scopeGoneWhileADialogIsOpen_data()
    {
        QTest::addColumn<QString>("openDialog");
        QTest::addColumn<int>("product");
        QTest::newRow("payment") << "payment" << 1;
        QTest::newRow("serials") << "serials" << 3;
        QTest::newRow("receipt") << "receipt" << 1;
    }
    void scopeGoneWhileADialogIsOpen()
    {
        QFETCH(QString, openDialog);
        QFETCH(int, product);
        // Held by pointer so the whole rig can be destroyed in the middle of the test.
        auto rig = std::make_unique<TillRig>();
        PosScreen *till = rig->openTill();
        till->onProductTap(rig->catalog().products().at(product));
        till->findChild<QPushButton *>(QStringLiteral("payButton"))->click();
        PaymentDialog *payment = nullptr;
        QTRY_VERIFY((payment = shownDialog<PaymentDialog>(till)));
        // Return accepts the payment, which is already filled with the full total. Product 3 then
        // stops at the serials and product 1 goes straight to the receipt. For "payment" neither
        // branch runs and the first dialog stays open.
        if (openDialog == u"serials") {
            QTest::keyClick(payment->amountEdit(0), Qt::Key_Return);
            QTRY_VERIFY(shownDialog<SerialCaptureDialog>(till));
        } else if (openDialog == u"receipt") {
            QTest::keyClick(payment->amountEdit(0), Qt::Key_Return);
            QTRY_VERIFY(shownDialog<SaleCompleteDialog>(till));
        }
        // There is nothing to compare after this point: the test passes if the checkout winds up
        // without touching destroyed objects. Pointers such as till and payment must not be used
        // from here on.
        rig.reset();
        spin(100);
        // Objects given to deleteLater() may wait for an outer event loop that this test does not
        // return to, so their deletion is forced here. The second spin handles whatever those
        // deletions set off.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        spin(20);
    }

    void serialDialog()
    {
        // Each request gives a name, a number of units and the warranty in months, if there is
        // one. unit(r, k) takes request and unit counted from zero, while the caption counts from
        // one and leaves the count out for a single unit.
        SerialCaptureDialog dialog(
            {{QStringLiteral("Phone X"), 3, 12}, {QStringLiteral("Tablet"), 1, std::nullopt}});
        dialog.show();
        QCOMPARE(dialog.unit(0, 1).caption, QStringLiteral("Serial 2 of 3"));
        QCOMPARE(dialog.unit(1, 0).caption, QStringLiteral("Serial number"));
        QCOMPARE(dialog.unit(1, 0).item, QStringLiteral("Tablet"));
        QCOMPARE(dialog.warrantyField(0)->text(), QStringLiteral("12"));
        auto *confirm = dialog.findChild<QPushButton *>(QStringLiteral("confirmSerials"));
        QVERIFY(!confirm->isEnabled());
        // A scan types into the current unit and Enter moves on to the next.
        QTRY_VERIFY(dialog.table()->hasFocus());
        QTest::keyClick(dialog.table(), Qt::Key_Space); // the first key opens the unit's cell
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != dialog.table());
        QTest::keyClicks(editor, QStringLiteral("SN-1 "));
        QTest::keyClick(editor, Qt::Key_Return);
        // The space that opened the cell is also its first character, so the cell keeps the text
        // as typed, with a space at each end. It is trimmed only in the answer, checked at the
        // end.
        QCOMPARE(dialog.unit(0, 0).serial, QStringLiteral(" SN-1 "));
        QCOMPARE(dialog.table()->currentIndex().row(), dialog.rowOf(0, 1));
        dialog.setSerial(0, 1, QStringLiteral("ab12"));
        dialog.setSerial(0, 2, QStringLiteral("SN-3"));
        QVERIFY(!confirm->isEnabled());
        // The last empty unit is now filled, so confirm is enabled, although this serial equals
        // "ab12" once spaces and case are ignored. Duplicates are looked for on confirming: the
        // click leaves no answer and names the serial, trimmed.
        dialog.setSerial(1, 0, QStringLiteral("AB12 "));
        QVERIFY(confirm->isEnabled());
        confirm->click();
        QVERIFY(!dialog.answer());
        QCOMPARE(SnackBar::current(&dialog)->text(), QStringLiteral("Serial \"AB12\" is entered twice."));
        dialog.setSerial(1, 0, QStringLiteral("T-9"));
        // A cleared warranty field gives no warranty in the answer, rather than the 12 it was
        // filled with.
        dialog.warrantyField(0)->clear();
        confirm->click();
        // Serials come back trimmed but with their case as typed: "ab12" stays in lower case,
        // although it was compared without regard to case.
        QCOMPARE(*dialog.answer(),
                 (QList<SerialResult>{
                     {{QStringLiteral("SN-1"), QStringLiteral("ab12"), QStringLiteral("SN-3")}, std::nullopt},
                     {{QStringLiteral("T-9")}, std::nullopt}}));
    }

    // The most serial-numbered units a sale may hold open without a widget
    // per unit: the fields are the few warranties and the one cell edited.
    void serialDialogMakesNoFieldPerUnit()
    {
        SerialCaptureDialog dialog({{QStringLiteral("Phone X"), 1000, 12}, {QStringLiteral("Tablet"), 1000, 6}});
        dialog.show();
        QCOMPARE(dialog.table()->model()->rowCount(), 2000);
        // The limit of three is two warranty fields, one for each request, and one editor for the
        // cell being typed in.
        QVERIFY2(dialog.findChildren<QLineEdit *>().size() <= 3,
                 QByteArray::number(dialog.findChildren<QLineEdit *>().size()).constData());
        QCOMPARE(dialog.unit(1, 999).caption, QStringLiteral("Serial 1000 of 1000"));
        for (int r = 0; r < 2; ++r) {
            // Both indexes go into the serial, so all 2000 differ; a repeated one would be refused
            // on confirming.
            for (int k = 0; k < 1000; ++k)
                dialog.setSerial(r, k, QStringLiteral("S-%1-%2").arg(r).arg(k));
        }
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("confirmSerials"))->isEnabled());
        dialog.findChild<QPushButton *>(QStringLiteral("confirmSerials"))->click();
        QVERIFY(dialog.answer());
        QCOMPARE(dialog.answer()->at(1).serials.size(), 1000);
        // The warranty field was left alone, so the 6 it was given comes back.
        QCOMPARE(dialog.answer()->at(1).warrantyMonths, std::optional<qint64>(6));
    }
};

// With the widgets module in use this creates a QApplication, which the dialogs need. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCheckout)
#include "tst_pos_checkout.moc"
