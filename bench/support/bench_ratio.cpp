/*
 * Runs the registered benchmarks, keeps each one's time while the console report prints, and turns
 * the times into a closing ratio line. The reporter fills a map by benchmark name, which is handed
 * to the caller's function once all runs are over. An exception from that function gives exit code
 * 1 and no ratio line.
 */
#include "bench_ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace tandivo::bench {

namespace {

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    // No colours: the last line must read exactly "ratio <value>".
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            // Aggregates and failed runs are left out; a name reported twice keeps its later time.
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime() * multiplier(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    static double multiplier(benchmark::TimeUnit u)
    {
        // The adjusted time comes in the run's own unit: 2.5 ms becomes 2.5 * 1e6 = 2,500,000 ns.
        switch (u) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }
    Times times;
};

} // namespace

int runAndPrintRatio(int argc, char **argv, const std::function<double(const Times &)> &ratio)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double value = 0;
    try {
        // Called before the ratio is printed, so lines the function prints itself come ahead of
        // it.
        value = ratio(reporter.times);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "could not compute the ratio: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    std::printf("ratio %.3f\n", value);
    return 0;
}

int runAndPrintRatio(int argc, char **argv, const std::string &subject, const std::string &baseline)
{
    return runAndPrintRatio(argc, argv, [&](const Times &t) {
        auto find = [&](const std::string &name) {
            auto it = t.find(name);
            // Stops a division by zero; the overload above catches the throw.
            if (it == t.end() || it->second <= 0)
                throw std::runtime_error("no time for " + name);
            return it->second;
        };
        return find(subject) / find(baseline);
    });
}

} // namespace tandivo::bench
