#include "features/pos/checkout/order_fulfilment.h"

#include "data/local/billed_order_store.h"
#include "data/remote/api_exception.h"
#include "services/restaurant/restaurant_service.h"

#include <QCoro/QCoroFuture>

#include <QFuture>
#include <QPromise>
#include <QSet>

#include <optional>

namespace tandivo::pos {

struct OrderFulfilment::State
{
    QStringList billed;  // noted, not yet taken by the service
    QSet<QString> going; // a request is on its way
    QSet<QString> taken; // taken by the service in this run: a late read never brings it back
    bool loaded = false; // the stored ids are in `billed`
    std::optional<QFuture<void>> reading; // the read of the stored ids, while it runs
};

namespace {

using FulfilState = OrderFulfilment::State;

// Whether a refusal with this status ends the order's tries. A lapsed
// session, a right taken away, a time-out or a rate limit says nothing about
// the order, and neither does a failure of the service itself.
bool refusalEndsTries(int status)
{
    switch (status) {
    case 401:
    case 403:
    case 408:
    case 429:
        return false;
    default:
        return status < 500;
    }
}

// Whether the order needs no further request.
QCoro::Task<bool> fulfilOnce(ApiClient &api, QString orderId)
{
    try {
        QCoro::Task<> sent = RestaurantService(api).fulfil(std::move(orderId));
        co_await std::move(sent);
        co_return true;
    } catch (const ApiException &e) {
        co_return refusalEndsTries(e.statusCode()); // 404, 409 ...: gone, or fulfilled already
    } catch (...) {
        co_return false; // no answer: it may not have reached the service
    }
}

QCoro::Task<> loadStored(db::AppDatabase &database, std::shared_ptr<FulfilState> state)
{
    if (state->loaded)
        co_return;
    if (state->reading) {
        const QFuture<void> reading = *state->reading;
        co_await reading;
        co_return;
    }
    // Those who come while the read runs wait for this one.
    QPromise<void> done;
    done.start();
    state->reading = done.future();
    try {
        QCoro::Task<QStringList> read = db::BilledOrderStore(database).ids();
        const QStringList stored = co_await std::move(read);
        for (const QString &id : stored) {
            if (!state->billed.contains(id) && !state->taken.contains(id))
                state->billed.append(id);
        }
        state->loaded = true;
    } catch (...) {
        // Not known yet: the next load tries again.
    }
    state->reading.reset();
    done.finish();
}

QCoro::Task<> noteStored(db::AppDatabase &database, std::shared_ptr<FulfilState> state, QString orderId,
                         QDateTime at)
{
    if (!state->billed.contains(orderId))
        state->billed.append(orderId);
    state->taken.remove(orderId);
    try {
        QCoro::Task<> write =
            db::BilledOrderStore(database).add(db::BilledOrdersCompanion::insert(orderId, at));
        co_await std::move(write);
    } catch (...) {
        // Still noted for this run; only a restart before it is taken forgets it.
    }
}

QCoro::Task<> sendAll(ApiClient &api, db::AppDatabase &database, std::shared_ptr<FulfilState> state)
{
    co_await loadStored(database, state);
    const QStringList billed = state->billed;
    for (const QString &id : billed) {
        if (state->going.contains(id) || !state->billed.contains(id))
            continue;
        state->going.insert(id);
        QCoro::Task<bool> request = fulfilOnce(api, id);
        const bool settled = co_await std::move(request);
        state->going.remove(id);
        if (!settled)
            continue;
        state->billed.removeAll(id);
        state->taken.insert(id);
        try {
            QCoro::Task<int> forget = db::BilledOrderStore(database).remove(id);
            co_await std::move(forget);
        } catch (...) {
            // Left stored: after a restart it is sent once more and refused as fulfilled.
        }
    }
}

} // namespace

OrderFulfilment::OrderFulfilment(db::AppDatabase &database, const Clock &clock)
    : m_database(database), m_clock(clock), m_state(std::make_shared<State>())
{}

QCoro::Task<> OrderFulfilment::load()
{
    return loadStored(m_database, m_state);
}

bool OrderFulfilment::isLoaded() const
{
    return m_state->loaded;
}

QCoro::Task<> OrderFulfilment::note(QString orderId)
{
    return noteStored(m_database, m_state, std::move(orderId), m_clock.now());
}

bool OrderFulfilment::isBilled(const QString &orderId) const
{
    return m_state->billed.contains(orderId);
}

bool OrderFulfilment::hasUnsent() const
{
    for (const QString &id : std::as_const(m_state->billed)) {
        if (!m_state->going.contains(id))
            return true;
    }
    return false;
}

QCoro::Task<> OrderFulfilment::send(ApiClient &api)
{
    return sendAll(api, m_database, m_state);
}

QList<WaitingOrder> OrderFulfilment::unbilled(QList<WaitingOrder> waiting) const
{
    // A taken order too: a read sent before the service took it still lists it.
    waiting.removeIf(
        [this](const WaitingOrder &o) { return isBilled(o.id) || m_state->taken.contains(o.id); });
    return waiting;
}

} // namespace tandivo::pos
