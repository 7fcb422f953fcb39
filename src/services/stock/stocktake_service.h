#pragma once

// The stocktakes' requests: the list, a new one, one with its lines, its
// counts and its completion, which is kept until the service answered it
// (send_action.h). Failures reach the caller as the client throws them.
//
//     StocktakeService takes(scope.api(), scope.syncEngine());
//     const Stocktake fresh = co_await takes.start();

#include "services/catalog/product_list.h"
#include "services/stock/count_sheet.h"
#include "services/stock/stocktake.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::stock {

// The completion of one stocktake, as the user confirmed it.
struct StocktakeCompletion
{
    QString id;
};

class StocktakeService
{
public:
    StocktakeService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // GET "/stocktakes".
    QCoro::Task<QList<Stocktake>> list();
    // POST "/stocktakes" with an empty object; the new stocktake.
    QCoro::Task<Stocktake> start();
    // GET "/stocktakes/<id>": its count sheet, made as its lines arrive,
    // the products found in `products` (count_sheet_read.h).
    QCoro::Task<CountSheet> sheet(QString id, catalog::ProductList products, qsizetype expectedLines = 0);
    // PUT "/stocktakes/<id>/counts"; the answer is not read.
    QCoro::Task<> saveCounts(QString id, QList<PendingCount> counts);
    // POST "/stocktakes/<id>/complete" with the key's "clientUuid": a retry
    // after a lost answer is the same completion, answered as done.
    QCoro::Task<StocktakeResult> complete(StocktakeCompletion completion, ActionKey key);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::stock
