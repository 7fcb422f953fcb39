/*
 * Routes a payment or a payment link to the provider the service names. The public calls first ask
 * a shared gate for a pass and check the window, then start a flow that owns its arguments and the
 * pass. The flow asks for the provider, stops if the screen has gone meanwhile, and hands the
 * purpose to Hubtel or ExpressPay. With no pass or no window the caller gets a task that simply
 * completes.
 */
#include "features/payments/pay_gateway.h"

#include "features/payments/expresspay.h"
#include "features/payments/hubtel.h"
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
    // Reached by an error and by an answer that names no provider.
    co_return kExpresspay;
}

// Bundles what a provider flow needs from the scope, with the window as the screen that the flows
// test after a wait.
PayEnv envOf(AppScope &scope, QWidget *context)
{
    return PayEnv{context, PaymentService(scope.api()), &scope.devices().urlLauncher(),
                  scope.shared<LinkSenders>(), scope.shared<PayTimings>()};
}

// A finished task for calls that are turned away, so callers can await the result in either case.
QCoro::Task<> nothing()
{
    co_return;
}

// The pass is not read; as a parameter it lives in the coroutine's frame, so it is held until the
// whole provider flow has ended. The other arguments are taken by value for a like reason: the
// caller's copies may be gone after the first wait.
QCoro::Task<> payFlow(PayEnv env, [[maybe_unused]] PayGate::Pass pass, QString description,
                      std::optional<QString> email, std::optional<QString> name, std::function<void()> onPaid,
                      QString phone, double amount, std::optional<QString> customerId,
                      std::optional<QString> salesOrderId)
{
    QCoro::Task<QString> asked = activeProvider(env.service);
    const QString provider = co_await std::move(asked);
    if (!env.screen)
        co_return;
    // Order id before customer id: both are optional strings, so swapping them would still
    // compile.
    PaymentPurpose purpose{std::move(salesOrderId), std::move(customerId), amount, std::move(description)};
    // A name other than "hubtel", an unknown one included, goes to ExpressPay.
    if (provider == kHubtel) {
        QCoro::Task<> flow =
            Hubtel::pay(env, std::move(purpose), std::move(name), std::move(onPaid), std::move(phone));
        co_await std::move(flow);
    } else {
        // Only a missing name is replaced; an empty string is passed on as it is.
        const QString customer = name.value_or(QStringLiteral("Customer"));
        QCoro::Task<> flow = Expresspay::pay(env, std::move(purpose), std::move(email), customer,
                                             std::move(onPaid), std::move(phone));
        co_await std::move(flow);
    }
}

// Works like payFlow, but takes a shop name for the link and no paid callback. The customer's name
// is used only for ExpressPay.
QCoro::Task<> shareFlow(PayEnv env, [[maybe_unused]] PayGate::Pass pass, std::optional<QString> customerId,
                        QString description, std::optional<QString> email, std::optional<QString> name,
                        QString phone, double amount, std::optional<QString> salesOrderId, QString shopName)
{
    QCoro::Task<QString> asked = activeProvider(env.service);
    const QString provider = co_await std::move(asked);
    if (!env.screen)
        co_return;
    PaymentPurpose purpose{std::move(salesOrderId), std::move(customerId), amount, std::move(description)};
    if (provider == kHubtel) {
        QCoro::Task<> flow = Hubtel::shareLink(env, std::move(purpose), std::move(email), std::move(phone),
                                               std::move(shopName));
        co_await std::move(flow);
    } else {
        const QString customer = name.value_or(QStringLiteral("Customer"));
        QCoro::Task<> flow = Expresspay::shareLink(env, std::move(purpose), std::move(email), customer,
                                                   std::move(phone), std::move(shopName));
        co_await std::move(flow);
    }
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
    // pay() and shareLink() enter the same shared gate; an empty pass means the call is turned
    // away before the provider is asked for.
    PayGate::Pass pass = m_scope.shared<PayGate>().enter();
    if (!pass || !context)
        return nothing();
    return payFlow(envOf(m_scope, context), std::move(pass), std::move(description), std::move(email),
                   std::move(name), std::move(onPaid), std::move(phone), amount, std::move(customerId),
                   std::move(salesOrderId));
}

QCoro::Task<> PayGateway::shareLink(QWidget *context, std::optional<QString> customerId, QString description,
                                    std::optional<QString> email, std::optional<QString> name, QString phone,
                                    double amount, std::optional<QString> salesOrderId,
                                    QString shopName) const
{
    PayGate::Pass pass = m_scope.shared<PayGate>().enter();
    if (!pass || !context)
        return nothing();
    return shareFlow(envOf(m_scope, context), std::move(pass), std::move(customerId), std::move(description),
                     std::move(email), std::move(name), std::move(phone), amount, std::move(salesOrderId),
                     std::move(shopName));
}

} // namespace tandivo::payments
