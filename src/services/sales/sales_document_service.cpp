/*
 * Sends sales document drafts by two routes. New documents go through the sync engine under a
 * client UUID drawn from the action key, while edits and corrections go straight to the API client
 * without a key. Each method first settles whether the draft carries a reason, because toJson()
 * writes that key whenever it is set.
 */
#include "services/sales/sales_document_service.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "services/sync/submit_or_queue.h"
#include "services/sync/sync_engine.h"

namespace tandivo {

QCoro::Task<Submitted> SalesDocumentService::create(SalesDocumentDraft draft, ActionKey key)
{
    draft.reason.reset();
    boost::json::object body = draft.toJson();
    // Must come before the body is moved into the call below, since the UUID is drawn from its
    // content.
    const QString uuid = key.uuidFor(body);
    QCoro::Task<SubmitOutcome> sending =
        submitOrQueue(m_engine, documents::salesOrder, std::move(body), uuid);
    const SubmitOutcome out = co_await std::move(sending);
    // An exception from the await skips this, which leaves the key pending for a retry.
    key.done();
    co_return out.how;
}

QCoro::Task<QString> SalesDocumentService::enqueue(SalesDocumentDraft draft, ActionKey key)
{
    draft.reason.reset();
    boost::json::object body = draft.toJson();
    const QString uuid = key.uuidFor(body);
    QCoro::Task<QString> writing = m_engine.enqueue(documents::salesOrder, std::move(body), uuid);
    QString written = co_await std::move(writing);
    key.done();
    co_return written;
}

QCoro::Task<> SalesDocumentService::updateQuotation(QString id, SalesDocumentDraft draft)
{
    draft.reason.reset();
    const QString path = apiPath(u"/sales-orders/%1", {id});
    co_await m_api.put(path, draft.toJson());
}

QCoro::Task<> SalesDocumentService::correct(QString id, SalesDocumentDraft draft)
{
    // toJson() leaves out an unset reason, so a missing one becomes a null QString to keep the key
    // in the body.
    if (!draft.reason)
        draft.reason = QString();
    const QString path = apiPath(u"/sales-orders/%1/correct", {id});
    co_await m_api.post(path, draft.toJson());
}

} // namespace tandivo
