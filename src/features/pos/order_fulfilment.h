#pragma once

// The waiting orders billed at this till that the service has not yet marked
// fulfilled. A billed order is marked exactly once: its id is noted as soon
// as its sale is recorded, whoever sends first (the checkout after the
// receipt, else the next read of the waiting orders) owns the request, and a
// request that gets no answer leaves the id noted for the next try. Until
// the service has taken it the till leaves the order out of the waiting
// orders, so a paid order cannot be loaded and billed again.
//
// One long-lived object (the scope's): it outlives the till that billed.
//
//     fulfilment.note(orderId);            // the sale is in the outbox
//     co_await fulfilment.send(scope.api());

#include "services/restaurant/waiting_order.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace tandivo {
class ApiClient;
}

namespace tandivo::pos {

class OrderFulfilment
{
public:
    void note(const QString &orderId);
    bool isBilled(const QString &orderId) const;
    bool hasUnsent() const;

    // Marks every noted order fulfilled, one request at a time; an order
    // whose request is already on its way is left to it. An answered refusal
    // ends the order's tries (the service has settled it); no answer, or a
    // failure of the service itself, keeps it for the next send.
    QCoro::Task<> send(ApiClient &api);

    // The waiting orders without the billed ones.
    QList<WaitingOrder> unbilled(QList<WaitingOrder> waiting) const;

    struct Ids
    {
        QStringList billed;  // noted, not yet taken by the service
        QSet<QString> going; // a request is on its way
    };

private:
    // Shared with a running send, which may outlive this object in teardown.
    std::shared_ptr<Ids> m_ids = std::make_shared<Ids>();
};

} // namespace tandivo::pos
