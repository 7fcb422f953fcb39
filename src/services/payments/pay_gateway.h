#pragma once

// The one entry point of online payments. Each call asks the service which
// provider is active and hands over to it: Hubtel (a mobile-money prompt or a
// checkout page) or ExpressPay (a checkout page).
//
//     // the till, for a tender paid online:
//     co_await payments::PayGateway(m_scope).pay(this, tr("POS Sale"), customer.email, customer.name,
//                                                [self] { if (self) self->tenderPaid(); }, phone, amount);
//
// `context` is the calling screen: the scope's PayPrompts (the payment
// dialogs) open over it, and the flow ends quietly when it is closed. Only one payment runs at a time
// (PayGate): a call while another runs completes at once and does nothing. The gateway may go as soon as a
// call is made.

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::payments {

class PayGateway
{
public:
    explicit PayGateway(AppScope &scope) : m_scope(scope) {}

    // The active provider: the "provider" the service names, or "expresspay"
    // when it names none or cannot be asked.
    QCoro::Task<QString> active(QWidget *context) const;

    // Takes `amount` now. `onPaid` is called once, before the task completes,
    // only when the provider approved the payment; a cancelled, refused or
    // failed payment completes without it. `description` is what the payment
    // is for; `email`, `name` and `phone` ("" when none) describe the customer.
    QCoro::Task<> pay(QWidget *context, QString description, std::optional<QString> email,
                      std::optional<QString> name, std::function<void()> onPaid, QString phone, double amount,
                      std::optional<QString> customerId = std::nullopt,
                      std::optional<QString> salesOrderId = std::nullopt) const;

    // Makes a payment link for the customer to pay later and offers it to
    // copy or send. The payment is not watched.
    QCoro::Task<> shareLink(QWidget *context, std::optional<QString> customerId, QString description,
                            std::optional<QString> email, std::optional<QString> name, QString phone,
                            double amount, std::optional<QString> salesOrderId, QString shopName) const;

private:
    AppScope &m_scope;
};

} // namespace tandivo::payments
