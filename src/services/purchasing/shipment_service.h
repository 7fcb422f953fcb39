#pragma once

// Requests of shipments, all straight to the service (nothing is queued:
// every action needs an answer). Creating a shipment, attaching an order,
// adding a supplier order, paying one and receiving the shipment carry the
// client UUID of their action key, so a retry after a lost answer is
// applied once; the key is done once the service took it.
//
//     ShipmentService service(scope.api());
//     const Shipment s = co_await service.load(id);
//     co_await service.receive(id, m_receiveKey);

#include "services/purchasing/shipment_record.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class ApiClient;
class SyncEngine;
}

namespace tandivo::purchasing {

// A new shipment as typed: the costs as their texts.
struct NewShipment
{
    QString reference;
    QString branchId;
    QString freight;
    QString clearing;
    QString other;
};

// A shipment's reference and costs as typed.
struct ShipmentCosts
{
    QString reference;
    QString freight;
    QString clearing;
    QString other;
};

// A supplier order added to a shipment.
struct ShipmentOrderDraft
{
    QString shipmentId;
    QString supplierId;
    QString reference;
    QList<ShipmentOrderDraftLine> lines;
};

// A payment on one order of a shipment.
struct ShipmentPayment
{
    ShipmentOrder order;
    double amount = 0;
    QString method;
};

// An order put on a shipment: an existing one by id, else a new one with the typed reference.
struct OrderTracking
{
    QString orderId;
    std::optional<QString> shipmentId;
    QString reference;
};

class ShipmentService
{
public:
    ShipmentService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // GET "/shipments/<id>"; a cached answer when the service cannot be reached.
    QCoro::Task<Shipment> load(QString shipmentId);
    // GET "/shipments"; an answer that is not a list is empty.
    QCoro::Task<QList<Shipment>> list();
    // POST "/shipments" with newShipmentBody; the new shipment's id.
    QCoro::Task<QString> create(NewShipment shipment, ActionKey key);
    // PUT "/shipments/<id>" with shipmentCostsBody.
    QCoro::Task<> updateCosts(QString shipmentId, ShipmentCosts costs);
    // PUT "/shipments/<id>" with shipmentStatusBody.
    QCoro::Task<> setStatus(QString shipmentId, QString status);
    // POST "/shipments/<id>/orders" with shipmentOrderBody.
    QCoro::Task<> addOrder(ShipmentOrderDraft order, ActionKey key);
    // DELETE "/shipments/<id>/orders/<orderId>".
    QCoro::Task<> removeOrder(QString shipmentId, QString orderId);
    // POST "/purchases/pay" with shipmentPaymentBody.
    QCoro::Task<> pay(ShipmentPayment payment, ActionKey key);
    // POST "/shipments/<id>/receive".
    QCoro::Task<> receive(QString shipmentId, ActionKey key);
    // POST "/shipments/attach/<orderId>" with trackBody; the shipment's id.
    QCoro::Task<QString> attach(OrderTracking tracking, ActionKey key);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::purchasing
