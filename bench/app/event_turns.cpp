/*
 * Polls a condition from a timer inside a nested event loop, so the caller blocks while events
 * keep running.
 */
#include "event_turns.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace tandivo::test {

bool turnUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(2);
    bool held = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The condition is asked before the clock, so one that comes true late still counts.
        if (done()) {
            held = true;
            loop.quit();
        } else if (waited.elapsed() > timeoutMs) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    return held;
}

} // namespace tandivo::test
