/*
 * Runs an ExpressPay payment from e-mail address to outcome. Both public flows get an address
 * first, start the payment through the shared checkout step, and then part: one opens the page and
 * polls for the result, the other hands the link to the cashier. No state is kept between calls;
 * what a flow needs travels in its by-value parameters, and the screen is checked again after each
 * wait.
 */
#include "services/payments/expresspay.h"

#include "services/payments/pay_prompts.h"
#include "services/payments/pay_steps.h"

#include <QCoreApplication>

namespace tandivo::payments {

QCoro::Task<std::optional<QString>> Expresspay::ensureEmail(PayEnv env, std::optional<QString> email)
{
    // Only the "@" is looked for. "ama@shop" is used without a question, while "ama" goes to the
    // dialog as the starting text and a missing address starts it empty.
    if (email && email->contains(QLatin1Char('@')))
        co_return email;
    if (!env.screen)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> asking =
        env.prompts->customerEmail(env.screen, email.value_or(QString()));
    std::optional<QString> typed = co_await std::move(asking);
    if (!env.screen)
        co_return std::nullopt;
    co_return typed;
}

QCoro::Task<std::optional<StartedCheckout>> Expresspay::initiate(PayEnv env, PaymentPurpose purpose,
                                                                 QString email, QString name, QString phone,
                                                                 bool needsId)
{
    ExpresspayRequest request;
    request.purpose = std::move(purpose);
    request.email = std::move(email);
    // An empty name is replaced here too, so a caller that passes "" instead of no name still
    // sends "Customer".
    request.firstname = name.isEmpty() ? QStringLiteral("Customer") : std::move(name);
    request.lastname = QStringLiteral(".");
    request.phonenumber = std::move(phone);
    // The request is started in its own statement because the next line moves env away; in one
    // expression the service could be read from an env already moved from.
    QCoro::Task<PaymentIntent> starting = env.service.startExpresspay(std::move(request));
    return startCheckout(std::move(env), std::move(starting), needsId);
}

QCoro::Task<> Expresspay::pay(PayEnv env, PaymentPurpose purpose, std::optional<QString> email, QString name,
                              std::function<void()> onPaid, QString phone)
{
    QCoro::Task<std::optional<QString>> asking = ensureEmail(env, std::move(email));
    const std::optional<QString> address = co_await std::move(asking);
    // A cancelled question or a closed screen ends the flow before any payment has been started.
    if (!address || !env.screen)
        co_return;
    // The last argument demands a payment id, since the status check below asks by that id.
    QCoro::Task<std::optional<StartedCheckout>> starting =
        initiate(env, std::move(purpose), *address, std::move(name), std::move(phone), true);
    const std::optional<StartedCheckout> started = co_await std::move(starting);
    if (!started || !env.screen)
        co_return;
    // A page that fails to open is reported but does not end the flow: the waiting dialog gets the
    // same address and can open it again.
    openCheckout(env, started->checkout);

    WaitSetup setup = waitSetup(
        env, [service = env.service, id = started->intentId] { return service.expresspayStatus(id); },
        env.timings.expresspayPoll,
        QCoreApplication::translate(
            "Payments", "Complete the payment in the ExpressPay tab. This will update automatically."),
        QCoreApplication::translate("Payments", "Payment was declined."), started->checkout);
    QCoro::Task<> waiting = awaitPayment(env, std::move(setup), std::move(onPaid));
    co_await std::move(waiting);
}

QCoro::Task<> Expresspay::shareLink(PayEnv env, PaymentPurpose purpose, std::optional<QString> email,
                                    QString name, QString phone, QString shopName)
{
    QCoro::Task<std::optional<QString>> asking = ensureEmail(env, std::move(email));
    const std::optional<QString> address = co_await std::move(asking);
    if (!address || !env.screen)
        co_return;
    // Read before purpose is moved into the request; the share text needs it afterwards.
    const double amount = purpose.amount;
    // The phone is copied here because the recipient below still needs it. No id is demanded, as
    // nothing polls a shared link.
    QCoro::Task<std::optional<StartedCheckout>> starting =
        initiate(env, std::move(purpose), *address, std::move(name), phone, false);
    const std::optional<StartedCheckout> started = co_await std::move(starting);
    if (!started || !env.screen)
        co_return;
    QCoro::Task<> offered = offerLink(
        env, QCoreApplication::translate("Payments", "Share this secure ExpressPay link with the customer:"),
        *started, amount, std::move(shopName), LinkRecipient{std::move(phone), *address});
    co_await std::move(offered);
}

} // namespace tandivo::payments
