#pragma once

// The requests of the payments tab. The configuration is read past the
// response cache (uncached_read.h): it sets up secrets, and a copy saved
// earlier must not be shown, and saved back, as if it were current.
//
//     PaymentSettingsService payments(scope.api());
//     const PaymentSettings held = co_await payments.load();
//     co_await payments.save(entries.body());

#include "services/settings/payment_settings.h"

#include <QCoro/QCoroTask>

namespace tandivo {

class ApiClient;

class PaymentSettingsService
{
public:
    explicit PaymentSettingsService(ApiClient &api) : m_api(&api) {}

    // GET "/payment-config"; the answer must be an object.
    QCoro::Task<PaymentSettings> load();
    // PUT "/payment-config"; the answer is not read.
    QCoro::Task<> save(boost::json::object body);

private:
    ApiClient *m_api;
};

} // namespace tandivo
