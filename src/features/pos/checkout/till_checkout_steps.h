#pragma once

// The checkout's steps on the till: its dialogs open over the till screen,
// and what it shows after the sale goes to the screen while it is open.

#include "features/pos/checkout/checkout.h"

#include <QPointer>

namespace tandivo::pos {

class PosScreen;

class TillCheckoutSteps : public CheckoutSteps
{
public:
    TillCheckoutSteps(AppScope &scope, PosScreen *till);

    bool present() const override;
    QCoro::Task<std::optional<PaymentResult>> askPayment(double total, double loyaltyValue) override;
    QCoro::Task<std::optional<QList<SerialResult>>> askSerials(QList<SerialRequest> requests) override;
    QCoro::Task<bool> payOnline(double total, std::optional<Customer> customer) override;
    QCoro::Task<> showReceipt(PaymentResult payment, RecordedSale sale) override;
    void tellError(QString text, std::chrono::milliseconds duration) override;
    void saleCleared() override;
    void refreshPendingCount() override;
    void refreshWaitingOrders() override;

private:
    AppScope &m_scope;
    QPointer<PosScreen> m_till;
    QPointer<QWidget> m_window; // outlives the till: a late message still shows
};

} // namespace tandivo::pos
