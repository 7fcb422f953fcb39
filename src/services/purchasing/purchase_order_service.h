#pragma once

// Requests for purchase orders, all sent straight (never through the
// outbox), so each needs the service to answer. Placing an order, a deposit
// and a delivery against an order carry the client UUID of their action
// key, reused on every retry of that action, so the service applies each
// once even when an answer was lost; the key is done once it was taken.
//
//     PurchaseOrderService orders(scope.api());
//     const QList<PurchaseOrder> open = co_await orders.openOrders();
//     OrderPlacement placing{terms, group, share};        // a local: never braced inside a co_await
//     const PurchaseOrder placed = co_await orders.place(std::move(placing), m_keys[supplierId]);

#include "services/purchasing/goods_receipt.h"
#include "services/purchasing/order_edit.h"
#include "services/purchasing/order_sheet.h"
#include "services/purchasing/purchase_order.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <QStringList>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::purchasing {

// A deposit's methods, sent as these words.
const QStringList &depositMethods();

// One supplier's order of a run, with its share of the transport. The share
// is no part of the key: the same order sent again is the same action, whatever
// share it is sent with now.
struct OrderPlacement
{
    OrderTerms terms;
    SupplierGroup group;
    double transportShare = 0;
};

// A deposit on an order, in the order's currency.
struct Deposit
{
    PurchaseOrder order;
    double amount = 0;
    QString method;
    QString businessCurrency;
};

// The lines of a receipt delivered against an open order.
struct OrderDelivery
{
    QString orderId;
    GoodsReceipt receipt;
};

class PurchaseOrderService
{
public:
    PurchaseOrderService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // GET "/purchases/orders"; an answer that is not a list gives none.
    QCoro::Task<QList<PurchaseOrder>> openOrders();
    // GET "/purchases/last-suppliers".
    QCoro::Task<QHash<QString, QString>> lastSuppliers();
    // GET "/purchases/suggestions?branchId=".
    QCoro::Task<QList<OrderSuggestion>> suggestions(QString branchId);

    // POST "/purchases/order"; the answer read as an order (its "purchaseNo",
    // and the "shippingCost" it took).
    QCoro::Task<PurchaseOrder> place(OrderPlacement placement, ActionKey key);
    // POST "/purchases/pay" with depositBody.
    QCoro::Task<> payDeposit(Deposit deposit, ActionKey key);
    // The amount is in the order's currency; a foreign order's deposit names
    // that currency and the order's rate, as the order itself was placed.
    static boost::json::object depositBody(const PurchaseOrder &order, double amount, const QString &method,
                                           const QString &businessCurrency);
    // POST "/purchases/<id>/receive-order" with {"lines"}.
    QCoro::Task<> receive(OrderDelivery delivery, ActionKey key);
    // PUT "/purchases/<id>/order" with orderEditBody.
    QCoro::Task<> edit(QString orderId, OrderEdit edit);
    // POST "/purchases/<id>/cancel-order" with {}.
    QCoro::Task<> cancel(QString orderId);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::purchasing
