#pragma once

// When the freed heap may be handed back to the system. The walk that does
// it holds the lock of the heap the interface thread allocates from for as
// long as it runs (a quarter of a second with a few hundred megabytes free),
// so it waits until the interface has been quiet for a while: no key or
// mouse input, the interface thread not busy, and no work off that thread
// running (its end wakes the interface). Activity re-arms the wait.
//
// Times are given by the caller, so that the rules can be tried with made-up
// ones. Input may be marked from any thread; the other calls come from the
// one thread that waits to walk.

#include <atomic>
#include <chrono>
#include <limits>

namespace tandivo {

class HeapTrimGate
{
public:
    using Time = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::nanoseconds;

    // `quiet`: how long the interface stays quiet before a walk; `busyShare`:
    // the share of the time between two readings the interface thread may
    // spend working and still count as quiet.
    HeapTrimGate(Duration quiet, double busyShare);

    // The user gave input at `at`.
    void inputAt(Time at);
    // The interface thread's CPU time so far, read at `at`. The first reading
    // only sets where the next one counts from.
    void interfaceCpuAt(Time at, Duration cpu);
    // Whether a walk may begin at `now`, with `workRunning` jobs off the
    // interface thread not ended; running work counts as activity at `now`.
    bool mayWalk(Time now, int workRunning);

private:
    void activeAt(Time at);

    Duration m_quiet;
    double m_busyShare;
    static constexpr Time::rep kNever = std::numeric_limits<Time::rep>::min();
    // Nanoseconds of the steady clock.
    std::atomic<Time::rep> m_lastActive{kNever};
    bool m_haveCpu = false;
    Time m_cpuReadAt{};
    Duration m_cpu{};
};

} // namespace tandivo
