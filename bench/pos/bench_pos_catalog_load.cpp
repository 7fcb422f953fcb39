// Loading the till's catalogue of 100,000 products against a bare parse of
// the same JSON texts, in two pairs that compare like with like:
//   from memory: the records and the code index built from the rows already
//     read (what load does after its select) against json::parse of each
//     row's text, both from the same in-memory list of rows;
//   from the table: CatalogProvider::load against the same select followed by
//     the bare parse.
// The last line is the ratio of the first pair, the stricter one.

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "core/json.h"
#include "features/pos/catalog_provider.h"
#include "features/pos/catalog_rows.h"
#include "features/pos/code_index.h"
#include "paired_rounds.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace tandivo;

namespace {

void BM_BareParseFromMemory(benchmark::State &state)
{
    const QList<db::CachedProduct> &rows = bench::productRows();
    for (auto _ : state) {
        for (const db::CachedProduct &row : rows) {
            json::bj::value v = json::parse(row.json);
            benchmark::DoNotOptimize(v);
        }
    }
}

// Freeing the catalogue of the round before is not part of loading one.
void BM_CatalogueFromMemory(benchmark::State &state)
{
    const QList<db::CachedProduct> &rows = bench::productRows();
    for (auto _ : state) {
        auto products = std::make_unique<pos::RowRecords<Product>>(pos::productsFromRows(rows));
        auto index = std::make_unique<pos::CodeIndex>(products->records);
        benchmark::DoNotOptimize(products.get());
        benchmark::DoNotOptimize(index.get());
        state.PauseTiming();
        index.reset();
        products.reset();
        state.ResumeTiming();
    }
}

void BM_BareParseFromTable(benchmark::State &state)
{
    db::AppDatabase &database = bench::catalogueDatabase();
    for (auto _ : state) {
        const QList<db::CachedProduct> rows = test::wait(db::ReferenceStore(database).products());
        for (const db::CachedProduct &row : rows) {
            json::bj::value v = json::parse(row.json);
            benchmark::DoNotOptimize(v);
        }
    }
}

void BM_CatalogueFromTable(benchmark::State &state)
{
    pos::CatalogProvider catalog(bench::catalogueDatabase());
    for (auto _ : state)
        test::wait(catalog.load());
    if (catalog.products().size() != bench::productCount)
        state.SkipWithError("the catalogue lost products");
}

constexpr int rounds = 7;
const bench::Pair fromMemory{"BM_CatalogueFromMemory", BM_CatalogueFromMemory, "BM_BareParseFromMemory",
                             BM_BareParseFromMemory};
const bench::Pair fromTable{"BM_CatalogueFromTable", BM_CatalogueFromTable, "BM_BareParseFromTable",
                            BM_BareParseFromTable};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Rows, database and heap made before timing.
    bench::catalogueDatabase();
    benchmark::DoNotOptimize(pos::productsFromRows(bench::productRows()));

    bench::registerPairedRounds(fromMemory, rounds, 2);
    bench::registerPairedRounds(fromTable, rounds, 1);
    return bench::runAndPrintRatio(argc, argv, [](const bench::Times &t) {
        std::printf("ratio from the table (select included) %.3f\n",
                    bench::medianRatio(t, fromTable, rounds));
        return bench::medianRatio(t, fromMemory, rounds);
    });
}
