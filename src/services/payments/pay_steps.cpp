/*
 * Provides the steps that the provider flows are built from: start a checkout, open its page, wait
 * for the outcome, report it, or offer a link. A flow starts first and goes on only with a result
 * that has passed the checks here; failures are shown to the cashier at the point where they occur
 * and come back as an empty result, so callers just stop. Messages go through the environment's
 * prompts and are dropped once the screen is gone.
 */
#include "services/payments/pay_steps.h"

#include "services/payments/checkout_address.h"
#include "services/payments/pay_prompts.h"
#include "services/payments/share_texts.h"

#include "platform/url_launcher.h"

#include <QCoreApplication>

namespace tandivo::payments {

void reportFailure(const PayEnv &env, std::exception_ptr error)
{
    if (env.screen)
        env.prompts->showFailure(env.screen, error);
}

void reportFailure(const PayEnv &env, const QString &text)
{
    if (env.screen)
        env.prompts->showFailure(env.screen, text);
}

namespace {

std::optional<StartedCheckout> startedCheckout(const PayEnv &env, const PaymentIntent &intent, bool needsId)
{
    const std::optional<QUrl> checkout = checkoutAddress(intent.checkoutUrl);
    if (!checkout) {
        reportFailure(env, QCoreApplication::translate(
                               "Payments", "The payment service sent no valid checkout address."));
        return std::nullopt;
    }
    if (needsId && intent.intentId.isEmpty()) {
        reportFailure(
            env, QCoreApplication::translate("Payments", "The payment service sent no payment reference."));
        return std::nullopt;
    }
    return StartedCheckout{intent.intentId, *checkout};
}

} // namespace

QCoro::Task<std::optional<StartedCheckout>> startCheckout(PayEnv env, QCoro::Task<PaymentIntent> starting,
                                                          bool needsId)
{
    // Declared outside the try block so that the answer is still there after it.
    std::optional<PaymentIntent> intent;
    try {
        intent = co_await std::move(starting);
    } catch (...) {
        // No screen check is needed first: reportFailure makes its own and stays silent when the
        // screen has closed.
        reportFailure(env, std::current_exception());
        co_return std::nullopt;
    }
    // Checked before the answer is examined; a closed screen gives the same empty result as a
    // failure, so callers need not tell them apart.
    if (!env.screen)
        co_return std::nullopt;
    co_return startedCheckout(env, *intent, needsId);
}

void openCheckout(const PayEnv &env, const QUrl &checkout)
{
    // A missing launcher counts as a failed opening. Nothing is returned, so the caller's flow
    // goes on either way.
    if (!env.launcher || !env.launcher->open(checkout, platform::UrlLauncher::Mode::External))
        reportFailure(env, QCoreApplication::translate("Payments", "Could not open the checkout page."));
}

// Fills in what is the same for each provider, the failure text and the launcher; the launcher is
// what lets the dialog reopen the page.
WaitSetup waitSetup(const PayEnv &env, StatusPoller::Check check, std::chrono::milliseconds interval,
                    QString message, QString declinedText, std::optional<QUrl> checkout)
{
    WaitSetup setup;
    setup.check = std::move(check);
    setup.interval = interval;
    setup.message = std::move(message);
    setup.declinedText = std::move(declinedText);
    setup.failedText = QCoreApplication::translate("Payments", "There was a problem with the payment.");
    setup.checkout = std::move(checkout);
    setup.launcher = env.launcher;
    return setup;
}

QCoro::Task<> awaitPayment(PayEnv env, WaitSetup setup, std::function<void()> onPaid)
{
    if (!env.screen)
        co_return;
    QCoro::Task<bool> waiting = env.prompts->awaitPayment(env.screen, std::move(setup));
    const bool paid = co_await std::move(waiting);
    // An unpaid result ends here without a message from this step.
    if (paid)
        reportPaid(env, onPaid);
}

void reportPaid(const PayEnv &env, const std::function<void()> &onPaid)
{
    // Only the note depends on the screen. onPaid runs even when the screen closed after approval,
    // so a callback that touches the screen must check for itself that it still exists.
    if (env.screen)
        env.prompts->showNote(env.screen, QCoreApplication::translate("Payments", "Payment received"));
    if (onPaid)
        onPaid();
}

QCoro::Task<> offerLink(PayEnv env, QString note, StartedCheckout started, double amount, QString shopName,
                        LinkRecipient recipient)
{
    if (!env.screen)
        co_return;
    const QString message = shareMessage(shopName, amount, started.checkout);
    // Both flags are settled before the dialog opens and tested again on its answer, so an empty
    // sender is never called, nor is an absent e-mail address read.
    const bool byWhatsapp = bool(env.senders.whatsapp);
    const bool byEmail = recipient.email && bool(env.senders.email);
    QCoro::Task<std::optional<PayPrompts::LinkWay>> offered =
        env.prompts->offerLink(env.screen, {note, message, started.checkout, byWhatsapp, byEmail});
    const std::optional<PayPrompts::LinkWay> choice = co_await std::move(offered);
    // No choice means the link was only copied or the dialog was closed, so there is nothing to
    // send.
    if (!choice || !env.screen)
        co_return;
    if (*choice == PayPrompts::LinkWay::whatsapp && byWhatsapp) {
        QCoro::Task<> send = env.senders.whatsapp(env.screen, message, recipient.phone);
        co_await std::move(send);
    } else if (*choice == PayPrompts::LinkWay::email && byEmail) {
        // The e-mail carries two bodies: the HTML one, and as plain text the same message that
        // WhatsApp would get.
        QCoro::Task<> send =
            env.senders.email(env.screen, *recipient.email, shareHtml(amount, started.checkout),
                              shareSubject(shopName), message);
        co_await std::move(send);
    }
}

} // namespace tandivo::payments
