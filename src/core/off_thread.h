#pragma once

// Work that must not hold up the interface thread (reading and checking a
// large file): run on a thread of its own and awaited on the caller's thread.
//
//     const ImportFileCheck check = co_await runOffThread([path] { return readAndCheck(path); });
//
// `work` must not touch widgets or other objects of the caller's thread. An
// exception it throws reaches the awaiting caller. The thread ends with the
// work and deletes itself.

#include "core/job_thread.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <QPromise>
#include <QThread>

#include <type_traits>
#include <utility>

namespace tandivo {

template <typename F> QCoro::Task<std::invoke_result_t<F>> runOffThread(F work)
{
    using T = std::invoke_result_t<F>;
    QPromise<T> promise;
    QFuture<T> done = promise.future();
    QThread *thread = QThread::create([promise = std::move(promise), work = std::move(work)]() mutable {
        promise.start();
        settle(promise, work);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    if constexpr (std::is_void_v<T>) {
        co_await std::move(done);
    } else {
        T result = co_await std::move(done);
        co_return result;
    }
}

} // namespace tandivo
