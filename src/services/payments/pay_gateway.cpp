/*
 * Routes a pay or share call to the active provider's flow. The public methods pack their
 * arguments into a callable that can run either provider; the shared start step then takes the
 * gate, builds the environment from the scope, looks up the provider and runs the callable. The
 * scope is used only before the call returns, and everything later works on copies, which is why
 * the gateway object need not outlive the call.
 */
#include "services/payments/pay_gateway.h"

#include "services/payments/expresspay.h"
#include "services/payments/hubtel.h"
#include "services/payments/link_senders.h"
#include "services/payments/pay_env.h"
#include "services/payments/pay_gate.h"
#include "services/payments/pay_prompts.h"
#include "services/payments/pay_timings.h"

#include "services/devices/devices.h"
#include "services/payments/payment_service.h"
#include "services/scope/app_scope.h"

namespace tandivo::payments {

namespace {

const QString kExpresspay = QStringLiteral("expresspay");
const QString kHubtel = QStringLiteral("hubtel");

QCoro::Task<QString> activeProvider(PaymentService service)
{
    // A failed lookup must not stop a payment, so an exception and an answer without a name both
    // end at the fallback below.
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

PayEnv envOf(AppScope &scope, QWidget *context)
{
    // The screen is held as a QPointer, which turns null when the widget is destroyed. Senders and
    // timings are copied, whereas the launcher and the prompts are plain pointers into the scope
    // and must outlive the flow.
    return PayEnv{context,
                  PaymentService(scope.api()),
                  &scope.devices().urlLauncher(),
                  &scope.shared<PayPrompts>(),
                  scope.shared<LinkSenders>(),
                  scope.shared<PayTimings>()};
}

// An already finished task, so a refused call can be awaited like a real one.
QCoro::Task<> nothing()
{
    co_return;
}

// Hands over to the provider's flow; true picks Hubtel, else ExpressPay.
using ProviderFlow = std::function<QCoro::Task<>(PayEnv env, bool hubtel)>;

// The pass is never read; it is a parameter so that it lives in the coroutine's frame. The gate
// therefore stays shut through the lookup and the whole provider flow, and opens when the frame
// goes, also after an exception.
QCoro::Task<> providerFlow(PayEnv env, [[maybe_unused]] PayGate::Pass pass, ProviderFlow flow)
{
    QCoro::Task<QString> asked = activeProvider(env.service);
    const QString provider = co_await std::move(asked);
    if (!env.screen)
        co_return;
    // The comparison is exact: "hubtel" picks Hubtel, and any other name runs ExpressPay.
    QCoro::Task<> running = flow(env, provider == kHubtel);
    co_await std::move(running);
}

// Starts `flow` only when no other payment runs and the calling screen is there.
QCoro::Task<> startFlow(AppScope &scope, QWidget *context, ProviderFlow flow)
{
    // With no context but a free gate, the pass is taken and dropped again on return, so the gate
    // does not stay shut.
    PayGate::Pass pass = scope.shared<PayGate>().enter();
    if (!pass || !context)
        return nothing();
    // Moving the pass empties the local one, whose destructor then leaves the gate alone.
    return providerFlow(envOf(scope, context), std::move(pass), std::move(flow));
}

} // namespace

QCoro::Task<QString> PayGateway::active(QWidget *) const
{
    return activeProvider(PaymentService(m_scope.api()));
}

QCoro::Task<> PayGateway::pay(QWidget *context, QString description, std::optional<QString> email,
                              std::optional<QString> name, std::function<void()> onPaid, QString phone,
                              double amount, std::optional<QString> customerId,
                              std::optional<QString> salesOrderId) const
{
    // The order and customer ids have the same type, so swapping them would compile unnoticed; the
    // order id comes first, unlike in the parameter list.
    PaymentPurpose purpose{std::move(salesOrderId), std::move(customerId), amount, std::move(description)};
    // The callable is no coroutine itself. It copies its captures into the provider's by-value
    // parameters, so the running flow does not depend on the callable staying alive.
    ProviderFlow flow = [purpose = std::move(purpose), email = std::move(email), name = std::move(name),
                         onPaid = std::move(onPaid), phone = std::move(phone)](PayEnv env, bool hubtel) {
        if (hubtel)
            return Hubtel::pay(std::move(env), purpose, name, onPaid, phone);
        return Expresspay::pay(std::move(env), purpose, email, name.value_or(QStringLiteral("Customer")),
                               onPaid, phone);
    };
    return startFlow(m_scope, context, std::move(flow));
}

QCoro::Task<> PayGateway::shareLink(QWidget *context, std::optional<QString> customerId, QString description,
                                    std::optional<QString> email, std::optional<QString> name, QString phone,
                                    double amount, std::optional<QString> salesOrderId,
                                    QString shopName) const
{
    PaymentPurpose purpose{std::move(salesOrderId), std::move(customerId), amount, std::move(description)};
    ProviderFlow flow = [purpose = std::move(purpose), email = std::move(email), name = std::move(name),
                         phone = std::move(phone), shopName = std::move(shopName)](PayEnv env, bool hubtel) {
        if (hubtel)
            return Hubtel::shareLink(std::move(env), purpose, email, phone, shopName);
        return Expresspay::shareLink(std::move(env), purpose, email,
                                     name.value_or(QStringLiteral("Customer")), phone, shopName);
    };
    // Links pass the same gate as payments, so a link cannot be made while a payment is awaited.
    return startFlow(m_scope, context, std::move(flow));
}

} // namespace tandivo::payments
