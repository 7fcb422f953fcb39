#include "platform/notifications/turn_queue.h"

#include <QCoro/QCoroSignal>

namespace tandivo::platform {

QCoro::Task<TurnQueue::Turn> TurnQueue::take(std::shared_ptr<TurnQueue> queue)
{
    // Taken as the call is made (the task runs at once up to its first wait).
    const quint64 ticket = queue->m_given++;
    while (queue->m_serving != ticket)
        co_await qCoro(queue.get(), &TurnQueue::passed);
    co_return Turn(queue);
}

void TurnQueue::pass()
{
    ++m_serving;
    // Posted: the next step then starts from the event loop, not inside the
    // end of the one before.
    QMetaObject::invokeMethod(this, &TurnQueue::passed, Qt::QueuedConnection);
}

} // namespace tandivo::platform
