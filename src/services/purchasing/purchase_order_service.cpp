/*
 * Carries the purchase order calls between the screens and the service. The reading calls turn a
 * missing answer, where they can get one, into an empty result. Placing, paying a deposit and
 * receiving go through sendAction with an ActionKey: the body is built, an id drawn from its
 * content is added as "clientUuid", the request is sent, and the key is marked done last. Editing
 * and cancelling go straight to the API client and carry no such id.
 */
#include "services/purchasing/purchase_order_service.h"

#include "data/remote/streamed_list.h"

#include "core/json.h"
#include "core/off_thread.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "services/sync/send_action.h"

namespace tandivo::purchasing {

namespace bj = boost::json;

// These are the words of the payment method table that are offered for a deposit, in an order of
// their own. The list is written out by hand, so a change to the table's words has to be repeated
// here.
const QStringList &depositMethods()
{
    static const QStringList methods{QStringLiteral("Cash"), QStringLiteral("Bank"), QStringLiteral("Mobile Money"),
                                     QStringLiteral("Card")};
    return methods;
}

QCoro::Task<QList<PurchaseOrder>> PurchaseOrderService::openOrders()
{
    // Hundreds open in a shop: streamed, each order read off the interface thread.
    QCoro::Task<QList<PurchaseOrder>> reading =
        readStreamedList<PurchaseOrder>(m_api, QStringLiteral("/purchases/orders"), {}, "purchase order");
    QList<PurchaseOrder> orders = co_await std::move(reading);
    co_return orders;
}

QCoro::Task<QHash<QString, QString>> PurchaseOrderService::lastSuppliers()
{
    QCoro::Task<std::optional<bj::value>> getting = m_api.get(QStringLiteral("/purchases/last-suppliers"));
    std::optional<bj::value> answer = co_await std::move(getting);
    // No answer gives an empty hash, so a caller cannot tell it from an answer without suppliers.
    if (!answer)
        co_return QHash<QString, QString>();
    // A product a line at shop scale: the hash is made, and the answer let
    // go, off the interface thread.
    auto read = [answer = std::move(*answer)] { return lastSuppliersOf(answer); };
    QHash<QString, QString> last = co_await runOffThread(std::move(read));
    co_return last;
}

QCoro::Task<QList<OrderSuggestion>> PurchaseOrderService::suggestions(QString branchId)
{
    const ApiQuery query{{QStringLiteral("branchId"), branchId}};
    QCoro::Task<std::optional<bj::value>> getting = m_api.get(QStringLiteral("/purchases/suggestions"), query);
    const std::optional<bj::value> answer = co_await std::move(getting);
    // An answer that is not an array is treated like none: the list is empty and no error is
    // raised.
    co_return answer && answer->is_array() ? orderSuggestions(answer->get_array()) : QList<OrderSuggestion>();
}

// The coroutine takes its arguments by value because it can outlive the caller's expression while
// suspended; a reference could dangle by the time it resumes.
QCoro::Task<PurchaseOrder> PurchaseOrderService::place(OrderPlacement placement, ActionKey key)
{
    bj::object body = orderBody(placement.terms, placement.group, placement.transportShare);
    bj::object keyBody = body;
    // The id is drawn from a copy without the shipping cost, so a changed transport share alone
    // does not alter what the key is given. The body that is sent still carries the cost.
    keyBody.erase("shippingCost");
    body["clientUuid"] = json::toJsonString(key.uuidFor(keyBody));
    ActionRequest request{.path = QStringLiteral("/purchases/order"), .body = std::move(body)};
    QCoro::Task<std::optional<bj::value>> posting =
        sendAction(m_engine, actions::purchaseOrder, std::move(request), key);
    const std::optional<bj::value> answer = co_await std::move(posting);
    PurchaseOrder placed = answer ? PurchaseOrder::fromJson(*answer) : PurchaseOrder();
    // Reached only when the send did not throw; after a failure the key is left as it was, for
    // another try with it.
    key.done();
    co_return placed;
}

bj::object PurchaseOrderService::depositBody(const PurchaseOrder &order, double amount, const QString &method,
                                             const QString &businessCurrency)
{
    bj::object body{{"supplierId", json::toJsonString(order.supplierId.value_or(QString()))},
                    {"purchaseId", json::toJsonString(order.id)},
                    {"amount", amount},
                    {"method", json::toJsonString(method)}};
    // Business-currency deposits carry neither field. isForeign is true only when `currency` holds
    // a value, which the dereference below depends on. A missing rate goes out as 0; termsProblem
    // reports such an order beforehand.
    if (order.isForeign(businessCurrency)) {
        body["currency"] = json::toJsonString(*order.currency);
        body["fxRate"] = order.fxRate.value_or(0);
    }
    return body;
}

QCoro::Task<> PurchaseOrderService::payDeposit(Deposit deposit, ActionKey key)
{
    bj::object body = depositBody(deposit.order, deposit.amount, deposit.method, deposit.businessCurrency);
    // The right side of an assignment is evaluated first, so uuidFor sees the body before
    // "clientUuid" is in it. Adding the field earlier would make the id part of its own input.
    body["clientUuid"] = json::toJsonString(key.uuidFor(body));
    ActionRequest request{.path = QStringLiteral("/purchases/pay"),
                          .body = std::move(body),
                          .subject = deposit.order.id,
                          .amount = deposit.amount};
    QCoro::Task<std::optional<bj::value>> posting =
        sendAction(m_engine, actions::orderDeposit, std::move(request), key);
    co_await std::move(posting);
    key.done();
}

QCoro::Task<> PurchaseOrderService::receive(OrderDelivery delivery, ActionKey key)
{
    bj::array lines = receiptLines(delivery.receipt);
    // The same delivery pressed again after a failure is the same action.
    const bj::object keyBody{{"orderId", json::toJsonString(delivery.orderId)}, {"lines", lines}};
    // `keyBody` holds its own copy of the lines, so moving them into the body here does not empty
    // what the key reads.
    bj::object body{{"lines", std::move(lines)}, {"clientUuid", json::toJsonString(key.uuidFor(keyBody))}};
    ActionRequest request{.path = apiPath(u"/purchases/%1/receive-order", {delivery.orderId}),
                          .body = std::move(body),
                          .subject = delivery.orderId};
    QCoro::Task<std::optional<bj::value>> posting =
        sendAction(m_engine, actions::orderDelivery, std::move(request), key);
    co_await std::move(posting);
    key.done();
}

QCoro::Task<> PurchaseOrderService::edit(QString orderId, OrderEdit edit)
{
    const QString path = apiPath(u"/purchases/%1/order", {orderId});
    // The answer is awaited but not used, so an edited order has to be read again to see what the
    // service stored.
    QCoro::Task<std::optional<bj::value>> putting = m_api.put(path, orderEditBody(edit));
    co_await std::move(putting);
}

QCoro::Task<> PurchaseOrderService::cancel(QString orderId)
{
    const QString path = apiPath(u"/purchases/%1/cancel-order", {orderId});
    // The path alone names the order; the body is an empty object.
    QCoro::Task<std::optional<bj::value>> posting = m_api.post(path, bj::object());
    co_await std::move(posting);
}

} // namespace tandivo::purchasing
