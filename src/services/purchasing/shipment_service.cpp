/*
 * Sends shipment requests and turns the answers into records or ids. Reads, cost and status
 * changes and order removal go directly through the API client. The other actions build a body,
 * take a client UUID from their action key and go through sendAction with the sync engine. Their
 * key is marked done only after the awaited answer, and after the id check where an id is
 * returned, so an exception on the way leaves it unmarked. Both references held by the service
 * must outlive it and its running tasks.
 */
#include "services/purchasing/shipment_service.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "services/sync/send_action.h"

namespace tandivo::purchasing {

namespace {

// Reads the id from an answer and throws a FormatError when the answer is missing, is not an
// object, or has an absent, null or empty id. Callers therefore never continue with a blank id;
// the given words name the record in the message.
QString idOf(const std::optional<boost::json::value> &answer, const char *what)
{
    const boost::json::object *o = answer ? answer->if_object() : nullptr;
    const boost::json::value *id = o ? o->if_contains("id") : nullptr;
    if (!id || id->is_null() || json::textForm(*id).isEmpty())
        throw json::FormatError(std::string("the ") + what + " came back without its id");
    return json::textForm(*id);
}

} // namespace

// The id is taken by value because a coroutine can outlive the caller's argument; its own copy
// stays valid across the suspension.
QCoro::Task<Shipment> ShipmentService::load(QString shipmentId)
{
    const QString path = apiPath(u"/shipments/%1", {shipmentId});
    QCoro::Task<std::optional<boost::json::value>> getting = m_api.get(path);
    const std::optional<boost::json::value> answer = co_await std::move(getting);
    // A single record has no sensible empty form, so a wrong answer throws here, while list
    // settles for an empty list. Without this check Shipment::fromJson would return a blank
    // shipment.
    if (!answer || !answer->is_object())
        throw json::FormatError("the shipment came back in a form this version cannot read");
    co_return Shipment::fromJson(*answer);
}

QCoro::Task<QList<Shipment>> ShipmentService::list()
{
    QCoro::Task<std::optional<boost::json::value>> getting = m_api.get(QStringLiteral("/shipments"));
    const std::optional<boost::json::value> answer = co_await std::move(getting);
    co_return answer && answer->is_array() ? shipments(answer->get_array()) : QList<Shipment>();
}

QCoro::Task<QString> ShipmentService::create(NewShipment shipment, ActionKey key)
{
    boost::json::object body =
        newShipmentBody(shipment.reference, shipment.branchId, shipment.freight, shipment.clearing, shipment.other);
    // The right side of an assignment is evaluated first, so the key sees the body before
    // "clientUuid" is in it. The UUID thus rests on what was typed and not on itself.
    body["clientUuid"] = json::toJsonString(key.uuidFor(body));
    ActionRequest request{.path = QStringLiteral("/shipments"), .body = std::move(body)};
    QCoro::Task<std::optional<boost::json::value>> posting =
        sendAction(m_engine, actions::shipment, std::move(request), key);
    const std::optional<boost::json::value> answer = co_await std::move(posting);
    // The id is checked before the key is marked done. An answer without one throws and leaves the
    // key unmarked.
    QString id = idOf(answer, "new shipment");
    key.done();
    co_return id;
}

QCoro::Task<> ShipmentService::updateCosts(QString shipmentId, ShipmentCosts costs)
{
    const QString path = apiPath(u"/shipments/%1", {shipmentId});
    // Costs stay as typed texts until this point; shipmentCostsBody trims and parses them, with
    // blank or unreadable text becoming 0.
    boost::json::object body = shipmentCostsBody(costs.reference, costs.freight, costs.clearing, costs.other);
    QCoro::Task<std::optional<boost::json::value>> putting = m_api.put(path, std::move(body));
    co_await std::move(putting);
}

QCoro::Task<> ShipmentService::setStatus(QString shipmentId, QString status)
{
    const QString path = apiPath(u"/shipments/%1", {shipmentId});
    // The body carries the status alone, so the reference and costs are not resent with it.
    QCoro::Task<std::optional<boost::json::value>> putting = m_api.put(path, shipmentStatusBody(status));
    co_await std::move(putting);
}

QCoro::Task<> ShipmentService::addOrder(ShipmentOrderDraft order, ActionKey key)
{
    boost::json::object body = shipmentOrderBody(order.supplierId, order.reference, order.lines);
    body["clientUuid"] = json::toJsonString(key.uuidFor(body));
    // The shipment id appears in the path and as the subject but not in the body, so the UUID is
    // requested from the supplier, reference and lines alone.
    ActionRequest request{.path = apiPath(u"/shipments/%1/orders", {order.shipmentId}),
                          .body = std::move(body),
                          .subject = order.shipmentId};
    QCoro::Task<std::optional<boost::json::value>> posting =
        sendAction(m_engine, actions::shipmentOrder, std::move(request), key);
    co_await std::move(posting);
    // Reached only when the awaited request did not throw.
    key.done();
}

QCoro::Task<> ShipmentService::removeOrder(QString shipmentId, QString orderId)
{
    const QString path = apiPath(u"/shipments/%1/orders/%2", {shipmentId, orderId});
    QCoro::Task<std::optional<boost::json::value>> deleting = m_api.del(path);
    co_await std::move(deleting);
}

QCoro::Task<> ShipmentService::pay(ShipmentPayment payment, ActionKey key)
{
    boost::json::object body = shipmentPaymentBody(payment.order, payment.amount, payment.method);
    body["clientUuid"] = json::toJsonString(key.uuidFor(body));
    // The amount is given twice: in the body for the service and beside it as a field of the
    // request.
    ActionRequest request{
        .path = QStringLiteral("/purchases/pay"), .body = std::move(body), .amount = payment.amount};
    QCoro::Task<std::optional<boost::json::value>> posting =
        sendAction(m_engine, actions::shipmentPayment, std::move(request), key);
    co_await std::move(posting);
    key.done();
}

QCoro::Task<> ShipmentService::receive(QString shipmentId, ActionKey key)
{
    const QString path = apiPath(u"/shipments/%1/receive", {shipmentId});
    // The same shipment received again after a lost answer is the same action.
    const boost::json::object keyBody{{"receive", json::toJsonString(shipmentId)}};
    // The posted body holds nothing but the UUID, so the key is asked with a separate object that
    // names the shipment. Without it, receipts of different shipments would present the same
    // content to the key.
    boost::json::object body{{"clientUuid", json::toJsonString(key.uuidFor(keyBody))}};
    ActionRequest request{.path = path, .body = std::move(body), .subject = shipmentId};
    QCoro::Task<std::optional<boost::json::value>> posting =
        sendAction(m_engine, actions::shipmentReceipt, std::move(request), key);
    co_await std::move(posting);
    key.done();
}

QCoro::Task<QString> ShipmentService::attach(OrderTracking tracking, ActionKey key)
{
    boost::json::object body = trackBody(tracking.shipmentId, tracking.reference);
    // The order id travels in the path, not in the body. Adding it here keeps two orders tracked
    // under the same reference, say "SEA-1", from looking like one action to the key. The copy of
    // the body is taken before the UUID is added.
    const boost::json::object keyBody{{"order", json::toJsonString(tracking.orderId)}, {"body", body}};
    body["clientUuid"] = json::toJsonString(key.uuidFor(keyBody));
    ActionRequest request{.path = apiPath(u"/shipments/attach/%1", {tracking.orderId}),
                          .body = std::move(body),
                          .subject = tracking.orderId};
    QCoro::Task<std::optional<boost::json::value>> posting =
        sendAction(m_engine, actions::shipmentLink, std::move(request), key);
    const std::optional<boost::json::value> answer = co_await std::move(posting);
    // The caller may have sent only a reference, or neither value, so the shipment's id has to
    // come from the answer.
    QString id = idOf(answer, "shipment");
    key.done();
    co_return id;
}

} // namespace tandivo::purchasing
