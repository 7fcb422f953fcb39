/*
 * Wraps the offer endpoints of the service, one request per method. The reads turn the answer into
 * typed records, except active(), which hands the raw objects on so that OfferService can read
 * them as Offer. The writes return nothing, so a caller that needs the new state must call list()
 * again.
 */
#include "services/pricing/promotion_service.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/record_list.h"

namespace tandivo {

QList<json::bj::object> objectList(const std::optional<json::bj::value> &answer, std::string_view what)
{
    // A local: a temporary in the range expression would end before the loop.
    const json::bj::value list = answer.value_or(nullptr);
    QList<json::bj::object> out;
    // Both the list and its elements are reported under the same `what`, and one element that is
    // no object discards the whole result.
    for (const json::bj::value &v : json::asArray(list, what))
        out.append(json::asObject(v, what));
    return out;
}

QCoro::Task<QList<pricing::Promotion>> PromotionService::list()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/promotions"));
    // An answer without a body is passed on as JSON null.
    co_return recordList<pricing::Promotion>(answer.value_or(nullptr), "the offers", BadRow::fail);
}

QCoro::Task<QList<json::bj::object>> PromotionService::active()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/promotions/active"));
    co_return objectList(answer, "the running offers");
}

QCoro::Task<QList<pricing::PromotionCategory>> PromotionService::categories()
{
    const std::optional<json::bj::value> answer = co_await m_api.get(QStringLiteral("/product-categories"));
    co_return recordList<pricing::PromotionCategory>(answer.value_or(nullptr), "the categories",
                                                     BadRow::fail);
}

QCoro::Task<> PromotionService::create(json::bj::object body)
{
    co_await m_api.post(QStringLiteral("/promotions"), std::move(body));
}

// `id` and `body` are taken by value so that they live in the coroutine while the request is
// pending, even if the caller's own copies are gone.
QCoro::Task<> PromotionService::update(QString id, json::bj::object body)
{
    const QString path = apiPath(u"/promotions/%1", QStringList{id});
    co_await m_api.put(path, std::move(body));
}

QCoro::Task<> PromotionService::stop(QString id)
{
    const QString path = apiPath(u"/promotions/%1", QStringList{id});
    // Same path as update(); only the HTTP method differs.
    co_await m_api.del(path);
}

} // namespace tandivo
