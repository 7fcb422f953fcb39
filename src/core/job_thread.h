#pragma once

// A thread of its own for calls that block (the database, the print service,
// serial ports). Jobs run one after another in the order they were posted;
// each returns a QFuture that the caller co_awaits (the result arrives on the
// caller's thread, and a job's exception is rethrown there).
//
//     JobThread worker(QStringLiteral("tandivo-print"));
//     QFuture<bool> done = worker.run<bool>([] { return spool(); });
//     const bool taken = co_await done;

#include <QFuture>
#include <QMutex>
#include <QPromise>
#include <QString>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace tandivo {

// Runs `job` and settles `promise` with its result or its exception.
template <typename T, typename F> void settle(QPromise<T> &promise, F &job)
{
    try {
        if constexpr (std::is_void_v<T>)
            job();
        else
            promise.addResult(job());
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

// What a job posted to a stopping (or stopped) thread ends with: it never runs.
class JobThreadStopped : public std::runtime_error
{
public:
    JobThreadStopped() : std::runtime_error("the job thread has stopped") {}
};

class JobThread
{
public:
    explicit JobThread(const QString &name);
    // stop()
    ~JobThread();
    JobThread(const JobThread &) = delete;
    JobThread &operator=(const JobThread &) = delete;

    // Posts `job`; the future holds its result or exception (JobThreadStopped
    // once stop() has begun: a job posted then would never run).
    template <typename T> QFuture<T> run(std::function<T()> job)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        if (!post([promise, job = std::move(job)]() mutable { settle(*promise, job); })) {
            promise->setException(std::make_exception_ptr(JobThreadStopped()));
            promise->finish();
        }
        return future;
    }

    // Posts `task`, whose result nobody waits for; false (and `task` dropped)
    // once stop() has begun. Any thread may post, the worker too.
    bool post(std::function<void()> task);

    // Runs the jobs posted before it, then ends the thread. Called once, by
    // the owner, never from a job.
    void stop();

private:
    QThread m_thread;
    QMutex m_mutex; // posting and the start of stop() exclude each other; the quit waits on it
    bool m_stopping = false;
    QObject *m_context = nullptr; // lives on the thread; jobs are queued calls to it
};

} // namespace tandivo
