#pragma once

// Requests of shipments, all straight to the service (nothing is queued:
// every action needs an answer). Creating a shipment, attaching an order,
// adding a supplier order, paying one and receiving the shipment carry the
// client UUID made when the user confirmed, so a retry after a lost answer
// is applied once.
//
//     ShipmentService service(scope.api());
//     const Shipment s = co_await service.load(id);
//     co_await service.receive(id, m_receiveUuid.of(receiveKey));

#include "services/purchasing/shipment_record.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

namespace tandivo {
class ApiClient;
}

namespace tandivo::purchasing {

class ShipmentService
{
public:
    explicit ShipmentService(ApiClient &api) : m_api(api) {}

    // GET "/shipments/<id>"; a cached answer when the service cannot be reached.
    QCoro::Task<Shipment> load(QString shipmentId);
    // GET "/shipments"; an answer that is not a list is empty.
    QCoro::Task<QList<Shipment>> list();
    // POST "/shipments"; the new shipment's id.
    QCoro::Task<QString> create(boost::json::object body, QString clientUuid);
    // PUT "/shipments/<id>" with the keys that change.
    QCoro::Task<> update(QString shipmentId, boost::json::object body);
    // POST "/shipments/<id>/orders".
    QCoro::Task<> addOrder(QString shipmentId, boost::json::object body, QString clientUuid);
    // DELETE "/shipments/<id>/orders/<orderId>".
    QCoro::Task<> removeOrder(QString shipmentId, QString orderId);
    // POST "/purchases/pay" for an order of the shipment.
    QCoro::Task<> pay(boost::json::object body, QString clientUuid);
    // POST "/shipments/<id>/receive".
    QCoro::Task<> receive(QString shipmentId, QString clientUuid);
    // POST "/shipments/attach/<orderId>"; the shipment's id.
    QCoro::Task<QString> attach(QString orderId, boost::json::object body, QString clientUuid);

private:
    ApiClient &m_api;
};

} // namespace tandivo::purchasing
