#pragma once

// Payments through Hubtel: a mobile-money prompt on the customer's phone or a
// card checkout page, and payment links. Each flow ends quietly when the
// calling screen is closed.

#include "services/payments/pay_env.h"

#include "services/payments/payment_requests.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tandivo::payments {

struct StartedCheckout;

class Hubtel
{
public:
    // Asks how to pay (prompt or checkout page) and runs that flow.
    static QCoro::Task<> pay(PayEnv env, PaymentPurpose purpose, std::optional<QString> name,
                             std::function<void()> onPaid, QString phone);
    static QCoro::Task<> checkout(PayEnv env, PaymentPurpose purpose, std::function<void()> onPaid);
    static QCoro::Task<> momo(PayEnv env, PaymentPurpose purpose, std::optional<QString> name,
                              std::function<void()> onPaid, QString phone);
    static QCoro::Task<> shareLink(PayEnv env, PaymentPurpose purpose, std::optional<QString> email,
                                   QString phone, QString shopName);

private:
    // Starts a checkout-page payment; none when it failed (and was reported).
    static QCoro::Task<std::optional<StartedCheckout>> initiateCheckout(PayEnv env, PaymentPurpose purpose,
                                                                        bool needsId);
};

} // namespace tandivo::payments
