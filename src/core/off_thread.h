#pragma once

// Work that must not hold up the interface thread (reading and checking a
// large file): run on one of a few worker threads (off_thread_workers.h) and
// awaited on the caller's thread.
//
//     const ImportFileCheck check = co_await runOffThread([path] { return readAndCheck(path); });
//
// `work` must not touch widgets or other objects of the caller's thread. An
// exception it throws reaches the awaiting caller. What `work` holds is let
// go on the worker, as soon as it has run, as releaseOffThread lets a value go.
//
// releaseOffThread lets a large value go (tens of thousands of records take
// longer to free than a frame lasts): its last copy is freed on a worker,
// its blocks merged into the free heap as they go (BulkFree, heap_reuse.h),
// and the heap it held is handed back to the system soon after. Called on
// the interface thread, the free starts on the loop's next turn, once the
// widgets torn down with it are gone.
//
//     releaseOffThread(std::exchange(m_orders, {}));

#include "core/heap_reuse.h"
#include "core/job_thread.h"
#include "core/off_thread_workers.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <QFutureWatcher>
#include <QPromise>

#include <atomic>
#include <memory>
#include <optional>

#include <type_traits>
#include <utility>

namespace tandivo {

namespace detail {

// Ends on a later turn of the loop even when `future` has already finished:
// a warm worker can end a short job before its caller awaits it, and code
// that starts a task expects to run on before what follows the task's await.
template <typename Box> QCoro::Task<> laterTurnAfter(QFuture<Box> future)
{
    QFutureWatcher<Box> watcher;
    auto ended = qCoro(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(std::move(future)); // a finished future is told by a posted event
    co_await std::move(ended);
}

} // namespace detail

template <typename F> QCoro::Task<std::invoke_result_t<F>> runOffThread(F work)
{
    using T = std::invoke_result_t<F>;
    // The result comes boxed and is moved out: the future keeps its own copy
    // of a value until its last watcher goes, here, and a copy of a parsed
    // answer is a deep one; its last copy would be freed on this thread.
    using Box = std::conditional_t<std::is_void_v<T>, void, std::shared_ptr<T>>;
    QPromise<Box> promise;
    QFuture<Box> done = promise.future();
    // A walk of the freed heap waits for the work: its end wakes the interface.
    heapWorkStarted();
    OffThreadWorkers::shared().post([promise = std::move(promise), work = std::move(work)]() mutable {
        // Moved in here so that they go with this call, on the worker.
        QPromise<Box> settling = std::move(promise);
        std::optional<F> job(std::move(work));
        settling.start();
        if constexpr (std::is_void_v<T>) {
            settle(settling, *job);
        } else {
            auto boxed = [&job] { return std::make_shared<T>((*job)()); };
            settle(settling, boxed);
        }
        {
            // What it held (a list moved in, an answer read) goes as a released value does.
            const BulkFree merged;
            job.reset();
        }
        heapWorkEnded();
    });
    co_await detail::laterTurnAfter(done);
    if constexpr (std::is_void_v<T>) {
        co_await std::move(done);
    } else {
        std::shared_ptr<T> result = co_await std::move(done);
        co_return std::move(*result);
    }
}

namespace detail {
inline std::atomic<int> releasesRunning{0};
} // namespace detail

// Frees begun by releaseOffThread that have not ended yet (a benchmark waits
// for none before it times the next round).
inline int releasesRunning()
{
    return detail::releasesRunning.load(std::memory_order_acquire);
}

template <typename T> void releaseOffThread(T value)
{
    detail::releasesRunning.fetch_add(1, std::memory_order_relaxed);
    heapWorkStarted();
    OffThreadWorkers::shared().postAfterThisTurn([value = std::move(value)]() mutable {
        {
            const BulkFree merged;
            T gone = std::move(value);
        }
        returnFreedHeapSoon();
        detail::releasesRunning.fetch_sub(1, std::memory_order_release);
        heapWorkEnded();
    });
}

} // namespace tandivo
