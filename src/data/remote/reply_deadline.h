#pragma once

// Waiting for a network reply with a total deadline.
//
// QCoro's waitForFinished(timeout) must not be used: its "finished" slot is a
// queued call, so when the reply finishes in the same turn as the deadline
// the call already in the queue still runs after the timed-out coroutine has
// freed its awaiter (a crash seen under load). Here the deadline aborts the
// reply instead, and the coroutine only ever resumes on "finished".

#include <QCoro/QCoroTask>

#include <chrono>

class QNetworkReply;

namespace tandivo {

// True when `reply` finished on its own within `deadline`; false when the
// deadline aborted it (it has then finished with OperationCanceledError).
QCoro::Task<bool> finishedWithin(QNetworkReply *reply, std::chrono::milliseconds deadline);

} // namespace tandivo
