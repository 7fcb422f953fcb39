#pragma once

// The requests of the online store tab: the connector's configuration and
// the two jobs started by hand. The configuration is read past the response
// cache (uncached_read.h), as it sets up the store's credentials.
//
//     OnlineStoreService store(scope.api());
//     const OnlineStoreSettings held = co_await store.load();
//     const boost::json::object counts = co_await store.pushProducts();

#include "services/settings/online_store_settings.h"

#include <QCoro/QCoroTask>

namespace tandivo {

class ApiClient;

class OnlineStoreService
{
public:
    explicit OnlineStoreService(ApiClient &api) : m_api(&api) {}

    // GET "/commerce/config"; the answer must be an object.
    QCoro::Task<OnlineStoreSettings> load();
    // PUT "/commerce/config"; the answer is not read.
    QCoro::Task<> save(boost::json::object body);
    // POST "/commerce/woo/sync-products": the counts, an empty object for an empty answer.
    QCoro::Task<boost::json::object> pushProducts();
    // POST "/commerce/woo/import-orders": the counts, as pushProducts.
    QCoro::Task<boost::json::object> importOrders();

private:
    QCoro::Task<boost::json::object> runJob(QString path);

    ApiClient *m_api;
};

} // namespace tandivo
