#pragma once

// The service's payment endpoints. The application never talks to a payment
// provider itself: it asks the service to start a payment, and then asks it
// how the payment stands.
//
//     PaymentService payments(scope.api());
//     const PaymentIntent intent = co_await payments.startHubtelCheckout({purpose});
//     QCoro::Task<QString> look = payments.hubtelStatus(intent.intentId);
//     if (paymentStatusOf(co_await std::move(look)) == PaymentStatus::approved) ...
//
// A small handle on the client: copy it freely. Its requests hold only the
// client, so a copy may go before its requests end. Failures reach the
// caller as the client throws them (ApiException, OfflineException,
// json::FormatError).

#include "services/payments/payment_intent.h"
#include "services/payments/payment_requests.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

class PaymentService
{
public:
    explicit PaymentService(ApiClient &api) : m_api(&api) {}

    // GET "/payment-config/provider": the active provider's name, none when
    // the answer names none. Read through the response cache.
    QCoro::Task<std::optional<QString>> provider() const;

    // POST "/hubtel/checkout".
    QCoro::Task<PaymentIntent> startHubtelCheckout(HubtelCheckoutRequest request) const;
    // POST "/hubtel/momo".
    QCoro::Task<PaymentIntent> startHubtelMomo(HubtelMomoRequest request) const;
    // POST "/expresspay/initiate".
    QCoro::Task<PaymentIntent> startExpresspay(ExpresspayRequest request) const;

    // GET "/hubtel/status" and "/expresspay/status" with the intent's id: the
    // answer's "status" as text ("" when it has none; see paymentStatusOf).
    // Never answered from the cache: a saved status is no news of the payment.
    QCoro::Task<QString> hubtelStatus(QString intentId) const;
    QCoro::Task<QString> expresspayStatus(QString intentId) const;

private:
    ApiClient *m_api;
};

} // namespace tandivo
