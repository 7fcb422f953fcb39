/*
 * Input, a busy interface thread and running work each push one atomic time of last activity
 * forward; a walk may begin once that time lies the quiet span back.
 */
#include "core/heap_trim_gate.h"

namespace tandivo {

HeapTrimGate::HeapTrimGate(Duration quiet, double busyShare) : m_quiet(quiet), m_busyShare(busyShare) {}

void HeapTrimGate::activeAt(Time at)
{
    const Time::rep ns = std::chrono::duration_cast<Duration>(at.time_since_epoch()).count();
    Time::rep seen = m_lastActive.load(std::memory_order_relaxed);
    // The latest wins: an earlier time marked late must not shorten the wait.
    while (seen < ns && !m_lastActive.compare_exchange_weak(seen, ns, std::memory_order_relaxed)) {
    }
}

void HeapTrimGate::inputAt(Time at)
{
    activeAt(at);
}

void HeapTrimGate::interfaceCpuAt(Time at, Duration cpu)
{
    if (m_haveCpu && at > m_cpuReadAt) {
        // With a limit of 0.2, 30 ms of CPU over 100 ms gives 0.3 and restarts the wait.
        const double share = double((cpu - m_cpu).count()) / double((at - m_cpuReadAt).count());
        if (share > m_busyShare)
            activeAt(at);
    }
    m_haveCpu = true;
    m_cpuReadAt = at;
    m_cpu = cpu;
}

bool HeapTrimGate::mayWalk(Time now, int workRunning)
{
    if (workRunning > 0) {
        // Stamped at each look, so the quiet span counts from the last look that saw work.
        activeAt(now);
        return false;
    }
    const Time::rep last = m_lastActive.load(std::memory_order_relaxed);
    // Tested apart: subtracting the smallest 64-bit value below would overflow.
    if (last == kNever)
        return true;
    return now - Time(Duration(last)) >= m_quiet;
}

} // namespace tandivo
