#pragma once

// Money a customer pays against the balance of one sales document. It goes
// through the outbox-backed submission, so it can be taken with the line down.
//
//     const Submitted how = co_await receiveCustomerPayment(
//         scope.syncEngine(), {.salesOrderId = order.id, .customerId = order.customerId,
//                              .amount = 50, .method = QStringLiteral("cash")}, m_paymentKey);

#include "services/sync/action_key.h"
#include "services/sync/submitted.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace tandivo {

class SyncEngine;

struct CustomerPayment
{
    QString salesOrderId;
    std::optional<QString> customerId; // the document's own customer
    double amount = 0;
    QString method; // "cash", "card", "mobile_money" or "bank"

    // {"salesOrderId","customerId","amount","method"}; the submission adds "clientUuid".
    boost::json::object toJson() const;
};

// Posts the payment to "/payments" under the key's "clientUuid" (the same
// payment given again after a failure keeps it), or queues it as a "payment"
// when no answer comes; the key is done then. A refusal reaches the caller;
// nothing is queued then.
QCoro::Task<Submitted> receiveCustomerPayment(SyncEngine &engine, CustomerPayment payment, ActionKey key);

} // namespace tandivo
