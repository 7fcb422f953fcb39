/*
 * Takes Hubtel payments by phone prompt or checkout page, and makes payment links. The paying
 * entry asks for the way and passes control to one of two flows, which differ in how they start
 * but meet in the same wait, polling the service by payment id until the dialog gives a result.
 * Links use the same checkout start as the page flow but stop after the offer, without polling.
 */
#include "services/payments/hubtel.h"

#include "services/payments/pay_prompts.h"
#include "services/payments/pay_steps.h"

#include "services/payments/payment_status.h"

#include <QCoreApplication>

namespace tandivo::payments {

namespace {

// Holds what both Hubtel waits share: the status call, the polling interval and the declined text.
// The check captures copies of the service and the id, so it stays valid whatever happens to the
// caller's env. Passing no checkout leaves the dialog without a page to reopen.
WaitSetup hubtelWait(const PayEnv &env, QString intentId, QString message, std::optional<QUrl> checkout)
{
    return waitSetup(
        env, [service = env.service, intentId] { return service.hubtelStatus(intentId); },
        env.timings.hubtelPoll, std::move(message),
        QCoreApplication::translate("Payments", "The payment was declined or cancelled."),
        std::move(checkout));
}

} // namespace

QCoro::Task<> Hubtel::pay(PayEnv env, PaymentPurpose purpose, std::optional<QString> name,
                          std::function<void()> onPaid, QString phone)
{
    // The prompt needs an existing screen, and it may have closed while the provider was being
    // looked up.
    if (!env.screen)
        co_return;
    QCoro::Task<std::optional<PayPrompts::HubtelWay>> asked =
        env.prompts->hubtelWay(env.screen, purpose.amount);
    const std::optional<PayPrompts::HubtelWay> chosen = co_await std::move(asked);
    if (!chosen || !env.screen)
        co_return;
    if (*chosen == PayPrompts::HubtelWay::prompt) {
        QCoro::Task<> flow =
            momo(env, std::move(purpose), std::move(name), std::move(onPaid), std::move(phone));
        co_await std::move(flow);
    } else if (*chosen == PayPrompts::HubtelWay::checkoutPage) {
        // The page flow takes neither name nor phone; only the purpose reaches the service.
        QCoro::Task<> flow = checkout(env, std::move(purpose), std::move(onPaid));
        co_await std::move(flow);
    }
}

// needsId decides whether an answer without a payment id counts as a failure: true for the page
// flow, which polls by it, false for links.
QCoro::Task<std::optional<StartedCheckout>> Hubtel::initiateCheckout(PayEnv env, PaymentPurpose purpose,
                                                                     bool needsId)
{
    // Started before env is moved on the next line, because the call goes through env.service.
    QCoro::Task<PaymentIntent> starting = env.service.startHubtelCheckout({std::move(purpose)});
    return startCheckout(std::move(env), std::move(starting), needsId);
}

QCoro::Task<> Hubtel::checkout(PayEnv env, PaymentPurpose purpose, std::function<void()> onPaid)
{
    QCoro::Task<std::optional<StartedCheckout>> starting = initiateCheckout(env, std::move(purpose), true);
    const std::optional<StartedCheckout> started = co_await std::move(starting);
    if (!started || !env.screen)
        co_return;
    openCheckout(env, started->checkout);
    WaitSetup setup =
        hubtelWait(env, started->intentId,
                   QCoreApplication::translate("Payments", "Complete the payment in the Hubtel tab."),
                   started->checkout);
    QCoro::Task<> waiting = awaitPayment(env, std::move(setup), std::move(onPaid));
    co_await std::move(waiting);
}

QCoro::Task<> Hubtel::momo(PayEnv env, PaymentPurpose purpose, std::optional<QString> name,
                           std::function<void()> onPaid, QString phone)
{
    if (!env.screen)
        co_return;
    // The dialog itself asks the service to prompt the phone, so a result here means the payment
    // already exists and must not be started again.
    QCoro::Task<std::optional<PaymentIntent>> prompted = env.prompts->momoPrompt(
        env.screen, env.service, std::move(purpose), std::move(phone), std::move(name));
    const std::optional<PaymentIntent> started = co_await std::move(prompted);
    if (!started || !env.screen)
        co_return;
    const PaymentIntent intent = *started;
    // A payment can come back already approved; it is reported at once and the waiting dialog is
    // skipped. Any other status, a declined one included, goes on to the wait, whose check asks
    // the service afresh.
    if (paymentStatusOf(intent.status) == PaymentStatus::approved) {
        reportPaid(env, onPaid);
        co_return;
    }
    // There is no page in this flow, so no checkout address is given.
    WaitSetup setup = hubtelWait(
        env, intent.intentId,
        QCoreApplication::translate("Payments", "Ask the customer to approve the prompt on their phone."),
        std::nullopt);
    QCoro::Task<> waiting = awaitPayment(env, std::move(setup), std::move(onPaid));
    co_await std::move(waiting);
}

QCoro::Task<> Hubtel::shareLink(PayEnv env, PaymentPurpose purpose, std::optional<QString> email,
                                QString phone, QString shopName)
{
    // Taken out first, since purpose is moved away in the next statement and the offer still needs
    // the amount.
    const double amount = purpose.amount;
    QCoro::Task<std::optional<StartedCheckout>> starting = initiateCheckout(env, std::move(purpose), false);
    const std::optional<StartedCheckout> started = co_await std::move(starting);
    if (!started || !env.screen)
        co_return;
    LinkRecipient recipient{std::move(phone), std::nullopt};
    // Unlike ExpressPay, a missing or unusable address is not asked for. The recipient then has no
    // e-mail, and the offer step leaves out sending by e-mail while the link can still be copied.
    if (email && email->contains(QLatin1Char('@')))
        recipient.email = *email;
    QCoro::Task<> offered = offerLink(
        env, QCoreApplication::translate("Payments", "Share this secure Hubtel link with the customer:"),
        *started, amount, std::move(shopName), std::move(recipient));
    co_await std::move(offered);
}

} // namespace tandivo::payments
