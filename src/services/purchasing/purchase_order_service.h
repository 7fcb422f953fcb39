#pragma once

// Requests for purchase orders, all sent straight (never through the
// outbox), so each needs the service to answer. Placing an order, a deposit
// and a delivery against an order carry the client UUID made when the user
// confirmed, reused on every retry of that action, so the service applies
// each once even when an answer was lost.
//
//     PurchaseOrderService orders(scope.api());
//     const QList<PurchaseOrder> open = co_await orders.openOrders();
//     const PurchaseOrder placed = co_await orders.place(body, m_uuid.of(body));

#include "services/purchasing/purchase_order.h"

#include <QCoro/QCoroTask>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QStringList>

namespace tandivo {
class ApiClient;
} // namespace tandivo

namespace tandivo::purchasing {

// A deposit's methods, sent as these words.
const QStringList &depositMethods();

class PurchaseOrderService
{
public:
    explicit PurchaseOrderService(ApiClient &api) : m_api(api) {}

    // GET "/purchases/orders"; an answer that is not a list gives none.
    QCoro::Task<QList<PurchaseOrder>> openOrders();
    // GET "/purchases/last-suppliers".
    QCoro::Task<QHash<QString, QString>> lastSuppliers();
    // GET "/purchases/suggestions?branchId=".
    QCoro::Task<QList<OrderSuggestion>> suggestions(QString branchId);

    // POST "/purchases/order"; the answer read as an order (its "purchaseNo",
    // and the "shippingCost" it took).
    QCoro::Task<PurchaseOrder> place(boost::json::object body, QString clientUuid);
    // POST "/purchases/pay" with depositBody.
    QCoro::Task<> payDeposit(boost::json::object body, QString clientUuid);
    // The amount is in the order's currency; a foreign order's deposit names
    // that currency and the order's rate, as the order itself was placed.
    static boost::json::object depositBody(const PurchaseOrder &order, double amount, const QString &method,
                                           const QString &businessCurrency);
    // POST "/purchases/<id>/receive-order" with {"lines"}.
    QCoro::Task<> receive(QString orderId, boost::json::array lines, QString clientUuid);
    // PUT "/purchases/<id>/order".
    QCoro::Task<> edit(QString orderId, boost::json::object body);
    // POST "/purchases/<id>/cancel-order" with {}.
    QCoro::Task<> cancel(QString orderId);

private:
    ApiClient &m_api;
};

} // namespace tandivo::purchasing
