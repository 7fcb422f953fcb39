#pragma once

// The waiting orders billed at this till that the service has not yet marked
// fulfilled. A billed order is marked exactly once: its id is noted as soon
// as its sale is recorded, whoever sends first (the checkout after the
// receipt, else the next read of the waiting orders) owns the request, and a
// request that gets no answer leaves the id noted for the next try. Until
// the service has taken it the till leaves the order out of the waiting
// orders, so a paid order cannot be loaded and billed again.
//
// The noted ids are also kept in the database (`billed_orders`), so that a
// till closed or stopped before the service took a request still knows them
// after a restart: load() reads them once, and whoever filters the waiting
// orders awaits it first.
//
// One long-lived object (the scope's): it outlives the till that billed.
//
//     co_await fulfilment.note(orderId);   // the sale is in the outbox
//     co_await fulfilment.send(scope.api());

#include "core/clock.h"
#include "services/restaurant/waiting_order.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <memory>

namespace tandivo {
class ApiClient;
namespace db {
class AppDatabase;
}
} // namespace tandivo

namespace tandivo::pos {

class OrderFulfilment
{
public:
    // The database and the clock must outlive every task this object started.
    explicit OrderFulfilment(db::AppDatabase &database, const Clock &clock = Clock::system());

    // Reads the ids noted by an earlier run into this one. The read runs
    // once; callers during it wait for it, later callers return at once. A
    // failed read is tried again by the next call.
    QCoro::Task<> load();
    // The stored ids are known (the read succeeded).
    bool isLoaded() const;

    // Notes the billed order: at once for this run, and stored when the task
    // ends (a failed write leaves it noted for this run only).
    QCoro::Task<> note(QString orderId);
    bool isBilled(const QString &orderId) const;
    bool hasUnsent() const;

    // Marks every noted order fulfilled, one request at a time, the stored
    // ones included (after load()); an order whose request is already on its
    // way is left to it. A request the service answered with a refusal of
    // its own ends the order's tries (it is gone or fulfilled already);
    // no answer, a lapsed session or missing right (401, 403), a time-out or
    // rate limit (408, 429), or a failure of the service itself keeps it for
    // the next send.
    QCoro::Task<> send(ApiClient &api);

    // The waiting orders without the billed ones, nor those the service took
    // in this run (a read sent before it took one still lists it).
    QList<WaitingOrder> unbilled(QList<WaitingOrder> waiting) const;

    struct State;

private:
    db::AppDatabase &m_database;
    const Clock &m_clock;
    // Shared with running tasks, which may outlive this object in teardown.
    std::shared_ptr<State> m_state;
};

} // namespace tandivo::pos
