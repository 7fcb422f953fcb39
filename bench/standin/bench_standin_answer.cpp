// One of the stand-in's long answers at shop scale (standin_shop.h), asked
// over loopback as the application asks it (TANDIVO_STANDIN_ANSWER names
// which): "analytics" (the reports of the last 30 days), "invoices" (the
// invoices report of the last 30 days), "statements" (profit and loss, the
// balance sheet and the trial balance of the last 30 days) or "journal" (the
// journal entries of the last 30 days).
//
// Timed: each answer read whole, against a bare read of the same number of
// bytes in the same chunks from a server that holds them ready. Printed: the
// first byte and the whole of each answer, its size, and the stand-in's
// resident memory before and after; a "check" line per answer for its first
// byte against the goal of 1 s. The ratio is the worst answer's time over its
// bare read's.
//
//   TANDIVO_STANDIN_STORE=/tmp/standin-shop bench_standin_analytics  (the grown
//     store kept there and taken again by the next run)

#include "bench_ratio.h"
#include "standin_shop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tandivo::bench;

namespace {

constexpr double kFirstByteGoalMs = 1000;
constexpr int kDays = 30;

std::vector<std::pair<std::string, std::string>> asked()
{
    const std::string answer = TANDIVO_STANDIN_ANSWER;
    if (answer == "analytics")
        return {{"analytics", "/reports/analytics?" + StandinShop::lastDays(kDays)}};
    if (answer == "invoices")
        return {{"invoices", "/reports/invoices?" + StandinShop::lastDays(kDays)}};
    if (answer == "statements")
        return {{"profit_loss", "/accounting/reports/profit-loss?" + StandinShop::lastDaysPlain(kDays)},
                {"balance_sheet", "/accounting/reports/balance-sheet?asOf=" +
                                      StandinShop::lastDaysPlain(1).substr(StandinShop::lastDaysPlain(1).size() - 10)},
                {"trial_balance", "/accounting/reports/trial-balance?" + StandinShop::lastDaysPlain(kDays)}};
    return {{"journal", "/accounting/journal-entries?" + StandinShop::lastDaysPlain(kDays)}};
}

std::unique_ptr<StandinShop> g_shop;
std::map<std::string, std::unique_ptr<BareServer>> g_bare;
std::map<std::string, FetchTimes> g_worst;

void answer(benchmark::State &state, const std::string &name, const std::string &path)
{
    for (auto _ : state) {
        const FetchTimes t = g_shop->fetch(path);
        if (t.status != 200) {
            state.SkipWithError("the answer failed");
            return;
        }
        FetchTimes &worst = g_worst[name];
        worst.firstByteMs = std::max(worst.firstByteMs, t.firstByteMs);
        worst.wholeMs = std::max(worst.wholeMs, t.wholeMs);
        worst.bytes = t.bytes;
        state.SetIterationTime(t.wholeMs / 1000.0);
    }
}

// The time of the run whose name starts so.
double timeOf(const Times &times, const std::string &prefix)
{
    for (const auto &[name, time] : times)
        if (name.rfind(prefix, 0) == 0)
            return time;
    throw std::runtime_error("no run " + prefix);
}

void bareRead(benchmark::State &state, const std::string &name)
{
    for (auto _ : state)
        state.SetIterationTime(g_bare.at(name)->fetchMs() / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    g_shop = std::make_unique<StandinShop>();
    const double before = g_shop->residentMb();
    const auto answers = asked();
    for (const auto &[name, path] : answers) {
        // Once to learn its size; the first asking counts among the rounds below.
        const FetchTimes first = g_shop->fetch(path);
        std::printf("%s: first asking %.0f ms to the first byte, %.0f ms whole, %zu bytes (status %d)\n",
                    name.c_str(), first.firstByteMs, first.wholeMs, first.bytes, first.status);
        g_worst[name] = first;
        g_bare[name] = std::make_unique<BareServer>(first.bytes);
        benchmark::RegisterBenchmark(("answer/" + name).c_str(), answer, name, path)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("bare/" + name).c_str(), bareRead, name)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    return runAndPrintRatio(argc, argv, [&](const Times &times) {
        double ratio = 0;
        for (const auto &[name, path] : answers) {
            const FetchTimes &w = g_worst[name];
            std::printf("%s: worst first byte %.0f ms, whole %.0f ms, %zu bytes\n", name.c_str(), w.firstByteMs,
                        w.wholeMs, w.bytes);
            std::printf("check %s_first_byte_ms %.0f %.0f\n", name.c_str(), w.firstByteMs, kFirstByteGoalMs);
            ratio = std::max(ratio, timeOf(times, "answer/" + name + "/") / timeOf(times, "bare/" + name + "/"));
        }
        std::printf("stand-in resident memory: %.0f MB before the answers, %.0f MB after\n", before,
                    g_shop->residentMb());
        g_bare.clear();
        g_shop.reset();
        return ratio;
    });
}
