#include "paired_rounds.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tandivo::bench {

namespace {

std::string roundName(const std::string &stem, int round)
{
    return stem + "/" + std::to_string(round);
}

// The time of a run by its registered name; the report adds the run options.
double timeOf(const Times &times, const std::string &name)
{
    for (const auto &[runName, ns] : times)
        if (runName == name || runName.rfind(name + "/", 0) == 0)
            return ns;
    throw std::runtime_error("no time for " + name);
}

} // namespace

void registerPairedRounds(const Pair &pair, int rounds, int iterations)
{
    const auto add = [&](const std::string &name, BenchFn fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->Iterations(iterations);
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
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r)
        ratios.push_back(timeOf(times, roundName(pair.subject, r)) /
                         timeOf(times, roundName(pair.baseline, r)));
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

} // namespace tandivo::bench
