#pragma once

// Recording refunds on the service. A refund goes straight to the service,
// never into the outbox: its money leaves the drawer now, so the cashier
// must know it was recorded. Each attempt carries the client UUID of its
// action key, and the service keeps one refund per UUID. The attempt is a
// kept action (send_action.h): written to the database before it is sent and
// taken away once the service answered, so an attempt whose answer never
// came (also across a crash of the till) is settled - sent again under its
// own UUID - before its invoice is refunded again, and the money is never
// paid back twice. The same lines of the same invoice confirmed again, also
// after a restart, take up the kept attempt's UUID; the way the money goes
// back is no part of the key.
//
//     RefundService refunds(scope.api(), scope.syncEngine());
//     if (co_await refunds.refund(draft, m_refundKey) == RefundOutcome::earlierRecorded) ...

#include "data/local/kept_actions.h"
#include "services/sales/refund_draft.h"
#include "services/sync/action_key.h"

#include <boost/json/object.hpp>

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;
class SyncEngine;

// A refund attempt whose outcome is not known yet, as it was sent.
struct KeptRefund
{
    QString clientUuid;
    QString invoiceId;
    boost::json::object body;
    db::KeptAction row; // as kept
};

// What confirming a refund did: recorded it, or found that an earlier
// attempt against the invoice was recorded (nothing else sent).
enum class RefundOutcome { recorded, earlierRecorded };

class RefundService
{
public:
    // The client and the engine must outlive the service.
    RefundService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // The oldest unsettled attempt against the invoice, if any.
    QCoro::Task<std::optional<KeptRefund>> kept(QString invoiceId);
    // Sends the kept attempt again under its client UUID: true when the
    // service has it (now or from before), false when it refused it; either
    // way it is settled and forgotten. No answer (notReached) throws and the
    // attempt stays kept.
    QCoro::Task<bool> settle(KeptRefund attempt);
    // Settles a kept attempt of another selection first (earlierRecorded when
    // the service had it: what is left has changed, nothing more is sent);
    // then records the draft under the key's UUID, the kept attempt's when
    // it takes back the same lines. Throws as record does; the key is done
    // once the refund was taken.
    QCoro::Task<RefundOutcome> refund(RefundDraft draft, ActionKey key);
    // Keeps the draft under the key's pending UUID, then posts it to
    // "/sales-orders". Completes when the service took it (its answer is not
    // read) and the attempt is forgotten; a refusal forgets it too and
    // throws ApiException; no answer keeps it and throws.
    QCoro::Task<> record(RefundDraft draft, ActionKey key);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

// Whether the kept attempt takes back the same lines of the same invoice as
// the draft: then confirming the draft is a retry of that attempt (under its
// UUID, also with another way of paying back), not a new refund.
bool sameRefund(const KeptRefund &kept, const RefundDraft &draft);

} // namespace tandivo
