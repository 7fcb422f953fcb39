/*
 * Loads and saves the online store configuration and starts the two store jobs. Both jobs share
 * one helper and differ only in their path, so a change to how answers are treated affects both.
 */
#include "services/settings/online_store_service.h"

#include "services/settings/uncached_read.h"

#include "data/remote/api_client.h"

#include "core/json.h"

namespace tandivo {

namespace bj = boost::json;

QCoro::Task<OnlineStoreSettings> OnlineStoreService::load()
{
    const bj::value answer = co_await readUncached(*m_api, QStringLiteral("/commerce/config"));
    co_return OnlineStoreSettings::fromJson(json::asObject(answer, "the online store settings"));
}

QCoro::Task<> OnlineStoreService::save(bj::object body)
{
    co_await m_api->put(QStringLiteral("/commerce/config"), std::move(body));
}

QCoro::Task<bj::object> OnlineStoreService::pushProducts()
{
    // The helper's task is returned without waiting here; the path lives on as the helper's own
    // by-value parameter.
    return runJob(QStringLiteral("/commerce/woo/sync-products"));
}

QCoro::Task<bj::object> OnlineStoreService::importOrders()
{
    return runJob(QStringLiteral("/commerce/woo/import-orders"));
}

QCoro::Task<bj::object> OnlineStoreService::runJob(QString path)
{
    bj::object body;
    const std::optional<bj::value> answer = co_await m_api->post(std::move(path), std::move(body));
    // An absent answer and a JSON null both mean no counts; anything else must be an object.
    if (!answer || answer->is_null())
        co_return bj::object{};
    co_return json::asObject(*answer, "the job's answer");
}

} // namespace tandivo
