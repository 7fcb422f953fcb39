#pragma once

// Recording refunds on the service. A refund goes straight to the service,
// never into the outbox: its money leaves the drawer now, so the cashier
// must know it was recorded. Each draft carries a client UUID, and the
// service keeps one refund per UUID, so a retry after a lost answer cannot
// refund twice.
//
//     RefundService refunds(scope.api());
//     co_await refunds.record(draft, attempt.uuidFor(draft));

#include "services/sales/refund_draft.h"

#include <QCoro/QCoroTask>

#include <QString>

namespace tandivo {

class ApiClient;

class RefundService
{
public:
    explicit RefundService(ApiClient &api);

    // POST "/sales-orders" with the draft under `clientUuid`. Completes when
    // the service took it (its answer is not read); a refusal throws
    // ApiException and no answer OfflineException.
    QCoro::Task<> record(RefundDraft draft, QString clientUuid);

private:
    ApiClient &m_api;
};

// The client UUID of a refund the cashier confirms: the one of the last
// attempt while it is not yet recorded and its draft takes back the same
// lines of the same invoice (a retry, also with another way of paying back:
// an attempt whose answer was lost may have been recorded, and a new UUID
// would pay the money back twice), else a new one.
class RefundAttempt
{
public:
    QString uuidFor(const RefundDraft &draft);
    // The attempt was recorded: the next confirmation is a new refund.
    void recorded();

private:
    std::optional<RefundDraft> m_draft;
    QString m_uuid;
};

} // namespace tandivo
