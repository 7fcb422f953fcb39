#pragma once

// Watches the main thread's event loop while it lives: a timer that should
// fire every few milliseconds, and the longest gap between two firings. A
// call that blocked the interface shows as a long gap.
//
// On a loaded machine a gap also holds the time the thread stood ready while
// other processes had the cores. longestStallMs() leaves that out (the
// kernel's per-thread run-queue wait, /proc/thread-self/schedstat): what is
// left is the time the thread worked or waited on something, which load
// does not stretch. Without that file it is the plain gap.

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace tandivo::test {

class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 gapNs = m_since.nsecsElapsed();
            m_since.restart();
            m_longest = std::max(m_longest, gapNs / 1000000);
            const std::optional<qint64> waited = runQueueWaitNs();
            const qint64 queued = waited && m_lastWait ? *waited - *m_lastWait : 0;
            m_lastWait = waited;
            m_longestStall = std::max(m_longestStall, (gapNs - queued) / 1000000);
            ++m_turns;
        });
        m_lastWait = runQueueWaitNs();
        m_since.start();
        m_timer.start();
    }

    qint64 longestGapMs() const { return std::max(m_longest, m_since.elapsed()); }
    // The longest gap without the time the thread waited for a core.
    qint64 longestStallMs() const
    {
        const std::optional<qint64> waited = runQueueWaitNs();
        const qint64 queued = waited && m_lastWait ? *waited - *m_lastWait : 0;
        return std::max(m_longestStall, (m_since.nsecsElapsed() - queued) / 1000000);
    }
    int turns() const { return m_turns; }

private:
    // Nanoseconds this thread has stood ready to run without a core.
    static std::optional<qint64> runQueueWaitNs()
    {
        QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
        if (!stats.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
        bool ok = false;
        const qint64 waited = fields.size() >= 2 ? fields.at(1).toLongLong(&ok) : 0;
        return ok ? std::optional(waited) : std::nullopt;
    }

    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    qint64 m_longestStall = 0;
    std::optional<qint64> m_lastWait;
    int m_turns = 0;
};

} // namespace tandivo::test
