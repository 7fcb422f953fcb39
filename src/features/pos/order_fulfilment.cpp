/*
 * Sends noted order ids to the service and strikes them off once their request is settled. note()
 * fills the shared billed list and send() walks it, while the going set keeps two overlapping
 * sends from requesting the same id. isBilled() and unbilled() read that list too, so an order
 * stays left out until it is struck off.
 */
#include "features/pos/order_fulfilment.h"

#include "data/remote/api_exception.h"
#include "services/restaurant/restaurant_service.h"

namespace tandivo::pos {

namespace {

// Whether the order needs no further request.
QCoro::Task<bool> fulfilOnce(ApiClient &api, QString orderId)
{
    try {
        QCoro::Task<> sent = RestaurantService(api).fulfil(std::move(orderId));
        co_await std::move(sent);
        co_return true;
    } catch (const ApiException &e) {
        // A 404 settles the order, a 503 keeps it for another try.
        co_return e.statusCode() < 500; // refused for good, or already fulfilled
    } catch (...) {
        co_return false; // no answer: it may not have reached the service
    }
}

QCoro::Task<> sendAll(ApiClient &api, std::shared_ptr<OrderFulfilment::Ids> ids)
{
    // A copy, because the list may grow or shrink while a request is awaited. The loop therefore
    // asks the live sets again, and an id noted meanwhile waits for the next send.
    const QStringList billed = ids->billed;
    for (const QString &id : billed) {
        if (ids->going.contains(id) || !ids->billed.contains(id))
            continue;
        ids->going.insert(id);
        QCoro::Task<bool> request = fulfilOnce(api, id);
        const bool settled = co_await std::move(request);
        ids->going.remove(id);
        if (settled)
            ids->billed.removeAll(id);
    }
}

} // namespace

void OrderFulfilment::note(const QString &orderId)
{
    if (!m_ids->billed.contains(orderId))
        m_ids->billed.append(orderId);
}

bool OrderFulfilment::isBilled(const QString &orderId) const
{
    return m_ids->billed.contains(orderId);
}

bool OrderFulfilment::hasUnsent() const
{
    for (const QString &id : std::as_const(m_ids->billed)) {
        if (!m_ids->going.contains(id))
            return true;
    }
    return false;
}

QCoro::Task<> OrderFulfilment::send(ApiClient &api)
{
    return sendAll(api, m_ids);
}

QList<WaitingOrder> OrderFulfilment::unbilled(QList<WaitingOrder> waiting) const
{
    waiting.removeIf([this](const WaitingOrder &o) { return isBilled(o.id); });
    return waiting;
}

} // namespace tandivo::pos
