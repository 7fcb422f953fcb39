/*
 * Looks up recorded sales documents with plain GET requests, reading the whole answer into memory
 * before turning it into records. find() builds its query from the filters that are given, and
 * get() fetches one document by id. They treat a missing answer differently: find() returns an
 * empty list, get() throws.
 */
#include "services/sales/sales_lookup_service.h"

#include "core/json.h"
#include "data/remote/api_client.h"

namespace tandivo {

SalesLookupService::SalesLookupService(ApiClient &api) : m_api(api) {}

QCoro::Task<QList<SalesOrder>> SalesLookupService::find(std::optional<QString> type, QString orderNo)
{
    ApiQuery query;
    if (type)
        query.append({QStringLiteral("type"), *type});
    if (!orderNo.isEmpty())
        query.append({QStringLiteral("orderNo"), orderNo});
    const std::optional<boost::json::value> answer =
        co_await m_api.get(QStringLiteral("/sales-orders"), std::move(query));
    QList<SalesOrder> out;
    // No value counts as nothing found, so the caller cannot tell it from an empty array.
    if (!answer)
        co_return out;
    const boost::json::array &items = json::asArray(*answer, "sales document");
    out.reserve(qsizetype(items.size()));
    // Records are built in array order; an exception from one item abandons the whole list.
    for (const boost::json::value &item : items)
        out.push_back(SalesOrder::fromJson(json::asObject(item, "sales document")));
    co_return out;
}

QCoro::Task<SalesOrder> SalesLookupService::get(QString id)
{
    const QString path = apiPath(u"/sales-orders/%1", {id});
    const std::optional<boost::json::value> answer = co_await m_api.get(path);
    if (!answer)
        throw json::FormatError("The server sent no sales document.");
    co_return SalesOrder::fromJson(json::asObject(*answer, "sales document"));
}

} // namespace tandivo
