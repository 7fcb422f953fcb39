#pragma once

// Payments through ExpressPay: a checkout page only, and payment links. The
// provider needs the customer's e-mail address and it is asked for when the
// caller has none. Each flow ends quietly when the calling screen is closed.

#include "services/payments/pay_env.h"

#include "services/payments/payment_requests.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tandivo::payments {

struct StartedCheckout;

class Expresspay
{
public:
    // `name`: the customer's, or "Customer".
    static QCoro::Task<> pay(PayEnv env, PaymentPurpose purpose, std::optional<QString> email, QString name,
                             std::function<void()> onPaid, QString phone);
    static QCoro::Task<> shareLink(PayEnv env, PaymentPurpose purpose, std::optional<QString> email,
                                   QString name, QString phone, QString shopName);

private:
    // An address with "@": the given one, else one the cashier types; none
    // when the cashier cancels.
    static QCoro::Task<std::optional<QString>> ensureEmail(PayEnv env, std::optional<QString> email);
    // Starts the payment; none when it failed (and was reported).
    static QCoro::Task<std::optional<StartedCheckout>>
    initiate(PayEnv env, PaymentPurpose purpose, QString email, QString name, QString phone, bool needsId);
};

} // namespace tandivo::payments
