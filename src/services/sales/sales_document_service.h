#pragma once

// Saving sales documents on the service. A new document goes straight to
// "/sales-orders" and, when no answer comes, into the outbox as a
// "sales_order" (uploaded later under the same client UUID, so the service
// keeps it once). The edit of a quotation and a correction need the line:
// no answer is an OfflineException, nothing is queued. Refusals reach the
// caller as ApiException.
//
//     SalesDocumentService docs(scope.api(), scope.syncEngine());
//     if (co_await docs.create(draft, m_createKey) == Submitted::queued) ... "saved on this device"
//     co_await docs.correct(order.id, draft);   // draft.reason set

#include "services/sales/sales_document_draft.h"
#include "services/sync/action_key.h"
#include "services/sync/submitted.h"

#include <QCoro/QCoroTask>

namespace tandivo {

class ApiClient;
class SyncEngine;

class SalesDocumentService
{
public:
    SalesDocumentService(ApiClient &api, SyncEngine &engine) : m_api(api), m_engine(engine) {}

    // POST "/sales-orders" under the key's "clientUuid" (the same document
    // saved again after a failure keeps it), else queued; the key is done
    // once it was sent or queued.
    QCoro::Task<Submitted> create(SalesDocumentDraft draft, ActionKey key);
    // The till's sale: written to the outbox as a "sales_order" under the
    // key's client UUID (uploaded later, never posted straight); that UUID.
    // The key is done once it is written.
    QCoro::Task<QString> enqueue(SalesDocumentDraft draft, ActionKey key);
    // PUT "/sales-orders/<id>": the body without "reason".
    QCoro::Task<> updateQuotation(QString id, SalesDocumentDraft draft);
    // POST "/sales-orders/<id>/correct": the body with "reason".
    QCoro::Task<> correct(QString id, SalesDocumentDraft draft);

private:
    ApiClient &m_api;
    SyncEngine &m_engine;
};

} // namespace tandivo
