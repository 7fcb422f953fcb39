#include "features/pos/checkout/checkout.h"

#include "core/async.h"
#include "core/money.h"
#include "core/outcome.h"
#include "data/local/db_error.h"
#include "data/remote/api_exception.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/checkout/checkout_gate.h"
#include "features/pos/checkout/order_fulfilment.h"
#include "services/devices/cash_drawer.h"
#include "services/devices/hardware_profile_store.h"
#include "services/pricing/voucher_spend.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "services/sync/sync_engine.h"
#include "shared/ui/user_message.h"

#include <QCoreApplication>

#include <cmath>

namespace tandivo::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tandivo::pos::Checkout", text);
}

// Leaves the gate however the checkout ends, unless the gate went with its scope.
struct GateHold
{
    const QPointer<CheckoutGate> &gate;
    ~GateHold()
    {
        if (gate)
            gate->leave();
    }
};

// A refused write is worded as every form words it; any other failure
// (logged by failureFrom) only says what became of the sale.
QString notSavedText(std::exception_ptr error)
{
    const ui::Failure failure = ui::failureFrom(error);
    if (failure.notSaved)
        return failure.message + u' ' + tr("The cart is as it was.");
    return tr("The sale could not be saved on this till. Nothing was recorded and the cart is as it was.");
}

QCoro::Task<> openDrawerFor(devices::Devices &devices, int pin)
{
    QCoro::Task<bool> supported = devices::drawerSupported(devices);
    if (!co_await std::move(supported))
        co_return;
    QCoro::Task<bool> opened = devices::openCashDrawer(devices, pin);
    co_await std::move(opened); // a drawer that does not open leaves the sale as it is
}

// A failed upload is the sync loop's to retry; the pending count follows
// only while the till is there.
QCoro::Task<> uploadThenCount(SyncEngine &engine, std::shared_ptr<CheckoutSteps> steps)
{
    try {
        QCoro::Task<int> pushed = engine.pushPending();
        co_await std::move(pushed);
    } catch (...) {
    }
    if (steps->present())
        steps->refreshPendingCount();
}

} // namespace

Checkout::Checkout(AppScope &scope, CartProvider &cart, CheckoutGate &gate,
                   std::shared_ptr<CheckoutSteps> steps)
    : m_scope(scope), m_cart(cart), m_gate(&gate), m_steps(std::move(steps)), m_clock(scope.clock())
{}

QCoro::Task<CheckoutOutcome> Checkout::run(TillSnapshot till)
{
    if (!m_gate || !m_gate->enter())
        co_return CheckoutOutcome::busy;
    GateHold hold{m_gate};
    QCoro::Task<CheckoutOutcome> all = steps(std::move(till));
    co_return co_await std::move(all);
}

