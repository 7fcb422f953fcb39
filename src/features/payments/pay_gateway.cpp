#include "features/payments/pay_gateway.h"

#include "features/payments/link_senders.h"
#include "features/payments/pay_env.h"
#include "features/payments/pay_gate.h"
#include "features/payments/pay_timings.h"

#include "services/devices/devices.h"
#include "services/payments/payment_service.h"
#include "services/scope/app_scope.h"

namespace tandivo::payments {

namespace {

const QString kExpresspay = QStringLiteral("expresspay");
const QString kHubtel = QStringLiteral("hubtel");

QCoro::Task<QString> activeProvider(PaymentService service)
{
    try {
        QCoro::Task<std::optional<QString>> asked = service.provider();
        const std::optional<QString> named = co_await std::move(asked);
        if (named)
            co_return *named;
    } catch (...) {
        // Whatever kept the answer away, ExpressPay is the provider then.
    }
    co_return kExpresspay;
}

} // namespace

QCoro::Task<QString> PayGateway::active(QWidget *) const
{
    return activeProvider(PaymentService(m_scope.api()));
}

} // namespace tandivo::payments
