/*
 * Fetches the running offers as raw JSON objects through PromotionService and turns each into an
 * Offer, so one that Offer::fromJson rejects fails the whole call.
 */
#include "services/pricing/offer_service.h"

#include "services/pricing/promotion_service.h"

namespace tandivo::pricing {

QCoro::Task<QList<Offer>> OfferService::active()
{
    PromotionService promotions(m_client);
    QCoro::Task<QList<json::bj::object>> request = promotions.active();
    const QList<json::bj::object> running = co_await std::move(request);
    QList<Offer> offers;
    offers.reserve(running.size());
    for (const json::bj::object &o : running)
        offers.push_back(Offer::fromJson(o));
    co_return offers;
}

} // namespace tandivo::pricing
