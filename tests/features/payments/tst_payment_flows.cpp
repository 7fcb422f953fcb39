// Taking a payment through either provider, as a cashier does it: the
// dialogs, their polls against the stand-in's scripted outcomes, cancelling,
// and the calling screen closed halfway.
#include "features/payments/customer_email_dialog.h"
#include "features/payments/hubtel_method_dialog.h"
#include "features/payments/momo_prompt_dialog.h"
#include "features/payments/payment_wait_dialog.h"
#include "services/payments/pay_gate.h"

#include "shared/ui/form_field.h"

#include "confirm_answer.h"
#include "pay_rig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tandivo;
using namespace tandivo::payments;
using namespace tandivo::test;
using namespace std::chrono_literals;
using DeskOutcome = PaymentDesk::Outcome;

// Plays the cashier against a scripted payment desk and checks what each route through a payment
// leaves behind. The tests set up the desk or server first, start rig.pay() as a coroutine, answer
// its dialogs while it is suspended, and then wait for it to finish. The verdict is read from the
// rig's paid count, the snack bar, the opened addresses and the desk's record of intents and
// status checks. Scripts and replies have to be in place before the flow reaches the request they
// answer.
Q_DECLARE_METATYPE(tandivo::test::PaymentDesk::Outcome)

namespace {

QString textOf(const QLabel *label)
{
    return label ? label->text() : QStringLiteral("<none>");
}

// Runs a Hubtel prompt up to the waiting dialog.
bool sendPrompt(PayRig &rig, const QString &number)
{
    // The click itself is the wait condition. It returns false until the button is visible and
    // enabled, and qWaitFor stops at the first true, so the button is pressed exactly once.
    if (!QTest::qWaitFor([&rig] { return rig.click<HubtelMethodDialog>("payByPrompt"); }))
        return false;
    if (!QTest::qWaitFor([&rig] { return rig.dialog<MomoPromptDialog>() != nullptr; }))
        return false;
    QLineEdit *edit = rig.edit<MomoPromptDialog>("momoNumber");
    if (!edit)
        return false;
    edit->setText(number);
    // True means only that the button could be pressed, not that the number was accepted.
    // promptNumbers relies on this, because its refused numbers pass through here as well.
    return rig.click<MomoPromptDialog>("sendPrompt");
}

} // namespace

