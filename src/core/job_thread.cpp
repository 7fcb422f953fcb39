#include "core/job_thread.h"

namespace tandivo {

JobThread::JobThread(const QString &name) : m_context(new QObject)
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

JobThread::~JobThread()
{
    stop();
}

bool JobThread::post(std::function<void()> task)
{
    // Another thread (or a job) may post while stop() runs: without the lock
    // its job could land behind the quit, or on a context already deleted.
    const QMutexLocker lock(&m_mutex);
    if (m_stopping)
        return false;
    QMetaObject::invokeMethod(m_context, std::move(task), Qt::QueuedConnection);
    return true;
}

void JobThread::stop()
{
    {
        const QMutexLocker lock(&m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
        // Queued after every job already posted, so those still run and
        // settle their futures; the thread then ends its loop. Qt wakes the
        // thread's event dispatcher after the event is queued: a busy worker
        // could take the quit at once and delete its dispatcher under that
        // wake-up, so the quit waits for this lock, held until the post is
        // done.
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                { const QMutexLocker posted(&m_mutex); }
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
    }
    m_thread.wait();
    delete m_context;
    m_context = nullptr;
}

} // namespace tandivo
