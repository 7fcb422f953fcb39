/*
 * Fetches the active promotions with one GET and parses each into an Offer; a missing answer
 * throws a FormatError instead of passing for an empty list.
 */
#include "features/pricing/offer_service.h"

#include "data/remote/api_client.h"

namespace tandivo::pricing {

QCoro::Task<QList<Offer>> OfferService::active()
{
    const std::optional<json::bj::value> answer = co_await m_client.get(QStringLiteral("/promotions/active"));
    if (!answer)
        throw json::FormatError("Unexpected data: the offers are empty.");
    QList<Offer> offers;
    for (const json::bj::value &v : json::asArray(*answer, "the offers"))
        offers.push_back(Offer::fromJson(json::asObject(v, "an offer")));
    co_return offers;
}

} // namespace tandivo::pricing
