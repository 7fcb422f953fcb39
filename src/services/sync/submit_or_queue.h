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

// Posts `body` to the kind's path with a new client UUID in "clientUuid". An
// answer gives (reply, sent). No answer (OfflineException) writes the
// document to the outbox as that kind with that same UUID, so a post that did
// reach the service is recognised when the queued copy arrives, and gives
// (none, queued). A refusal (ApiException) and every other failure reach the
// caller unchanged; nothing is queued then.
QCoro::Task<SubmitOutcome> submitOrQueue(SyncEngine &engine, DocumentKind kind, boost::json::object body);

// The same under a UUID the caller made when the user confirmed, so that a
// retry of that one action after a failure carries the same "clientUuid".
QCoro::Task<SubmitOutcome> submitOrQueue(SyncEngine &engine, DocumentKind kind, boost::json::object body,
                                         QString clientUuid);

} // namespace tandivo
