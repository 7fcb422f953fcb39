#pragma once

// A thread of its own for calls that block (the print service, serial
// ports). Jobs run one after another in the order they were posted; each
// returns a QFuture that the caller co_awaits (the result arrives on the
// caller's thread, and a job's exception is rethrown there).

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

namespace tandivo::hardware {

class DeviceThread
{
public:
    explicit DeviceThread(const QString &name);
    // Runs the jobs already posted, then stops the thread.
    ~DeviceThread();
    DeviceThread(const DeviceThread &) = delete;
    DeviceThread &operator=(const DeviceThread &) = delete;

    // Posts `job`; the future holds its result or exception.
    template <typename T> QFuture<T> run(std::function<T()> job)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        post([promise, job = std::move(job)] {
            try {
                if constexpr (std::is_void_v<T>)
                    job();
                else
                    promise->addResult(job());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

private:
    void post(std::function<void()> task);

    QThread m_thread;
    QObject *m_context = nullptr; // lives on the thread; jobs are queued calls to it
};

} // namespace tandivo::hardware
