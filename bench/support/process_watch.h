#pragma once

// What a large-data benchmark prints beside its times: the peak resident
// memory a piece of work added, and the longest stall of the main thread's
// event loop while it ran (a heartbeat timer that should fire every 5 ms).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace tandivo::bench {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unreadable.
inline long statusKb(const std::string &field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

// Peak resident memory added from construction to peakAddedMb().
class PeakWatch
{
public:
    PeakWatch()
    {
        // Resets the peak (VmHWM) to the current size.
        std::ofstream("/proc/self/clear_refs") << "5";
        m_start = statusKb("VmRSS");
    }
    double peakAddedMb() const { return double(std::max(0L, statusKb("VmHWM") - m_start)) / 1024.0; }

private:
    long m_start = 0;
};

class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_since.restart()); });
        m_since.start();
        m_timer.start();
    }
    // The longest gap between two beats, less the beat itself.
    qint64 longestStallMs() const { return std::max<qint64>(0, std::max(m_longest, m_since.elapsed()) - 5); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Runs `work` once and prints the peak resident memory it added and the
// longest stall of the main thread's event loop meanwhile (all of it when the
// work runs on the main thread without returning to the loop).
template <typename F> void printWatched(const char *what, F &&work)
{
    const PeakWatch peak;
    const StallWatch stall;
    work();
    std::printf("%s: peak added %.1f MB, longest main-thread stall %lld ms\n", what, peak.peakAddedMb(),
                static_cast<long long>(stall.longestStallMs()));
}

} // namespace tandivo::bench
