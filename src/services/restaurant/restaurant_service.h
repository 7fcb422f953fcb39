#pragma once

// Restaurant service: at the till the floors and tables, the orders waiting
// to be billed, kitchen tickets, handing an order to the service to wait at
// its table, and marking a billed order fulfilled; in the back office the
// floor plan and the preparation stations, one change per request; in the
// kitchen the open tickets and their status.
//
//     RestaurantService restaurant(scope.api());
//     QList<WaitingOrder> waiting = co_await restaurant.waitingOrders();
//     const int stations = co_await restaurant.sendToKitchen(ticket, m_kitchenKey);
//     const QString floorId = co_await restaurant.addFloor(u"Terrace"_s);

#include "services/restaurant/dining_floor.h"
#include "services/restaurant/floor_plan.h"
#include "services/restaurant/kitchen_order.h"
#include "services/restaurant/table_order.h"
#include "services/restaurant/waiting_order.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

namespace tandivo {

class ApiClient;

class RestaurantService
{
public:
    explicit RestaurantService(ApiClient &api) : m_api(api) {}

    // GET "/restaurant/floors".
    QCoro::Task<QList<DiningFloor>> floors();
    // GET "/sales-orders/pending", in the service's order.
    QCoro::Task<QList<WaitingOrder>> waitingOrders();
    // POST "/kitchen/orders" with the ticket and the key's "clientUuid" (the
    // same ticket sent again after a failure is the same ticket, answered
    // with the first): the number of kitchen stations reached (the answer's
    // `count`, 1 when it gives none). The key is done once answered. Not kept
    // past its screen: a ticket found after a restart would reach the kitchen
    // long after the guests ordered, and the till cannot tell what it held.
    QCoro::Task<int> sendToKitchen(KitchenTicket ticket, ActionKey key);
    // POST "/sales-orders/hold": the whole order waits at its table.
    QCoro::Task<> hold(TableOrder order);
    // POST "/sales-orders/pending/<id>/fulfill".
    QCoro::Task<> fulfil(QString orderId);

    // GET "/restaurant/stations", in the service's order.
    QCoro::Task<QList<PrepStation>> stations();
    // POST "/restaurant/floors" {name}: the new floor's id, empty when the answer names none.
    QCoro::Task<QString> addFloor(QString name);
    // PUT "/restaurant/floors/<id>" {name}.
    QCoro::Task<> renameFloor(QString floorId, QString name);
    // DELETE "/restaurant/floors/<id>"; refused while it has tables.
    QCoro::Task<> deleteFloor(QString floorId);
    // POST "/restaurant/tables" {floorId, name, seats, shape}.
    QCoro::Task<> addTable(QString floorId, TableDraft table);
    // PUT "/restaurant/tables/<id>" {name, seats, shape}.
    QCoro::Task<> editTable(QString tableId, TableDraft table);
    // DELETE "/restaurant/tables/<id>".
    QCoro::Task<> deleteTable(QString tableId);
    // POST "/restaurant/stations" {name, printerHost, printerPort}.
    QCoro::Task<> addStation(StationDraft station);
    // PUT "/restaurant/stations/<id>" with the same body.
    QCoro::Task<> editStation(QString stationId, StationDraft station);
    // DELETE "/restaurant/stations/<id>".
    QCoro::Task<> deleteStation(QString stationId);

    // GET "/kitchen/orders": the open tickets, in the service's order. Never
    // served from saved answers: a kitchen must not take an old list for the
    // current one.
    QCoro::Task<QList<KitchenOrder>> kitchenOrders();
    // PUT "/kitchen/orders/<id>" {status}.
    QCoro::Task<> setKitchenStatus(QString orderId, QString status);

private:
    ApiClient &m_api;
};

} // namespace tandivo
