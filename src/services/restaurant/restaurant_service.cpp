#include "services/restaurant/restaurant_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"

#include <algorithm>

namespace tandivo {

namespace {

template <typename Record>
QList<Record> restaurantRecords(const std::optional<json::bj::value> &answer, std::string_view what)
{
    // A local: a temporary in the range expression would end before the loop.
    const json::bj::value list = answer.value_or(nullptr);
    QList<Record> out;
    for (const json::bj::value &v : json::asArray(list, what))
        out.append(Record::fromJson(json::asObject(v, what)));
    return out;
}

} // namespace

QCoro::Task<QList<DiningFloor>> RestaurantService::floors()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/restaurant/floors"));
    co_return restaurantRecords<DiningFloor>(answer, "the floors");
}

QCoro::Task<QList<WaitingOrder>> RestaurantService::waitingOrders()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/sales-orders/pending"));
    co_return restaurantRecords<WaitingOrder>(answer, "the waiting orders");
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
