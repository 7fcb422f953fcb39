#pragma once

// The steps both providers share: reading a started payment, opening its
// checkout page, waiting for the outcome, reporting it, offering a link.

#include "services/payments/pay_env.h"
#include "services/payments/pay_prompts.h"
#include "services/payments/payment_intent.h"

#include <QCoro/QCoroTask>

#include <QUrl>

#include <exception>
#include <functional>
#include <optional>

namespace tandivo::payments {

// A payment the service started, with its checkout page.
struct StartedCheckout
{
    QString intentId;
    QUrl checkout;
};

// Shows why a start request failed, over the calling screen while it is shown.
void reportFailure(const PayEnv &env, std::exception_ptr error);
void reportFailure(const PayEnv &env, const QString &text);

// Awaits the service's start of a payment. The started payment when its
// checkout address may be opened (and, when `needsId`, it has an id to ask
// about); none when the start failed (reported), the answer is unusable (said
// so) or the calling screen went.
QCoro::Task<std::optional<StartedCheckout>> startCheckout(PayEnv env, QCoro::Task<PaymentIntent> starting,
                                                          bool needsId);

// Opens the checkout page in the browser.
void openCheckout(const PayEnv &env, const QUrl &checkout);

// How a started payment is waited for: `check` asks the service every
// `interval`; the launcher and the failure text are the same for every provider.
WaitSetup waitSetup(const PayEnv &env, StatusPoller::Check check, std::chrono::milliseconds interval,
                    QString message, QString declinedText, std::optional<QUrl> checkout);

// The waiting dialog over the calling screen; when the payment is approved,
// reportPaid.
QCoro::Task<> awaitPayment(PayEnv env, WaitSetup setup, std::function<void()> onPaid);

// "Payment received" over the calling screen while it is shown, then `onPaid`.
void reportPaid(const PayEnv &env, const std::function<void()> &onPaid);

// What the customer is sent a link with.
struct LinkRecipient
{
    QString phone;
    // Offered as "Email" only when set.
    std::optional<QString> email;
};

// The payment-link dialog, and then the send dialog the cashier chose.
QCoro::Task<> offerLink(PayEnv env, QString note, StartedCheckout started, double amount, QString shopName,
                        LinkRecipient recipient);

} // namespace tandivo::payments