QCoro::Task<CheckoutOutcome> Checkout::steps(TillSnapshot till)
{
    m_cart.dropEmptyLines();
    if (m_cart.isEmpty())
        co_return CheckoutOutcome::empty;
    // A line beyond what it may hold (a held order from an older version) is
    // not sold: its serials could not all be asked for.
    for (const CartLineRef &line : m_cart.lines()) {
        if (const std::optional<QString> refusal = quantityRefusal(line->product, line->quantity)) {
            m_steps->tellError(line->displayName() + QStringLiteral(": ") + *refusal, voucherWarning);
            co_return CheckoutOutcome::abandoned;
        }
    }
    // The amount of the whole checkout, in cents as the customer pays it.
    const double total = roundCents(m_cart.total());
    const std::optional<Customer> customer = m_cart.customer();
    const BusinessSettings business = m_scope.settings().settings();
    const double loyaltyValue =
        business.loyaltyEnabled && customer ? customer->loyaltyPoints * business.loyaltyRedeemValue : 0;

    m_gate->setPaying(true);
    QCoro::Task<std::optional<PaymentResult>> asked = m_steps->askPayment(total, loyaltyValue);
    const std::optional<PaymentResult> payment = co_await std::move(asked);
    if (scopeGone())
        co_return CheckoutOutcome::abandoned;
    m_gate->setPaying(false);
    if (!payment)
        co_return CheckoutOutcome::abandoned;

    // Serials, in cart order; the n-th answer belongs to the n-th tracked line.
    const QList<CartLineRef> lines = m_cart.lines();
    QList<std::optional<SerialResult>> serials(lines.size());
    QList<SerialRequest> requests;
    QList<qsizetype> tracked;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i]->product.trackSerial)
            continue;
        tracked << i;
        requests.push_back({lines[i]->displayName(), int(std::lround(lines[i]->quantity)),
                            lines[i]->product.warrantyMonths});
    }
    if (!requests.isEmpty()) {
        if (!m_steps->present())
            co_return CheckoutOutcome::abandoned;
        QCoro::Task<std::optional<QList<SerialResult>>> typed = m_steps->askSerials(requests);
        const std::optional<QList<SerialResult>> answers = co_await std::move(typed);
        if (scopeGone() || !answers || answers->size() != tracked.size())
            co_return CheckoutOutcome::abandoned;
        for (qsizetype k = 0; k < tracked.size(); ++k)
            serials[tracked[k]] = answers->at(k);
    }

    if (payment->isOnline()) {
        if (!m_steps->present())
            co_return CheckoutOutcome::abandoned;
        QCoro::Task<bool> paying = m_steps->payOnline(total, customer);
        // Approved money is recorded even when the till has gone meanwhile.
        const bool approved = co_await std::move(paying);
        if (scopeGone() || !approved)
            co_return CheckoutOutcome::abandoned;
    }

    // The sale is the outbox row: nothing below happens without it.
    SaleToRecord sale;
    sale.lines = lines;
    sale.serials = serials;
    sale.payment = *payment;
    const Session &session = m_scope.session();
    sale.context = {.branchId = session.branchId(),
                    .customerId = customer ? std::optional<QString>(customer->id) : std::nullopt,
                    .restaurant = till.restaurant,
                    .serviceType = till.serviceType,
                    .tableId = till.tableId,
                    .shiftId = till.shiftId};
    sale.facts = {.settings = business,
                  .now = m_clock.now(),
                  .customerName = customer ? std::optional<QString>(customer->name) : std::nullopt,
                  .servedBy = session.userName().value_or(QString()),
                  .subtotal = m_cart.subtotal(),
                  .taxTotal = m_cart.taxTotal(),
                  .total = total};
    QCoro::Task<RecordedSale> write = recordSale(m_scope.syncEngine(), std::move(sale));
    Outcome<RecordedSale> written = co_await outcomeOf(std::move(write));
    const std::exception_ptr failure = written.error;
    const std::optional<RecordedSale> recorded = std::move(written.value);
    if (scopeGone())
        co_return recorded ? CheckoutOutcome::recorded : CheckoutOutcome::abandoned;
    if (!recorded) {
        m_steps->tellError(notSavedText(failure), Checkout::voucherWarning);
        co_return CheckoutOutcome::notSaved;
    }
    m_uuid = recorded->clientUuid;
    // From now on the loaded order is paid: no till offers it again, not
    // even after a restart (it is stored before anything else happens).
    if (till.openOrderId) {
        QCoro::Task<> noted = m_scope.shared<OrderFulfilment>().note(*till.openOrderId);
        co_await std::move(noted);
        if (scopeGone())
            co_return CheckoutOutcome::recorded;
    }

    QCoro::Task<> spend = spendVouchers(payment->vouchers);
    co_await std::move(spend);
    if (scopeGone())
        co_return CheckoutOutcome::recorded;
    startUpload();
    startDrawer(*payment);

    if (m_steps->present()) {
        QCoro::Task<> shown = m_steps->showReceipt(*payment, *recorded);
        co_await std::move(shown);
        if (scopeGone())
            co_return CheckoutOutcome::recorded;
    }

    // A recorded sale always empties the shared cart, till or no till.
    m_cart.clear();
    if (m_steps->present())
        m_steps->saleCleared();
    if (till.openOrderId) {
        // Sent even when the till has gone: a paid order left waiting would be billed again.
        QCoro::Task<> fulfil = m_scope.shared<OrderFulfilment>().send(m_scope.api());
        co_await std::move(fulfil);
        if (scopeGone())
            co_return CheckoutOutcome::recorded;
        if (m_steps->present())
            m_steps->refreshWaitingOrders();
    }
    if (m_steps->present())
        m_steps->refreshPendingCount();
    co_return CheckoutOutcome::recorded;
}

QCoro::Task<> Checkout::spendVouchers(QList<AppliedVoucher> vouchers)
{
    for (const AppliedVoucher &v : vouchers) {
        QString reason;
        try {
            QCoro::Task<> redeem = VoucherSpend(m_scope.api()).redeem(v.code, v.amount);
            co_await std::move(redeem);
            if (scopeGone())
                co_return;
            continue;
        } catch (const ApiException &e) {
            reason = e.friendlyMessage();
        } catch (...) {
            reason = tr("no connection");
        }
        if (scopeGone())
            co_return;
        m_steps->tellError(
            tr("The sale went through, but voucher %1 could not be spent (%2). It is still worth "
               "what it was.")
                .arg(v.code, reason),
            voucherWarning);
    }
}

void Checkout::startUpload()
{
    startDetached(uploadThenCount(m_scope.syncEngine(), m_steps));
}

void Checkout::startDrawer(const PaymentResult &payment)
{
    const std::optional<devices::HardwareProfile> &profile = m_scope.hardware().profile();
    const std::optional<QString> fires =
        profile ? std::optional<QString>(profile->drawerFires) : std::nullopt;
    if (!drawerShouldFireFor(fires, payment))
        return;
    const int pin = profile ? profile->drawerPin : devices::HardwareProfile::defaults().drawerPin;
    startDetached(openDrawerFor(m_scope.devices(), pin));
}

QCoro::Task<CheckoutOutcome> runCheckout(std::shared_ptr<Checkout> checkout, TillSnapshot till)
{
    QCoro::Task<CheckoutOutcome> run = checkout->run(std::move(till));
    co_return co_await std::move(run);
}

} // namespace tandivo::pos
