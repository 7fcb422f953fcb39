/*
 * Carries the stock screen's reads and writes to the service. Reads and location saves go straight
 * to the API client, adjustments through submitOrQueue(), movements and price list sends through
 * sendAction(). The last three keep one order: take the UUID from the key, send, and call done()
 * only after the send has returned, so an exception skips it. Drafts and ids come by value,
 * because a coroutine that waits may outlive the caller's own copies.
 */
#include "services/stock/stock_service.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/read_abandoned.h"
#include "data/remote/record_list.h"
#include "data/remote/streamed_list.h"
#include "services/catalog/shared_item_texts.h"
#include "services/sync/send_action.h"
#include "services/sync/submit_or_queue.h"

namespace tandivo::stock {

namespace {

namespace bj = boost::json;


} // namespace

QCoro::Task<QList<StockItem>> StockService::stockItems(catalog::StockLevels held, std::stop_token stop)
{
    auto make = [held = std::move(held), stop = std::move(stop)](const bj::object &o) {
        // Asked before each row is parsed, so a long read can end at the next row after a stop.
        if (stop.stop_requested())
            throw ReadAbandoned();
        StockItem item = StockItem::fromJson(o);
        catalog::shareHeldItemTexts(item, held);
        return item;
    };
    QCoro::Task<QList<StockItem>> reading = readStreamedListWith<StockItem>(
        m_api, QStringLiteral("/stock/items"), {}, "stock item", std::move(make));
    co_return co_await std::move(reading);
}

QCoro::Task<QList<Branch>> StockService::branches()
{
    const std::optional<bj::value> answer = co_await m_api.get(QStringLiteral("/branches"));
    co_return recordList<Branch>(answer, "branches", BadRow::skip);
}

QCoro::Task<SubmitOutcome> StockService::adjust(AdjustmentDraft draft, ActionKey key)
{
    bj::object body = adjustmentBody(draft);
    // The same adjustment again (a retry after a failure) keeps its UUID.
    const QString uuid = key.uuidFor(body);
    // The body is moved away here, so the UUID has to be taken from it first.
    QCoro::Task<SubmitOutcome> submitting = submitOrQueue(m_engine, documents::stockAdjustment, std::move(body), uuid);
    SubmitOutcome out = co_await std::move(submitting);
    key.done();
    co_return out;
}

QCoro::Task<bool> StockService::createMovement(MovementDraft draft, ActionKey key)
{
    // The UUID cannot be part of what it is derived from, so the key sees the body with an empty
    // one. The body that is sent is then built again from the same draft.
    const QString uuid = key.uuidFor(movementBody(draft, QString()));
    ActionRequest request{.path = QStringLiteral("/stock/movements"), .body = movementBody(draft, uuid)};
    const std::optional<boost::json::value> answer =
        co_await sendAction(m_engine, actions::stockTransfer, std::move(request), key);
    key.done();
    const boost::json::object *movement = answer ? answer->if_object() : nullptr;
    // False covers no answer, an answer that is no object and any status other than "RECEIVED"; it
    // does not mean that the movement failed.
    co_return movement && json::textOr(*movement, "status", QString()) == QLatin1String("RECEIVED");
}

QCoro::Task<> StockService::saveLocation(std::optional<QString> id, LocationDraft draft)
{
    // With an id the existing branch is changed by a PUT to its own path; without one a new branch
    // is posted.
    if (id) {
        // Named before the await: g++ 12 mishandles an array literal inside one.
        const QString path = apiPath(u"/branches/%1", {*id});
        co_await m_api.put(path, locationBody(draft));
    } else {
        co_await m_api.post(QStringLiteral("/branches"), locationBody(draft));
    }
}

QCoro::Task<QList<PricingCategory>> StockService::priceListTiers()
{
    const std::optional<bj::value> answer = co_await m_api.get(QStringLiteral("/pricing-categories"));
    co_return offeredTiers(recordList<PricingCategory>(answer, "price tiers", BadRow::skip));
}

QCoro::Task<PricePreview> StockService::pricePreview(QString tierId)
{
    const ApiQuery query{{QStringLiteral("pricingCategoryId"), tierId}};
    const std::optional<bj::value> answer =
        co_await m_api.get(QStringLiteral("/pricing-notify/preview"), query);
    co_return pricePreviewOf(answer);
}

QCoro::Task<PriceSendResult> StockService::sendPriceList(QString tierId, ActionKey key)
{
    bj::object body;
    body["pricingCategoryId"] = json::toJsonString(tierId);
    // Keyed by the tier alone, so a retry for the same tier asks the key with the same text.
    body["clientUuid"] = json::toJsonString(key.uuidFor(tierId));
    ActionRequest request{
        .path = QStringLiteral("/pricing-notify/send"), .body = std::move(body), .subject = tierId};
    const std::optional<bj::value> answer =
        co_await sendAction(m_engine, actions::priceListSend, std::move(request), key);
    PriceSendResult result = sendResultOf(answer);
    // Comes after the answer has been read, so a failure while reading it also skips done().
    key.done();
    co_return result;
}

} // namespace tandivo::stock
