#pragma once

// Documents that must survive a lost line but are normally posted straight
// to the service (sales documents, payments, stock adjustments, goods
// receipts, supplier payments, cash entries):
//
//     const SubmitOutcome out = co_await submitOrQueue(engine, documents::payment, payment);
//     if (out.how == Submitted::queued) ... "saved, will be sent later"

#include "services/sync/document_kinds.h"
#include "services/sync/submitted.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <QString>

namespace tandivo {

class SyncEngine;

// Writes `body` to the outbox as that kind under a new client UUID (held
// from this process's uploads), then posts it to the kind's path with that
// UUID in "clientUuid". An answer marks the row uploaded and gives (reply,
// sent). No answer (OfflineException) leaves it pending, so a post that did
// reach the service is recognised when the queued copy arrives, and gives
// (none, queued); a till killed while the post is on its way uploads it after
// the restart the same way. A refusal (ApiException) and every other failure
// take the row out again and reach the caller unchanged.
QCoro::Task<SubmitOutcome> submitOrQueue(SyncEngine &engine, DocumentKind kind, boost::json::object body);

// The same under a UUID the caller made when the user confirmed, so that a
// retry of that one action after a failure carries the same "clientUuid".
QCoro::Task<SubmitOutcome> submitOrQueue(SyncEngine &engine, DocumentKind kind, boost::json::object body,
                                         QString clientUuid);

} // namespace tandivo
