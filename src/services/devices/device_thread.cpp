#include "services/devices/device_thread.h"

namespace tandivo::hardware {

DeviceThread::DeviceThread(const QString &name) : m_context(new QObject)
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

DeviceThread::~DeviceThread()
{
    // Queued after every job already posted, so those still run and finish
    // their futures; the thread then ends its loop.
    post([] { QThread::currentThread()->quit(); });
    m_thread.wait();
    delete m_context;
}

void DeviceThread::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_context, std::move(task), Qt::QueuedConnection);
}

} // namespace tandivo::hardware
