/*
 * Reads the payment configuration through readUncached() and writes it back whole with a PUT to
 * the same path; an empty answer arrives as JSON null and still goes through json::asObject().
 */
#include "services/settings/payment_settings_service.h"

#include "services/settings/uncached_read.h"

#include "data/remote/api_client.h"

#include "core/json.h"

namespace tandivo {

QCoro::Task<PaymentSettings> PaymentSettingsService::load()
{
    const boost::json::value answer = co_await readUncached(*m_api, QStringLiteral("/payment-config"));
    co_return PaymentSettings::fromJson(json::asObject(answer, "the payment settings"));
}

QCoro::Task<> PaymentSettingsService::save(boost::json::object body)
{
    co_await m_api->put(QStringLiteral("/payment-config"), std::move(body));
}

} // namespace tandivo
