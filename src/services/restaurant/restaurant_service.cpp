#include "services/restaurant/restaurant_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/record_list.h"

#include <algorithm>

namespace tandivo {

namespace {

} // namespace

QCoro::Task<QList<DiningFloor>> RestaurantService::floors()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/restaurant/floors"));
    co_return recordList<DiningFloor>(answer.value_or(nullptr), "the floors", BadRow::fail);
}

QCoro::Task<QList<WaitingOrder>> RestaurantService::waitingOrders()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/sales-orders/pending"));
    co_return recordList<WaitingOrder>(answer.value_or(nullptr), "the waiting orders", BadRow::fail);
}

QCoro::Task<int> RestaurantService::sendToKitchen(KitchenTicket ticket)
{
    const std::optional<json::bj::value> answer =
        co_await m_api.post(QStringLiteral("/kitchen/orders"), ticket.toJson());
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    const std::optional<qint64> count = o ? json::wholeOrNull(*o, "count") : std::nullopt;
    co_return count ? int(std::clamp<qint64>(*count, 0, 1000)) : 1;
}

QCoro::Task<> RestaurantService::hold(TableOrder order)
{
    co_await m_api.post(QStringLiteral("/sales-orders/hold"), order.toJson());
}

QCoro::Task<> RestaurantService::fulfil(QString orderId)
{
    const QString path = apiPath(u"/sales-orders/pending/%1/fulfill", QStringList{orderId});
    co_await m_api.post(path, json::bj::object{});
}

} // namespace tandivo
