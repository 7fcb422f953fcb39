#pragma once

// What the interface thread was doing while it did not turn: a watcher
// thread looks every 5 ms at when the thread last turned and, inside a gap
// longer than `gapMs`, signals it and takes its stack there. A step's
// samples are then told as their most frequent stacks, symbolised by name
// (the benchmark is linked with its symbols exported).
//
//     StallSampler sampler(25);          // made on the interface thread
//     sampler.turned();                  // from that thread's heartbeat
//     sampler.startStep();
//     ...                                // the step
//     sampler.report("purchasing_open"); // stacks seen inside its gaps

#include <atomic>
#include <string>
#include <thread>

namespace tandivo::test {

class StallSampler
{
public:
    explicit StallSampler(double gapMs);
    ~StallSampler();
    StallSampler(const StallSampler &) = delete;
    StallSampler &operator=(const StallSampler &) = delete;

    // The interface thread turned now.
    void turned();
    // Forgets the samples taken so far.
    void startStep();
    // Prints the stacks sampled since startStep(), most frequent first, as
    // "cause <step> <samples>x" lines with a frame a line after each.
    void report(const std::string &step) const;

private:
    void watch();

    std::atomic<long long> m_lastTurnNs{0};
    std::atomic<bool> m_stop{false};
    long long m_gapNs;
    std::thread m_watcher;
};

} // namespace tandivo::test
