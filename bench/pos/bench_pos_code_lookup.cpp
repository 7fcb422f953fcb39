// Code look-ups at a catalogue of 100,000 products against a bare hash
// look-up of the same keys. The keys are every barcode and SKU (the codes a
// scan can name; variant SKUs are not codes), looked up with byScannedCode as
// stored (capitals and all) and in a shuffled order; the baseline looks the
// same keys up, in the same order, in one QHash that holds them all.
// Prints "ratio time(catalogue)/time(bare hash)".

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "services/catalog/catalog_provider.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace tandivo;

namespace {

catalog::CatalogProvider *shopCatalog = nullptr;

struct Keys
{
    QStringList codes; // barcodes and SKUs
    qsizetype size() const { return codes.size(); }
};

const Keys &keys()
{
    static const Keys all = [] {
        Keys k;
        for (const Product &p : shopCatalog->products()) {
            k.codes += p.barcodes;
            k.codes << p.sku;
        }
        std::mt19937 rng(7);
        std::shuffle(k.codes.begin(), k.codes.end(), rng);
        return k;
    }();
    return all;
}

const QHash<QString, qsizetype> &bareHash()
{
    static const QHash<QString, qsizetype> hash = [] {
        QHash<QString, qsizetype> h;
        h.reserve(keys().size());
        qsizetype i = 0;
        for (const QString &k : keys().codes)
            h.insert(k, i++);
        return h;
    }();
    return hash;
}

void BM_BareHash(benchmark::State &state)
{
    const QHash<QString, qsizetype> &hash = bareHash();
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QString &k : keys().codes)
            found += hash.value(k, -1) >= 0;
        if (found != keys().size())
            state.SkipWithError("a key was not found");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * keys().size());
}

void BM_CatalogueLookUp(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QString &k : keys().codes)
            found += shopCatalog->byScannedCode(k) != nullptr;
        if (found != keys().size())
            state.SkipWithError("a key was not found");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * keys().size());
}

constexpr int rounds = 7;
const bench::Pair pair{"BM_CatalogueLookUp", BM_CatalogueLookUp, "BM_BareHash", BM_BareHash};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    catalog::CatalogProvider provider(bench::catalogueDatabase());
    test::wait(provider.load());
    shopCatalog = &provider;
    std::printf("%lld products, %lld codes\n", qlonglong(provider.products().size()),
                qlonglong(keys().codes.size()));
    bareHash();
    bench::printWatched("looking up every code once", [] {
        qsizetype found = 0;
        for (const QString &k : keys().codes)
            found += shopCatalog->byScannedCode(k) != nullptr;
        benchmark::DoNotOptimize(found);
    });

    bench::registerPairedRounds(pair, rounds, 5);
    return bench::runAndPrintRatio(argc, argv,
                                   [](const bench::Times &t) { return bench::medianRatio(t, pair, rounds); });
}
