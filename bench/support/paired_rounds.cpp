/*
 * Registers each side of a pair as one named run per round, and later finds the times again under
 * those names. Registration and evaluation share nothing but the name built from stem and round
 * number, so the evaluation may not ask for more rounds than were registered: a time that is not
 * found ends it with an exception.
 */
#include "paired_rounds.h"

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace tandivo::bench {

namespace {

std::string roundName(const std::string &stem, int round)
{
    return stem + "/" + std::to_string(round);
}

// Needs at least one element. With an even count it returns the upper of the two middle values, 3
// for {1, 2, 3, 4}.
double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

double timeOf(const Times &times, const std::string &name)
{
    // The slash after the name keeps round 1 from matching round 10, while a name with run options
    // appended, such as "X/1/iterations:1", still matches "X/1".
    for (const auto &[runName, ns] : times)
        if (runName == name || runName.rfind(name + "/", 0) == 0)
            return ns;
    throw std::runtime_error("no time for " + name);
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void registerPairedRounds(const Pair &pair, int rounds, int iterations, bool manualTime)
{
    const auto add = [&](const std::string &name, BenchFn fn) {
        benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(name.c_str(), fn)
                                                ->Unit(benchmark::kMillisecond)
                                                ->Iterations(iterations);
        if (manualTime)
            b->UseManualTime();
    };
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            add(roundName(pair.baseline, r), pair.baselineFn);
            add(roundName(pair.subject, r), pair.subjectFn);
        } else {
            add(roundName(pair.subject, r), pair.subjectFn);
            add(roundName(pair.baseline, r), pair.baselineFn);
        }
    }
}

double medianRatio(const Times &times, const Pair &pair, int rounds)
{
    std::vector<double> ratios, subject, baseline;
    for (int r = 0; r < rounds; ++r) {
        subject.push_back(timeOf(times, roundName(pair.subject, r)));
        baseline.push_back(timeOf(times, roundName(pair.baseline, r)));
        ratios.push_back(subject.back() / baseline.back());
    }
    // Both iterators point into ratios, which must keep its order until they are printed; medianOf
    // sorts a copy, so they still mark the extremes.
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    const double median = medianOf(ratios);
    std::printf("%s / %s: median %.1f ms / %.1f ms, ratio median %.3f, spread %.3f..%.3f over %d rounds\n",
                pair.subject.c_str(), pair.baseline.c_str(), medianOf(subject) / 1e6,
                medianOf(baseline) / 1e6, median, *lo, *hi, rounds);
    return median;
}

} // namespace tandivo::bench
