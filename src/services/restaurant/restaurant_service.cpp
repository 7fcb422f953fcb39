/*
 * Each method is a coroutine that makes one request through the ApiClient and resumes with its
 * answer. Reads pass the answer to recordList, with null in place of no answer; writes send a
 * small body or a draft's JSON, and only sendToKitchen and addFloor look at what comes back.
 * Nothing is caught here, so a failed request reaches whoever awaits the task. The service holds
 * just a reference to the client, which must outlive it and its running requests. Parameters are
 * taken by value because a coroutine may go on after its caller's arguments are gone.
 */
#include "services/restaurant/restaurant_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/record_list.h"

#include <algorithm>

namespace tandivo {

QCoro::Task<QList<DiningFloor>> RestaurantService::floors()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/restaurant/floors"));
    co_return recordList<DiningFloor>(answer.value_or(nullptr), "the floors", BadRow::fail);
}

QCoro::Task<QList<WaitingOrder>> RestaurantService::waitingOrders()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/sales-orders/pending"));
    // A bad row is to fail the list, so WaitingOrder::fromJson reads odd values as missing to keep
    // one order from costing the rest.
    co_return recordList<WaitingOrder>(answer.value_or(nullptr), "the waiting orders", BadRow::fail);
}

QCoro::Task<int> RestaurantService::sendToKitchen(KitchenTicket ticket, ActionKey key)
{
    json::bj::object body = ticket.toJson();
    // The uuid is asked for while the body holds the ticket alone; with "clientUuid" already in
    // it, the same ticket would no longer give the same body on a retry.
    body["clientUuid"] = json::toJsonString(key.uuidFor(body));
    const std::optional<json::bj::value> answer =
        co_await m_api.post(QStringLiteral("/kitchen/orders"), std::move(body));
    // Skipped when the post throws, so the key keeps its uuid for the next try.
    key.done();
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    const std::optional<qint64> count = o ? json::wholeOrNull(*o, "count") : std::nullopt;
    // The clamp comes before the cast so that a huge count cannot overflow int: 5000 gives 1000,
    // -3 gives 0, and a count of 0 stays 0.
    co_return count ? int(std::clamp<qint64>(*count, 0, 1000)) : 1;
}

QCoro::Task<> RestaurantService::hold(TableOrder order)
{
    co_await m_api.post(QStringLiteral("/sales-orders/hold"), order.toJson());
}

QCoro::Task<> RestaurantService::fulfil(QString orderId)
{
    const QString path = apiPath(u"/sales-orders/pending/%1/fulfill", QStringList{orderId});
    // The path alone names the order, so the body is an empty object.
    json::bj::object none;
    co_await m_api.post(path, std::move(none));
}

QCoro::Task<QList<PrepStation>> RestaurantService::stations()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/restaurant/stations"));
    co_return recordList<PrepStation>(answer.value_or(nullptr), "the stations", BadRow::fail);
}

QCoro::Task<QString> RestaurantService::addFloor(QString name)
{
    json::bj::object body{{"name", json::toJsonString(name)}};
    const std::optional<json::bj::value> answer =
        co_await m_api.post(QStringLiteral("/restaurant/floors"), std::move(body));
    const json::bj::object *o = answer ? answer->if_object() : nullptr;
    // The post has returned by now, so an empty id means that the answer named none, not that the
    // floor was refused.
    co_return o ? json::textFormOrNull(*o, "id").value_or(QString()) : QString();
}

QCoro::Task<> RestaurantService::renameFloor(QString floorId, QString name)
{
    const QString path = apiPath(u"/restaurant/floors/%1", QStringList{floorId});
    json::bj::object body{{"name", json::toJsonString(name)}};
    co_await m_api.put(path, std::move(body));
}

QCoro::Task<> RestaurantService::deleteFloor(QString floorId)
{
    const QString path = apiPath(u"/restaurant/floors/%1", QStringList{floorId});
    co_await m_api.del(path);
}

QCoro::Task<> RestaurantService::addTable(QString floorId, TableDraft table)
{
    json::bj::object body = table.toJson(floorId);
    co_await m_api.post(QStringLiteral("/restaurant/tables"), std::move(body));
}

// The whole draft is sent, so the caller must fill in the unchanged values too: a draft with just
// a name set would write 4 seats and "square".
QCoro::Task<> RestaurantService::editTable(QString tableId, TableDraft table)
{
    const QString path = apiPath(u"/restaurant/tables/%1", QStringList{tableId});
    json::bj::object body = table.toJson();
    co_await m_api.put(path, std::move(body));
}

QCoro::Task<> RestaurantService::deleteTable(QString tableId)
{
    const QString path = apiPath(u"/restaurant/tables/%1", QStringList{tableId});
    co_await m_api.del(path);
}

QCoro::Task<> RestaurantService::addStation(StationDraft station)
{
    json::bj::object body = station.toJson();
    co_await m_api.post(QStringLiteral("/restaurant/stations"), std::move(body));
}

// As with a table, unchanged values must be filled in: a printerPort left alone goes out as 9100.
QCoro::Task<> RestaurantService::editStation(QString stationId, StationDraft station)
{
    const QString path = apiPath(u"/restaurant/stations/%1", QStringList{stationId});
    json::bj::object body = station.toJson();
    co_await m_api.put(path, std::move(body));
}

QCoro::Task<> RestaurantService::deleteStation(QString stationId)
{
    const QString path = apiPath(u"/restaurant/stations/%1", QStringList{stationId});
    co_await m_api.del(path);
}

QCoro::Task<QList<KitchenOrder>> RestaurantService::kitchenOrders()
{
    RequestOptions options;
    options.neverCached = true;
    QString path = QStringLiteral("/kitchen/orders");
    // Left empty; it is here because the options come after the query in the call.
    ApiQuery query;
    const std::optional<json::bj::value> answer = co_await m_api.get(std::move(path), std::move(query), std::move(options));
    co_return recordList<KitchenOrder>(answer.value_or(nullptr), "the kitchen tickets", BadRow::fail);
}

QCoro::Task<> RestaurantService::setKitchenStatus(QString orderId, QString status)
{
    const QString path = apiPath(u"/kitchen/orders/%1", QStringList{orderId});
    json::bj::object body{{"status", json::toJsonString(status)}};
    co_await m_api.put(path, std::move(body));
}

} // namespace tandivo
