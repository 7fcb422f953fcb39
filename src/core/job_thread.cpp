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

void JobThread::post(std::function<void()> task)
{
    Q_ASSERT(m_context);
    QMetaObject::invokeMethod(m_context, std::move(task), Qt::QueuedConnection);
}

void JobThread::stop()
{
    if (!m_context)
        return;
    // Queued after every job already posted, so those still run and settle
    // their futures; the thread then ends its loop.
    post([] { QThread::currentThread()->quit(); });
    m_thread.wait();
    delete m_context;
    m_context = nullptr;
}

} // namespace tandivo
