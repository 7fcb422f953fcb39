/*
 * Writes a payment's body and submits it through submitOrQueue under a uuid from the caller's key,
 * returning how it went.
 */
#include "services/sales/customer_payment.h"

#include "core/json_convert.h"
#include "services/sync/document_kinds.h"
#include "services/sync/submit_or_queue.h"

namespace tandivo {

boost::json::object CustomerPayment::toJson() const
{
    boost::json::object o;
    o["salesOrderId"] = json::toJsonString(salesOrderId);
    o["customerId"] = json::toJsonValue(customerId);
    o["amount"] = amount;
    o["method"] = json::toJsonString(method);
    return o;
}

QCoro::Task<Submitted> receiveCustomerPayment(SyncEngine &engine, CustomerPayment payment, ActionKey key)
{
    boost::json::object body = payment.toJson();
    // Taken before the body is moved into the submission.
    const QString uuid = key.uuidFor(body);
    QCoro::Task<SubmitOutcome> sending = submitOrQueue(engine, documents::payment, std::move(body), uuid);
    const SubmitOutcome outcome = co_await std::move(sending);
    // Reached once the payment is posted or queued; an exception skips it, leaving the key's uuid
    // for a retry.
    key.done();
    co_return outcome.how;
}

} // namespace tandivo
