#pragma once

// The offers the service runs now, as the till prices with them.
//
//     QList<Offer> offers = co_await OfferService(scope.api()).active();

#include "services/pricing/offer.h"

#include <QCoro/QCoroTask>

#include <QList>

namespace tandivo {
class ApiClient;
}

namespace tandivo::pricing {

class OfferService
{
public:
    // The client must outlive the service's requests.
    explicit OfferService(ApiClient &client) : m_client(client) {}

    // GET "/promotions/active", each element read by Offer::fromJson. Fails
    // with json::FormatError when the answer is not a list of offers.
    QCoro::Task<QList<Offer>> active();

private:
    ApiClient &m_client;
};

} // namespace tandivo::pricing
