#include "services/purchasing/shipment_service.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/api_path.h"

namespace tandivo::purchasing {

namespace {

QString idOf(const std::optional<boost::json::value> &answer, const char *what)
{
    const boost::json::object *o = answer ? answer->if_object() : nullptr;
    const boost::json::value *id = o ? o->if_contains("id") : nullptr;
    if (!id || id->is_null() || json::textForm(*id).isEmpty())
        throw json::FormatError(std::string("the ") + what + " came back without its id");
    return json::textForm(*id);
}

} // namespace

QCoro::Task<Shipment> ShipmentService::load(QString shipmentId)
{
    const QString path = apiPath(u"/shipments/%1", {shipmentId});
    QCoro::Task<std::optional<boost::json::value>> getting = m_api.get(path);
    const std::optional<boost::json::value> answer = co_await std::move(getting);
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

QCoro::Task<QString> ShipmentService::create(boost::json::object body, QString clientUuid)
{
    body["clientUuid"] = json::toJsonString(clientUuid);
    QCoro::Task<std::optional<boost::json::value>> posting =
        m_api.post(QStringLiteral("/shipments"), std::move(body));
    const std::optional<boost::json::value> answer = co_await std::move(posting);
    co_return idOf(answer, "new shipment");
}

QCoro::Task<> ShipmentService::update(QString shipmentId, boost::json::object body)
{
    const QString path = apiPath(u"/shipments/%1", {shipmentId});
    QCoro::Task<std::optional<boost::json::value>> putting = m_api.put(path, std::move(body));
    co_await std::move(putting);
}

QCoro::Task<> ShipmentService::addOrder(QString shipmentId, boost::json::object body, QString clientUuid)
{
    body["clientUuid"] = json::toJsonString(clientUuid);
    const QString path = apiPath(u"/shipments/%1/orders", {shipmentId});
    QCoro::Task<std::optional<boost::json::value>> posting = m_api.post(path, std::move(body));
    co_await std::move(posting);
}

QCoro::Task<> ShipmentService::removeOrder(QString shipmentId, QString orderId)
{
    const QString path = apiPath(u"/shipments/%1/orders/%2", {shipmentId, orderId});
    QCoro::Task<std::optional<boost::json::value>> deleting = m_api.del(path);
    co_await std::move(deleting);
}

QCoro::Task<> ShipmentService::pay(boost::json::object body, QString clientUuid)
{
    body["clientUuid"] = json::toJsonString(clientUuid);
    QCoro::Task<std::optional<boost::json::value>> posting =
        m_api.post(QStringLiteral("/purchases/pay"), std::move(body));
    co_await std::move(posting);
}

QCoro::Task<> ShipmentService::receive(QString shipmentId, QString clientUuid)
{
    const QString path = apiPath(u"/shipments/%1/receive", {shipmentId});
    boost::json::object body{{"clientUuid", json::toJsonString(clientUuid)}};
    QCoro::Task<std::optional<boost::json::value>> posting = m_api.post(path, std::move(body));
    co_await std::move(posting);
}

QCoro::Task<QString> ShipmentService::attach(QString orderId, boost::json::object body, QString clientUuid)
{
    body["clientUuid"] = json::toJsonString(clientUuid);
    const QString path = apiPath(u"/shipments/attach/%1", {orderId});
    QCoro::Task<std::optional<boost::json::value>> posting = m_api.post(path, std::move(body));
    const std::optional<boost::json::value> answer = co_await std::move(posting);
    co_return idOf(answer, "shipment");
}

} // namespace tandivo::purchasing
