/*
 * Sends the payment requests through the API client and reads their answers leniently. The public
 * methods await nothing themselves: each returns the task of a free coroutine that holds the
 * client by reference, so the client must outlive the requests under way. Exceptions from the
 * client or from parsing pass through the co_await to the caller.
 */
#include "services/payments/payment_service.h"

#include "data/remote/api_client.h"

#include "core/json_convert.h"

namespace tandivo {

namespace {

// Free coroutines, so that a request depends on the client alone.
QCoro::Task<std::optional<QString>> readProvider(ApiClient &api)
{
    QCoro::Task<std::optional<boost::json::value>> asked =
        api.get(QStringLiteral("/payment-config/provider"));
    const std::optional<boost::json::value> answer = co_await std::move(asked);
    const boost::json::object *o = answer ? answer->if_object() : nullptr;
    // An answer that is no object counts the same as one that names no provider.
    if (!o)
        co_return std::nullopt;
    co_return json::textFormOrNull(*o, "provider");
}

// Path and body are taken by value so that they live in the coroutine's frame; references to the
// caller's temporaries would dangle once the coroutine suspends.
QCoro::Task<PaymentIntent> start(ApiClient &api, QString path, boost::json::object body)
{
    QCoro::Task<std::optional<boost::json::value>> asked = api.post(std::move(path), std::move(body));
    const std::optional<boost::json::value> answer = co_await std::move(asked);
    co_return PaymentIntent::fromAnswer(answer);
}

QCoro::Task<QString> readStatus(ApiClient &api, QString path, QString intentId)
{
    const ApiQuery query{{QStringLiteral("intentId"), intentId}};
    QCoro::Task<QString> asked = api.getText(std::move(path), query);
    const QString text = co_await std::move(asked);
    // A blank answer never reaches json::parse: it gives "", which paymentStatusOf reads as
    // pending, so a poller goes on waiting.
    if (text.trimmed().isEmpty())
        co_return QString();
    const boost::json::value answer = json::parse(text);
    const boost::json::object *o = answer.if_object();
    co_return o ? json::textFormOrNull(*o, "status").value_or(QString()) : QString();
}

} // namespace

QCoro::Task<std::optional<QString>> PaymentService::provider() const
{
    return readProvider(*m_api);
}

QCoro::Task<PaymentIntent> PaymentService::startHubtelCheckout(HubtelCheckoutRequest request) const
{
    // The body is built before the coroutine begins, so nothing in it refers to the request
    // object, which ends with this call.
    return start(*m_api, QStringLiteral("/hubtel/checkout"), request.toJson());
}

QCoro::Task<PaymentIntent> PaymentService::startHubtelMomo(HubtelMomoRequest request) const
{
    return start(*m_api, QStringLiteral("/hubtel/momo"), request.toJson());
}

QCoro::Task<PaymentIntent> PaymentService::startExpresspay(ExpresspayRequest request) const
{
    return start(*m_api, QStringLiteral("/expresspay/initiate"), request.toJson());
}

QCoro::Task<QString> PaymentService::hubtelStatus(QString intentId) const
{
    return readStatus(*m_api, QStringLiteral("/hubtel/status"), std::move(intentId));
}

QCoro::Task<QString> PaymentService::expresspayStatus(QString intentId) const
{
    return readStatus(*m_api, QStringLiteral("/expresspay/status"), std::move(intentId));
}

} // namespace tandivo
