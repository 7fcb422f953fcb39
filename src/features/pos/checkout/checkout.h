#pragma once

// The till's one road from a filled cart to a recorded sale:
//
//   sweep the cart -> payment -> serials (tracked products) -> online payment
//   -> sale document into the outbox -> vouchers spent one by one -> upload
//   started -> drawer by its rule -> receipt shown -> cart cleared -> a billed
//   waiting order marked fulfilled
//
// Until the outbox row is written the checkout can stop without a trace (the
// cart stays as it was). The row is the sale: when it cannot be written the
// checkout stops and says why. From then on the sale is finished even when
// the till screen has gone: vouchers are spent, the upload starts and the
// shared cart is cleared; only the screen's own steps (the receipt dialog,
// its redraws) are skipped. An approved online payment is recorded the same
// way. The gate keeps a second checkout from starting while one runs.
//
//     auto checkout = std::make_shared<Checkout>(scope, cart, gate, std::make_shared<TillSteps>(...));
//     startDetached(runCheckout(checkout, till));

#include "core/clock.h"
#include "data/models/customer.h"
#include "features/pos/checkout/sale_recording.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace tandivo {
class AppScope;
}

namespace tandivo::pos {

class CartProvider;
class CheckoutGate;

// What the checkout asks of the till and shows on it. The till's dialogs in
// the application, scripted answers in tests.
class CheckoutSteps
{
public:
    virtual ~CheckoutSteps() = default;
    // The till screen is still open.
    virtual bool present() const = 0;
    virtual QCoro::Task<std::optional<PaymentResult>> askPayment(double total, double loyaltyValue) = 0;
    virtual QCoro::Task<std::optional<QList<SerialResult>>> askSerials(QList<SerialRequest> requests) = 0;
    // True when the gateway approved the payment.
    virtual QCoro::Task<bool> payOnline(double total, std::optional<Customer> customer) = 0;
    // Waits until the cashier closes the receipt.
    virtual QCoro::Task<> showReceipt(PaymentResult payment, RecordedSale sale) = 0;
    // A red snack bar in the till's window (while the window is there).
    virtual void tellError(QString text, std::chrono::milliseconds duration) = 0;
    // The sale is recorded and the cart cleared: the till drops its selection
    // and table.
    virtual void saleCleared() = 0;
    virtual void refreshPendingCount() = 0;
    virtual void refreshWaitingOrders() = 0;
};

// The till's state the sale document and the end of the sale need.
struct TillSnapshot
{
    bool restaurant = false;
    QString serviceType;
    std::optional<QString> tableId;
    std::optional<QString> shiftId;
    std::optional<QString> openOrderId; // a waiting order loaded into the cart
};

enum class CheckoutOutcome {
    busy,      // another checkout runs: nothing done
    empty,     // no lines once swept
    abandoned, // cancelled, or the till went before the sale: nothing recorded
    notSaved,  // the outbox write failed: nothing recorded, the cashier told
    recorded,
};

class Checkout
{
public:
    static constexpr std::chrono::milliseconds voucherWarning{8000};

    // The time of the sale comes from the scope's clock.
    Checkout(AppScope &scope, CartProvider &cart, CheckoutGate &gate, std::shared_ptr<CheckoutSteps> steps);

    QCoro::Task<CheckoutOutcome> run(TillSnapshot till);

    // The client UUID of the recorded sale, once recorded.
    const std::optional<QString> &recordedUuid() const { return m_uuid; }

private:
    QCoro::Task<CheckoutOutcome> steps(TillSnapshot till);
    QCoro::Task<> spendVouchers(QList<AppliedVoucher> vouchers);
    void startUpload();
    void startDrawer(const PaymentResult &payment);
    // The gate is the scope's: once it went, so did the cart and the rest of
    // the scope, and the checkout ends where it stands.
    bool scopeGone() const { return m_gate.isNull(); }

    AppScope &m_scope;
    CartProvider &m_cart;
    QPointer<CheckoutGate> m_gate;
    std::shared_ptr<CheckoutSteps> m_steps;
    const Clock &m_clock;
    std::optional<QString> m_uuid;
};

// Runs the checkout to its end, keeping it alive meanwhile.
QCoro::Task<CheckoutOutcome> runCheckout(std::shared_ptr<Checkout> checkout, TillSnapshot till);

} // namespace tandivo::pos