// Every test builds its own PayRig, so counts, intents and opened addresses start fresh. A slot
// whose name ends in _data fills the table for the slot of the same name, which then runs once per
// row.
class TestPaymentFlows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // PENDING, PENDING, APPROVED: paid exactly once, the polls stop.
    void promptPaidAfterTwoPending()
    {
        PayRig rig;
        // Checks one and two answer PENDING and the third gives the outcome. No outcome is set
        // here, and the test relies on the default being approval.
        rig.desk.setScript({.pending = 2});
        QCoro::Task<> flow = rig.pay(std::nullopt, QStringLiteral("Ama"), QStringLiteral("024 123 4567"));
        QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
        // The rig's default amount of 25 is shown with two decimals.
        QCOMPARE(rig.text<HubtelMethodDialog>("dialogTitle"), QStringLiteral("Take GHS 25.00"));
        QVERIFY(rig.click<HubtelMethodDialog>("payByPrompt"));

        QTRY_VERIFY(rig.dialog<MomoPromptDialog>());
        QCOMPARE(rig.edit<MomoPromptDialog>("momoNumber")->text(), QStringLiteral("024 123 4567"));
        QCOMPARE(rig.edit<MomoPromptDialog>("momoName")->text(), QStringLiteral("Ama"));
        auto *network = qobject_cast<QComboBox *>(rig.field<MomoPromptDialog>("momoNetworkField")->input());
        // The first network is preselected. Index 2 is chosen next, and the request body further
        // down must carry that entry's data, "airteltigo-gh", rather than this default.
        QCOMPARE(network->currentData().toString(), QStringLiteral("mtn-gh"));
        network->setCurrentIndex(2);
        QVERIFY(rig.click<MomoPromptDialog>("sendPrompt"));

        // Nothing is clicked from here on: the 20 ms polls must find the approval and close the
        // waiting dialog by themselves.
        wait(std::move(flow));
        QCOMPARE(rig.paid, 1);
        QCOMPARE(rig.snackText(), QStringLiteral("Payment received"));
        const std::vector<PaymentDesk::Intent> intents = rig.desk.intents();
        QCOMPARE(intents.size(), size_t(1));
        // Two pending answers and one approval make three checks.
        QCOMPARE(intents[0].checks, 3);
        QCOMPARE(intents[0].body.at("customerName").as_string(), "Ama");
        QCOMPARE(intents[0].body.at("channel").as_string(), "airteltigo-gh");
        QCOMPARE(intents[0].body.at("customerId").as_string(), "cu-1");
        // 100 ms is five poll intervals, so a poller still running after the approval would push
        // the count above 3.
        spin(100);
        QCOMPARE(rig.desk.intents()[0].checks, 3);
        QCOMPARE(rig.paid, 1);
        QVERIFY(rig.devices.launcher.opened.isEmpty());
    }

    void promptNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // "" when refused
        // Rows with seven, eight and nine digits fix the limit: eight are refused, nine pass. Only
        // digits count, so "024-ABC-DEF" has three.
        QTest::newRow("seven digits") << "024 1234"
                                      << "";
        QTest::newRow("eight digits") << "02412345"
                                      << "";
        QTest::newRow("letters do not count") << "024-ABC-DEF"
                                              << "";
        QTest::newRow("nine digits with spaces") << "24 123 4567"
                                                 << "24 123 4567";
        // Outer spaces are cut off, while the spaces typed between the groups reach the service
        // unchanged.
        QTest::newRow("trimmed, spaces inside kept") << "  024 123 4567 "
                                                     << "024 123 4567";
        QTest::newRow("international") << "+233 24 123 4567"
                                       << "+233 24 123 4567";
    }

    void promptNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // With an hour between polls no timer can end the payment during the test, so the waiting
        // dialog stays until "checkNow" is pressed.
        PayRig rig(1h);
        QCoro::Task<> flow = rig.pay();
        QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
        QVERIFY(sendPrompt(rig, typed));
        if (sent.isEmpty()) {
            // Refused with the reason; the form stays and nothing is sent.
            auto *field = rig.field<MomoPromptDialog>("momoNumberField");
            QVERIFY(field);
            QCOMPARE(field->error(), std::optional<QString>(QStringLiteral("Enter a valid mobile number.")));
            QVERIFY(rig.dialog<MomoPromptDialog>());
            // Leaves time for a request sent by mistake to arrive; counting at once could read 0
            // too early.
            spin(50);
            QCOMPARE(rig.server.countOf("POST", "/hubtel/momo"), 0);
            // The form is still open after the refusal, and the flow ends only when it is
            // cancelled.
            QVERIFY(rig.click<MomoPromptDialog>("cancelPrompt"));
            wait(std::move(flow));
        } else {
            QTRY_VERIFY(rig.dialog<PaymentWaitDialog>());
            QCOMPARE(rig.text<PaymentWaitDialog>("waitMessage"),
                     QStringLiteral("Ask the customer to approve the prompt on their phone."));
            // A prompt has no checkout page, so the button to open it again must not exist at all,
            // not merely be hidden.
            QVERIFY(!rig.part<PaymentWaitDialog>("reopenCheckout"));
            QCOMPARE(rig.desk.intents().at(0).body.at("customerMsisdn").as_string(), sent.toStdString());
            // rig.pay() passes no name here, and the request then carries "Customer".
            QCOMPARE(rig.desk.intents().at(0).body.at("customerName").as_string(), "Customer");
            // Asks for the status by hand, since the next poll is an hour away. The desk has no
            // script here, and its first answer is expected to be the approval.
            QVERIFY(rig.click<PaymentWaitDialog>("checkNow"));
            wait(std::move(flow));
            QCOMPARE(rig.paid, 1);
        }
        QCOMPARE(rig.paid, sent.isEmpty() ? 0 : 1);
    }

    void promptApprovedAtOnce()
    {
        PayRig rig;
        // The answer to the prompt request itself already says approved, so the flow must finish
        // without a waiting period.
        rig.desk.setMomoApprovedAtOnce(true);
        QCoro::Task<> flow = rig.pay();
        QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
        QVERIFY(sendPrompt(rig, QStringLiteral("0241234567")));
        wait(std::move(flow));
        QCOMPARE(rig.paid, 1);
        QCOMPARE(rig.snackText(), QStringLiteral("Payment received"));
        // Zero status requests show that the approval came from the first answer and not from a
        // quick poll.
        QCOMPARE(rig.server.countOf("GET", "/hubtel/status"), 0);
    }

    // A refused prompt keeps the form with the service's reason; a second
    // press then starts it.
    void refusedPromptKeepsTheForm()
    {
        PayRig rig;
        // Takes the place of the desk's own handler for this path, so the first press gets a 422
        // and its error text.
        rig.server.reply("POST", "/hubtel/momo", Reply::json(R"({"error":"Network unavailable"})", 422));
        QCoro::Task<> flow = rig.pay();
        QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
        QVERIFY(sendPrompt(rig, QStringLiteral("0241234567")));
        QTRY_COMPARE(rig.text<MomoPromptDialog>("momoError"), QStringLiteral("Network unavailable"));
        QVERIFY(rig.label<MomoPromptDialog>("momoError")->isVisible());
        // Puts the desk's handlers back over the refusal, so the same form can succeed on the
        // second press.
        rig.desk.install(rig.server);
        QVERIFY(rig.clickWhenThere<MomoPromptDialog>("sendPrompt"));
        wait(std::move(flow));
        QCOMPARE(rig.paid, 1);
        // One refused request and one accepted request.
        QCOMPARE(rig.server.countOf("POST", "/hubtel/momo"), 2);
    }

    // One press, one payment: the send button waits for its request.
    void onePressOnePrompt()
    {
        PayRig rig;
        // The 200 ms delay keeps the request open while the checks below run. This reply bypasses
        // the desk, so the test counts requests at the server instead of reading intents.
        rig.server.reply("POST", "/hubtel/momo",
                         Reply::json(R"({"intentId":"pi-x","status":"APPROVED"})").delayed(200));
        QCoro::Task<> flow = rig.pay();
        QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
        QVERIFY(sendPrompt(rig, QStringLiteral("0241234567")));
        // click() returns false for a button that is hidden or disabled, so these two lines prove
        // that neither sending again nor cancelling is possible while the request runs.
        QVERIFY(!rig.click<MomoPromptDialog>("sendPrompt"));
        QVERIFY(!rig.click<MomoPromptDialog>("cancelPrompt"));
        // Goes straight to the dialog's own reject(), past the disabled cancel button. The dialog
        // has to refuse closing by itself, or a payment could start with nobody waiting for its
        // result.
        rig.dialog<MomoPromptDialog>()->reject(); // Escape
        QVERIFY(rig.dialog<MomoPromptDialog>());
        // A second payment asked for meanwhile does nothing.
        wait(rig.pay());
        wait(std::move(flow));
        QCOMPARE(rig.server.countOf("POST", "/hubtel/momo"), 1);
        // A single provider request shows that the second pay() gave up before it asked the server
        // anything.
        QCOMPARE(rig.server.countOf("GET", "/payment-config/provider"), 1);
        QCOMPARE(rig.paid, 1);
    }

    // The checkout page of either provider: opened outside, then the outcome.
    void checkoutOutcomes_data()
    {
        QTest::addColumn<QString>("provider");
        // The outcome travels through the test table as a QVariant, which is why its type is
        // declared as a metatype at the top.
        QTest::addColumn<DeskOutcome>("outcome");
        QTest::addColumn<QString>("shown"); // after a verdict; "" when paid
        QTest::newRow("hubtel approved") << "hubtel" << DeskOutcome::approved << "";
        QTest::newRow("hubtel declined")
            << "hubtel" << DeskOutcome::declined << "The payment was declined or cancelled.";
        QTest::newRow("hubtel error")
            << "hubtel" << DeskOutcome::error << "There was a problem with the payment.";
        QTest::newRow("expresspay approved") << "expresspay" << DeskOutcome::approved << "";
        // The two providers word a decline differently, while the text for an error is the same.
        QTest::newRow("expresspay declined") << "expresspay" << DeskOutcome::declined << "Payment was declined.";
        QTest::newRow("expresspay error")
            << "expresspay" << DeskOutcome::error << "There was a problem with the payment.";
    }

    void checkoutOutcomes()
    {
        QFETCH(QString, provider);
        QFETCH(DeskOutcome, outcome);
        QFETCH(QString, shown);
        PayRig rig(100ms); // the waiting dialog stays long enough to be looked at
        const bool hubtel = provider == QLatin1String("hubtel");
        rig.desk.setProvider(provider.toStdString());
        rig.desk.setScript({.pending = 2, .outcome = outcome});
        // The address contains "@", so ExpressPay has no reason to ask for one and goes straight
        // to its checkout.
        QCoro::Task<> flow = rig.pay(QStringLiteral("ama@example.com"), QStringLiteral("Ama"));
        // Only Hubtel lets the cashier choose a method first; with ExpressPay no click is needed
        // before the waiting dialog.
        if (hubtel) {
            QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
            QVERIFY(rig.click<HubtelMethodDialog>("payByCheckout"));
        }
        QTRY_VERIFY(rig.dialog<PaymentWaitDialog>());
        QVERIFY(!rig.dialog<CustomerEmailDialog>());
        const PaymentDesk::Intent intent = rig.desk.intents().at(0);
        // The desk's checkout address ends in the intent's id, which ties the opened page to this
        // very payment.
        const std::string url = rig.server.baseUrl().toStdString() + "/checkout/" + intent.id;
        QCOMPARE(rig.devices.launcher.opened.size(), 1);
        QCOMPARE(rig.devices.launcher.opened[0].url.toString().toStdString(), url);
        QCOMPARE(rig.devices.launcher.opened[0].mode, platform::UrlLauncher::Mode::External);
        QCOMPARE(rig.text<PaymentWaitDialog>("waitMessage"),
                 hubtel ? QStringLiteral("Complete the payment in the Hubtel tab.")
                        : QStringLiteral(
                              "Complete the payment in the ExpressPay tab. This will update automatically."));
        QVERIFY(rig.click<PaymentWaitDialog>("reopenCheckout"));
        // One opening by the flow and one by the button.
        QCOMPARE(rig.devices.launcher.opened.size(), 2);

        // An approval closes the waiting dialog and ends the flow unaided. The other outcomes keep
        // it open with the reason, and the flow stays suspended until "closeWait" is pressed.
        if (shown.isEmpty()) {
            wait(std::move(flow));
            QCOMPARE(rig.paid, 1);
            QCOMPARE(rig.snackText(), QStringLiteral("Payment received"));
            return;
        }
        QTRY_COMPARE(rig.text<PaymentWaitDialog>("waitFailure"), shown);
        QVERIFY(rig.part<PaymentWaitDialog>("waitFailure")->isVisible());
        QVERIFY(!rig.part<PaymentWaitDialog>("checkNow")->isVisible());
        QVERIFY(!rig.part<PaymentWaitDialog>("cancelWait")->isVisible());
        spin(80); // no more polls after the verdict
        // Two pending answers and the verdict.
        QCOMPARE(rig.desk.intent(intent.id).checks, 3);
        QVERIFY(rig.click<PaymentWaitDialog>("closeWait"));
        wait(std::move(flow));
        QCOMPARE(rig.paid, 0);
    }

    // "Check now" is off while a status request runs: never two at once.
    void checkNowWaitsForTheCheckUnderWay()
    {
        PayRig rig(1h);
        // Each status answer takes 300 ms, long enough to look at the button in between. A hundred
        // pending answers are far more than this test uses up, so no approval interferes.
        rig.desk.setScript({.pending = 100, .statusDelayMs = 300});
        QCoro::Task<> flow = rig.pay();
        QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
        QVERIFY(rig.click<HubtelMethodDialog>("payByCheckout"));
        QTRY_VERIFY(rig.dialog<PaymentWaitDialog>());
        QVERIFY(rig.click<PaymentWaitDialog>("checkNow"));
        QVERIFY(!rig.button<PaymentWaitDialog>("checkNow")->isEnabled());
        QVERIFY(!rig.click<PaymentWaitDialog>("checkNow"));
        // Calls the poller directly, past the disabled button, so the poller's own guard against a
        // second request is tested too.
        rig.dialog<PaymentWaitDialog>()->poller().checkNow();
        QTRY_VERIFY(rig.button<PaymentWaitDialog>("checkNow")->isEnabled());
        QVERIFY(rig.click<PaymentWaitDialog>("checkNow"));
        QTRY_VERIFY(rig.button<PaymentWaitDialog>("checkNow")->isEnabled());
        // Two presses counted. The press on the disabled button and the direct call to the poller
        // added nothing.
        QCOMPARE(rig.desk.intents().at(0).checks, 2);
        QCOMPARE(rig.desk.mostChecksAtOnce(), 1);
        // Replaces the desk's status handler, so the next check brings a verdict and the dialog
        // can be closed. The desk's own counts are read before this point.
        rig.server.reply("GET", "/hubtel/status", Reply::json(R"({"status":"DECLINED"})"));
        QVERIFY(rig.click<PaymentWaitDialog>("checkNow"));
        QVERIFY(rig.clickWhenThere<PaymentWaitDialog>("closeWait"));
        wait(std::move(flow));
        QCOMPARE(rig.paid, 0);
    }

    // Cancelling asks, then looks once more: approved at that moment is paid.
    void cancel_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("pending"); // answers of "PENDING" before approval
        QTest::addColumn<int>("paid");
        // Check one is pending and the check made on cancelling is approved, so the payment
        // counts.
        QTest::newRow("approved at the last look") << true << 1 << 1;
        // The check made on cancelling is still pending, so the flow ends unpaid.
        QTest::newRow("still pending: cancelled") << true << 100 << 0;
        // The cashier declines to cancel, and the approval comes from a later "checkNow".
        QTest::newRow("kept waiting") << false << 1 << 1;
    }

    void cancel()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, pending);
        PayRig rig(1h);
        rig.desk.setScript({.pending = pending});
        QCoro::Task<> flow = rig.pay();
        QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
        QVERIFY(sendPrompt(rig, QStringLiteral("0241234567")));
        QTRY_VERIFY(rig.dialog<PaymentWaitDialog>());
        // Uses up the first answer, PENDING in every row, so that the next check is the one that
        // differs.
        QVERIFY(rig.click<PaymentWaitDialog>("checkNow"));
        QTRY_COMPARE(rig.desk.intents().at(0).checks, 1);
        // The desk's count alone does not show that the client has dealt with the answer. Waiting
        // for the poller to be idle makes the check after the confirmation a separate, second
        // request.
        QTRY_VERIFY(!rig.dialog<PaymentWaitDialog>()->poller().isChecking());

        QVERIFY(rig.click<PaymentWaitDialog>("cancelWait"));
        QTRY_VERIFY(openConfirm(rig.screen));
        QCOMPARE(textOf(openConfirm(rig.screen)->findChild<QLabel *>(QStringLiteral("confirmMessage"))),
                 QStringLiteral(
                     "The payment is checked once more first. If the customer pays after that, it is not "
                     "recorded here."));
        QVERIFY(answerConfirm(rig.screen, confirmed));
        if (!confirmed) {
            // Declining must not trigger the last look: after 50 ms the dialog is still there and
            // the count is still 1.
            spin(50);
            QVERIFY(rig.dialog<PaymentWaitDialog>());
            QCOMPARE(rig.desk.intents().at(0).checks, 1);
            QVERIFY(rig.click<PaymentWaitDialog>("checkNow"));
        }
        wait(std::move(flow));
        QFETCH(int, paid);
        QCOMPARE(rig.paid, paid);
        // Two in every row: the first "checkNow", then either the last look or the second
        // "checkNow".
        QCOMPARE(rig.desk.intents().at(0).checks, 2);
        QCOMPARE(rig.snackText(), paid ? QStringLiteral("Payment received") : QString());
    }

    // An address that is no web page is never opened: the flow ends saying so.
    void checkoutAddressRefused_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("url");
        QTest::newRow("relative") << "hubtel"
                                  << "/checkout/1";
        QTest::newRow("script") << "expresspay"
                                << "javascript:alert(1)";
        QTest::newRow("local file") << "hubtel"
                                    << "file:///etc/passwd";
        QTest::newRow("missing") << "expresspay"
                                 << "";
    }

    void checkoutAddressRefused()
    {
        QFETCH(QString, provider);
        QFETCH(QString, url);
        PayRig rig;
        rig.desk.setProvider(provider.toStdString());
        // Overrides the address the desk would otherwise build from the intent.
        rig.desk.setCheckoutUrl(url.toStdString());
        QCoro::Task<> flow = rig.pay(QStringLiteral("ama@example.com"));
        if (provider == QLatin1String("hubtel")) {
            QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
            QVERIFY(rig.click<HubtelMethodDialog>("payByCheckout"));
        }
        // No click is needed to end the flow, because the waiting dialog must never open for such
        // an address.
        wait(std::move(flow));
        QCOMPARE(rig.snackText(), QStringLiteral("The payment service sent no valid checkout address."));
        QVERIFY(rig.devices.launcher.opened.isEmpty());
        QVERIFY(!rig.dialog<PaymentWaitDialog>());
        QCOMPARE(rig.paid, 0);
    }

    void refusedStartIsShown()
    {
        PayRig rig;
        rig.desk.setProvider("expresspay");
        rig.server.reply("POST", "/expresspay/initiate", Reply::json(R"({"error":"Amount too small"})", 422));
        // Can be awaited directly: with ExpressPay and a usable address no dialog needs an answer
        // before the request is sent.
        wait(rig.pay(QStringLiteral("ama@example.com")));
        // The service's own error text is shown unchanged.
        QCOMPARE(rig.snackText(), QStringLiteral("Amount too small"));
        QVERIFY(!rig.dialog<PaymentWaitDialog>());
        QVERIFY(rig.devices.launcher.opened.isEmpty());
        QCOMPARE(rig.paid, 0);
    }

    // The screen closed while its request hangs: nothing shown, nothing more
    // sent, no call back, no crash.
    void screenClosedWhileTheRequestHangs_data()
    {
        // Three depths of the flow: before any dialog, after the method is chosen, and with the
        // waiting dialog open.
        QTest::addColumn<QString>("hung");
        QTest::newRow("provider") << "/payment-config/provider";
        QTest::newRow("checkout start") << "/hubtel/checkout";
        QTest::newRow("status") << "/hubtel/status";
    }

    void screenClosedWhileTheRequestHangs()
    {
        QFETCH(QString, hung);
        PayRig rig;
        const std::string path = hung.toStdString();
        const std::string method = path == "/hubtel/checkout" ? "POST" : "GET";
        // Has to be set before pay(), since the provider request goes out before any dialog
        // appears.
        rig.server.reply(method, path, Reply::hang());
        QCoro::Task<> flow = rig.pay();
        if (path != "/payment-config/provider") {
            QTRY_VERIFY(rig.dialog<HubtelMethodDialog>());
            QVERIFY(rig.click<HubtelMethodDialog>("payByCheckout"));
        }
        // Waits until the server really holds the request; closing the screen earlier would test a
        // different moment.
        QTRY_VERIFY(rig.server.countOf(method, path) >= 1);
        // Requests from this index on were made after the screen was closed.
        const size_t before = rig.server.requests().size();
        rig.closeTop();
        // Even a good answer now changes nothing. (The network layer may send
        // the released request again by itself.)
        rig.desk.install(rig.server);
        rig.server.releaseHung();
        wait(std::move(flow));
        spin(100);
        const std::vector<RecordedRequest> all = rig.server.requests();
        // A repeat of the hung request is tolerated, but any other path would mean that the flow
        // went on without its screen.
        for (size_t i = before; i < all.size(); ++i)
            QCOMPARE(all[i].path, path);
        QCOMPARE(rig.paid, 0);
        // For the status row the checkout page was opened before the screen closed. In the other
        // two rows the flow never got that far.
        QCOMPARE(rig.devices.launcher.opened.size(), path == "/hubtel/status" ? 1 : 0);
        // The gate is open again for the next payment.
        QVERIFY(!rig.scope.shared<PayGate>().busy());
    }
};

// The dialogs are widgets, so the main function has to create a QApplication, which QTEST_MAIN
// does when Qt Widgets is in use.
QTEST_MAIN(TestPaymentFlows)
#include "tst_payment_flows.moc"
