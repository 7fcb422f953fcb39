#include "core/off_thread_workers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <pthread.h>
#endif

namespace tandivo {

namespace {

// Two would do for the parses of one screen; a third keeps a long job (a
// document printed, a file checked) from holding up a screen's lists.
constexpr int kThreads = 3;

} // namespace

OffThreadWorkers::OffThreadWorkers(int threads) : m_most(threads > 0 ? threads : 1) {}

OffThreadWorkers::~OffThreadWorkers()
{
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(m_mutex);
        for (Held &held : m_held)
            m_queue.push_back(std::move(held.job));
        m_held.clear();
        m_stopping = true;
        // Nothing ever ran: one thread to drain what waits.
        if (!m_queue.empty() && m_threads.empty())
            m_threads.emplace_back([this] { work(); });
        threads = std::move(m_threads);
    }
    m_wake.notify_all();
    for (std::thread &t : threads)
        t.join();
    m_turnContext.reset();
}

OffThreadWorkers &OffThreadWorkers::shared()
{
    static OffThreadWorkers workers(kThreads);
    return workers;
}

namespace {

// Made before most statics, the process's workers are destroyed after them:
// a job still waiting at exit (a report read for a screen just closed) met
// statics already gone. They drain as each application object goes, while
// everything still lives.
void drainWithApplication()
{
    qAddPostRoutine([] { OffThreadWorkers::shared().drain(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(drainWithApplication)

void OffThreadWorkers::drain()
{
    releaseHeld(true);
    std::unique_lock lock(m_mutex);
    m_none.wait(lock, [this] { return m_pending == 0; });
}

int OffThreadWorkers::pending() const
{
    const std::lock_guard lock(m_mutex);
    return m_pending;
}

// Called with the lock held.
void OffThreadWorkers::startThreadIfNeeded()
{
    // A thread more for as long as the jobs outnumber the idle ones; one at
    // least while jobs are held (it lets them go when the loop does not turn).
    const int waiting = int(m_queue.size()) + (m_held.empty() ? 0 : 1);
    if (m_idle < waiting && int(m_threads.size()) < m_most && !m_stopping)
        m_threads.emplace_back([this] { work(); });
}

void OffThreadWorkers::postJob(std::unique_ptr<Job> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
        ++m_pending;
        startThreadIfNeeded();
    }
    m_wake.notify_one();
}

void OffThreadWorkers::deferJob(std::unique_ptr<Job> job)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        postJob(std::move(job));
        return;
    }
    if (!m_turnContext)
        m_turnContext = std::make_unique<QObject>();
    bool askTurn = false;
    {
        const std::lock_guard lock(m_mutex);
        m_held.push_back({Clock::now() + kHeldAtMost, std::move(job)});
        ++m_pending;
        askTurn = !std::exchange(m_turnAsked, true);
        startThreadIfNeeded();
    }
    // An idle worker waits for the oldest held job's time.
    m_wake.notify_one();
    if (askTurn)
        QMetaObject::invokeMethod(
            m_turnContext.get(), [this] { releaseHeld(true); }, Qt::QueuedConnection);
}

void OffThreadWorkers::releaseHeld(bool all)
{
    {
        const std::lock_guard lock(m_mutex);
        if (all)
            m_turnAsked = false;
        const Clock::time_point now = Clock::now();
        while (!m_held.empty() && (all || m_held.front().until <= now)) {
            m_queue.push_back(std::move(m_held.front().job));
            m_held.pop_front();
        }
        startThreadIfNeeded();
    }
    m_wake.notify_all();
}

void OffThreadWorkers::work()
{
#if defined(__GLIBC__)
    pthread_setname_np(pthread_self(), "tandivo-work");
#endif
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        const auto ready = [this] { return !m_queue.empty() || m_stopping; };
        while (!ready()) {
            if (m_held.empty()) {
                m_wake.wait(lock);
                continue;
            }
            const Clock::time_point until = m_held.front().until;
            if (m_wake.wait_until(lock, until) == std::cv_status::timeout || Clock::now() >= until) {
                lock.unlock();
                releaseHeld(false);
                lock.lock();
            }
        }
        --m_idle;
        if (m_queue.empty())
            return; // stopping, and drained
        std::unique_ptr<Job> job = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        job->run();
        // What the job holds goes here, on this thread.
        job.reset();
        lock.lock();
        if (--m_pending == 0)
            m_none.notify_all();
    }
}

} // namespace tandivo
