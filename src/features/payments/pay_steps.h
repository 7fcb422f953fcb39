#pragma once

// The steps both providers share: reading a started payment, opening its
// checkout page, waiting for the outcome, reporting it, offering a link.

#include "features/payments/pay_env.h"
#include "features/payments/payment_link_dialog.h"
#include "features/payments/payment_wait_dialog.h"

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

// The started payment when its checkout address may be opened (and, when
// `needsId`, it has an id to ask about); otherwise says so and gives none.
std::optional<StartedCheckout> startedCheckout(const PayEnv &env, const PaymentIntent &intent, bool needsId);

// Opens the checkout page in the browser.
void openCheckout(const PayEnv &env, const QUrl &checkout);

// The waiting dialog over the calling screen; true when the payment was approved.
QCoro::Task<bool> awaitPayment(PayEnv env, WaitSetup setup);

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
