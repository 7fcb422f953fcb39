#pragma once

// Restaurant service at the till: the floors and tables, the orders waiting
// to be billed, kitchen tickets, handing an order to the service to wait at
// its table, and marking a billed order fulfilled.
//
//     RestaurantService restaurant(scope.api());
//     QList<WaitingOrder> waiting = co_await restaurant.waitingOrders();
//     const int stations = co_await restaurant.sendToKitchen(ticket);

#include "services/restaurant/dining_floor.h"
#include "services/restaurant/table_order.h"
#include "services/restaurant/waiting_order.h"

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
    // POST "/kitchen/orders": the number of kitchen stations reached (the
    // answer's `count`, 1 when it gives none).
    QCoro::Task<int> sendToKitchen(KitchenTicket ticket);
    // POST "/sales-orders/hold": the whole order waits at its table.
    QCoro::Task<> hold(TableOrder order);
    // POST "/sales-orders/pending/<id>/fulfill".
    QCoro::Task<> fulfil(QString orderId);

private:
    ApiClient &m_api;
};

} // namespace tandivo
