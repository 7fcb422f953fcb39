#pragma once

// The stock screen's requests: the stock items (streamed: they grow with
// the shop), the branches, adjustments (straight, else through the outbox
// as "stock_adjustment"), movements between locations (straight only),
// location saves and the price lists of the tiers. Failures reach the
// caller as the client throws them.
//
//     StockService stock(scope.api(), scope.syncEngine());
//     const SubmitOutcome out = co_await stock.adjust(draft, m_adjustKey);

#include "data/models/business_records.h"
#include "data/models/stock_item.h"
#include "services/catalog/stock_levels.h"
#include "services/stock/price_list.h"
#include "services/stock/stock_bodies.h"
#include "services/sync/action_key.h"
#include "services/sync/submitted.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>
#include <stop_token>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::stock {

class StockService
{
public:
    StockService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // GET "/stock/items", parsed off the interface thread as it arrives;
    // each item shares the texts of the item of its id in `held` (the
    // catalogue's) where they are equal. Once `stop` is asked, the read ends
    // at the next item with ReadAbandoned (a shop's items are not read for
    // nobody).
    QCoro::Task<QList<StockItem>> stockItems(catalog::StockLevels held = {}, std::stop_token stop = {});
    // GET "/branches"; an element that does not read is left out.
    QCoro::Task<QList<Branch>> branches();

    // POST "/stock/adjustments" with the key's UUID; queued when no answer comes.
    QCoro::Task<SubmitOutcome> adjust(AdjustmentDraft draft, ActionKey key);
    // POST "/stock/movements" with the key's UUID; never queued. Whether the
    // service received it at its destination already (else it is in transit).
    QCoro::Task<bool> createMovement(MovementDraft draft, ActionKey key);
    // POST "/branches" (no id), else PUT "/branches/<id>".
    QCoro::Task<> saveLocation(std::optional<QString> id, LocationDraft draft);

    // GET "/pricing-categories" without the retail tier.
    QCoro::Task<QList<PricingCategory>> priceListTiers();
    // GET "/pricing-notify/preview" for the tier.
    QCoro::Task<PricePreview> pricePreview(QString tierId);
    // POST "/pricing-notify/send" for the tier, with the key's UUID.
    QCoro::Task<PriceSendResult> sendPriceList(QString tierId, ActionKey key);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo::stock
