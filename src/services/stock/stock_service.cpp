#include "services/stock/stock_service.h"

#include "core/json.h"
#include "data/remote/api_client.h"
#include "data/remote/streamed_list.h"
#include "services/sync/submit_or_queue.h"

namespace tandivo::stock {

namespace {

namespace bj = boost::json;

template <typename R> QList<R> readableRecords(const std::optional<bj::value> &answer)
{
    QList<R> out;
    if (!answer || !answer->is_array())
        return out;
    for (const bj::value &v : answer->get_array()) {
        if (const bj::object *o = v.if_object()) {
            try {
                out.append(R::fromJson(*o));
            } catch (const json::FormatError &) {
                // One record that does not read does not hide the others.
            }
        }
    }
    return out;
}

} // namespace

QCoro::Task<QList<StockItem>> StockService::stockItems()
{
    QCoro::Task<QList<StockItem>> reading =
        readStreamedList<StockItem>(m_api, QStringLiteral("/stock/items"), {}, "stock item");
    co_return co_await std::move(reading);
}

QCoro::Task<QList<Branch>> StockService::branches()
{
    const std::optional<bj::value> answer = co_await m_api.get(QStringLiteral("/branches"));
    co_return readableRecords<Branch>(answer);
}

QCoro::Task<SubmitOutcome> StockService::adjust(AdjustmentDraft draft, QString clientUuid)
{
    QCoro::Task<SubmitOutcome> submitting =
        submitOrQueue(m_engine, documents::stockAdjustment, adjustmentBody(draft), std::move(clientUuid));
    co_return co_await std::move(submitting);
}

QCoro::Task<> StockService::createMovement(MovementDraft draft, QString clientUuid)
{
    co_await m_api.post(QStringLiteral("/stock/movements"), movementBody(draft, clientUuid));
}

QCoro::Task<> StockService::saveLocation(std::optional<QString> id, LocationDraft draft)
{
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
    co_return offeredTiers(readableRecords<PricingCategory>(answer));
}

QCoro::Task<PricePreview> StockService::pricePreview(QString tierId)
{
    const ApiQuery query{{QStringLiteral("pricingCategoryId"), tierId}};
    const std::optional<bj::value> answer =
        co_await m_api.get(QStringLiteral("/pricing-notify/preview"), query);
    co_return pricePreviewOf(answer);
}

QCoro::Task<PriceSendResult> StockService::sendPriceList(QString tierId, QString clientUuid)
{
    bj::object body;
    body["pricingCategoryId"] = json::toJsonString(tierId);
    body["clientUuid"] = json::toJsonString(clientUuid);
    const std::optional<bj::value> answer =
        co_await m_api.post(QStringLiteral("/pricing-notify/send"), std::move(body));
    co_return sendResultOf(answer);
}

} // namespace tandivo::stock
