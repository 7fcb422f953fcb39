#pragma once

// Watches the main thread's event loop while it lives: a timer that should
// fire every few milliseconds, and the longest gap between two firings. A
// call that blocked the interface shows as a long gap.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace tandivo::test {

class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_since.restart());
            ++m_turns;
        });
        m_since.start();
        m_timer.start();
    }

    qint64 longestGapMs() const { return std::max(m_longest, m_since.elapsed()); }
    int turns() const { return m_turns; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    int m_turns = 0;
};

} // namespace tandivo::test
