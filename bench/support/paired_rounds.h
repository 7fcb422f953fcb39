#pragma once

// A subject and its baseline timed in alternating rounds: the order is
// swapped every round, so that a burst of load on the machine, or the heap
// left by the other run, weighs on both. The ratio is the median of the
// rounds' ratios.

#include "bench_ratio.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tandivo::bench {

using BenchFn = void (*)(benchmark::State &);

struct Pair
{
    std::string subject;
    BenchFn subjectFn;
    std::string baseline;
    BenchFn baselineFn;
};

// Registers `rounds` rounds of the pair, each run `iterations` times, in
// milliseconds. With manualTime each run reports its own times
// (State::SetIterationTime), for instance the process's CPU time.
void registerPairedRounds(const Pair &pair, int rounds, int iterations, bool manualTime = false);

// CPU time of the calling thread, in seconds. Single-threaded rounds report
// it (manualTime): on a machine shared with other work the wall clock also
// counts the time the thread waited for a core.
double threadCpuSeconds();

// The time of a run by its registered name (the report adds the run options).
double timeOf(const Times &times, const std::string &name);

// The median over the rounds of subject time ÷ baseline time; prints it with
// the median times and the spread of the rounds' ratios.
double medianRatio(const Times &times, const Pair &pair, int rounds);

} // namespace tandivo::bench
