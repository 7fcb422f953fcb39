// Product::fromJson over 100,000 product texts (parse included) against a bare
// parse of the same texts. The ratio is the cost of the records over the parse.
// Each round is timed by the thread's CPU time (all the work is on it).

#include "bench_ratio.h"
#include "core/heap_reuse.h"
#include "core/json.h"
#include "data/models/product.h"
#include "paired_rounds.h"
#include "product_texts.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

namespace bj = boost::json;
namespace json = tandivo::json;
using tandivo::bench::productCount;
using tandivo::bench::productTexts;

// Both parse with the application's own reader, so that the ratio is the cost
// the records add to loading products.
void BM_BareParse(benchmark::State &state)
{
    const auto &all = productTexts();
    for (auto _ : state) {
        const double start = tandivo::bench::threadCpuSeconds();
        for (const std::string &t : all) {
            bj::value v = json::parse(std::string_view(t));
            benchmark::DoNotOptimize(v);
        }
        state.SetIterationTime(tandivo::bench::threadCpuSeconds() - start);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * productCount);
}

void BM_ProductFromJson(benchmark::State &state)
{
    const auto &all = productTexts();
    for (auto _ : state) {
        const double start = tandivo::bench::threadCpuSeconds();
        for (const std::string &t : all) {
            const bj::value v = json::parse(std::string_view(t));
            tandivo::Product p = tandivo::Product::fromJson(v.get_object());
            benchmark::DoNotOptimize(p);
        }
        state.SetIterationTime(tandivo::bench::threadCpuSeconds() - start);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * productCount);
}

constexpr int rounds = 7;
const tandivo::bench::Pair pair{"BM_ProductFromJson", BM_ProductFromJson, "BM_BareParse", BM_BareParse};

} // namespace

int main(int argc, char **argv)
{
    // The heap as the application keeps it.
    tandivo::keepFreedHeapForReuse();
    // Texts built and the heap grown once before timing, so that the first
    // round does not pay for it.
    for (const std::string &t : productTexts()) {
        const bj::value v = json::parse(std::string_view(t));
        benchmark::DoNotOptimize(tandivo::Product::fromJson(v.get_object()));
    }
    tandivo::bench::registerPairedRounds(pair, rounds, 2, true);
    return tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        return tandivo::bench::medianRatio(t, pair, rounds);
    });
}
