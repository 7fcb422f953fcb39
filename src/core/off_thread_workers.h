#pragma once

// The few long-lived threads that runOffThread and releaseOffThread hand
// their work to (off_thread.h). A thread made for each job got a heap of its
// own from the C library whenever jobs overlapped: what a parse freed stayed
// in that heap, and the next parse, landing on another, grew the process
// again. The same few threads keep their heaps, and the next job reuses what
// the last one freed; they never allocate from the interface thread's heap.
//
// Jobs run in the order posted, as many at once as there are threads.
// Destroying the workers runs what was posted (the queue drains), then ends
// the threads. The process's workers drain as the application object goes,
// so that no job still runs once the statics are destroyed at exit.

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace tandivo {

class OffThreadWorkers
{
public:
    // A job that may be moved only (it holds a promise or a value to free).
    class Job
    {
    public:
        virtual ~Job() = default;
        virtual void run() = 0;
    };

    // Threads are started as jobs need them, up to `threads`.
    explicit OffThreadWorkers(int threads);
    // Runs every job posted (deferred ones too), then ends the threads.
    ~OffThreadWorkers();
    OffThreadWorkers(const OffThreadWorkers &) = delete;
    OffThreadWorkers &operator=(const OffThreadWorkers &) = delete;

    // The process's workers.
    static OffThreadWorkers &shared();

    template <typename F> void post(F work) { postJob(std::make_unique<Callable<F>>(std::move(work))); }

    // As post(), but on the interface thread the job starts only on the next
    // turn of its event loop (or, when the loop does not turn, after
    // `kHeldAtMost`): a screen being torn down frees its widgets on the
    // interface thread, and a free started meanwhile off it would fight it
    // for the heap's lock. Elsewhere it is post().
    template <typename F> void postAfterThisTurn(F work)
    {
        deferJob(std::make_unique<Callable<F>>(std::move(work)));
    }

    // Jobs posted whose run has not ended.
    int pending() const;

    // Runs every job posted (deferred ones too) and waits until none is
    // left; the threads stay for what comes later.
    void drain();

    static constexpr std::chrono::milliseconds kHeldAtMost{200};

private:
    template <typename F> class Callable final : public Job
    {
    public:
        explicit Callable(F f) : m_f(std::move(f)) {}
        void run() override { m_f(); }

    private:
        F m_f;
    };

    using Clock = std::chrono::steady_clock;
    struct Held
    {
        Clock::time_point until;
        std::unique_ptr<Job> job;
    };

    void postJob(std::unique_ptr<Job> job);
    void deferJob(std::unique_ptr<Job> job);
    void releaseHeld(bool all);
    void startThreadIfNeeded();
    void work();

    const int m_most;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_none; // m_pending came down to 0
    std::deque<std::unique_ptr<Job>> m_queue;
    std::deque<Held> m_held; // the interface thread's, until its next turn; oldest first
    bool m_turnAsked = false;
    // The interface thread's: its queued calls go with it (none reaches workers that are gone).
    std::unique_ptr<QObject> m_turnContext;
    std::vector<std::thread> m_threads;
    int m_idle = 0;
    int m_pending = 0;
    bool m_stopping = false;
};

} // namespace tandivo
