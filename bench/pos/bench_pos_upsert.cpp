// upsertProduct (the record, the code index and the row written) in a
// catalogue of 100,000 products against the same in one of 1,000: the same
// 50 products saved in turn, each with a new barcode, in both.
// Prints "ratio time(100,000)/time(1,000)".

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "core/heap_reuse.h"
#include "core/json.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "services/catalog/catalog_provider.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <boost/json/array.hpp>

#include <cstdio>
#include <vector>

using namespace tandivo;

namespace {

// Must stay at least savedPerIteration, so that the products saved are already in the small
// catalogue too.
constexpr int smallCount = 1000;
constexpr int savedPerIteration = 50;

catalog::CatalogProvider *large = nullptr;
catalog::CatalogProvider *small = nullptr;

// The first products of both catalogues, as the editor hands them over.
const std::vector<boost::json::object> &savedObjects()
{
    // Parsed once, on the first call. The watched run in main makes that call, so the timed loops
    // find the objects ready.
    static const std::vector<boost::json::object> objects = [] {
        std::vector<boost::json::object> out;
        for (int i = 0; i < savedPerIteration; ++i)
            out.push_back(json::parse(bench::productRows().at(i).json).as_object());
        return out;
    }();
    return objects;
}

void saveAll(benchmark::State &state, catalog::CatalogProvider &catalog)
{
    // Shared by both benchmarks and kept between their runs, so no barcode number comes twice: if
    // one run ends at 50, the next starts at 51, whichever catalogue it saves to.
    static int edit = 0;
    for (auto _ : state) {
        for (const boost::json::object &saved : savedObjects()) {
            // A copy, because the save consumes its object while the shared originals serve every
            // iteration.
            boost::json::object o = saved;
            // The number is new on each save, while the second code is the same on all 50
            // products, so the index also meets a code with many owners.
            o["barcodes"] = boost::json::array{std::to_string(++edit), "shared-code"};
            test::wait(catalog.upsertProduct(std::move(o)));
        }
    }
    // Looked up after the timed loop: the newest number is found only if the last save reached the
    // code index.
    if (!catalog.byScannedCode(QString::number(edit)))
        state.SkipWithError("the last saved code is not found");
    state.SetItemsProcessed(int64_t(state.iterations()) * savedPerIteration);
}

void BM_UpsertLarge(benchmark::State &state)
{
    saveAll(state, *large);
}

void BM_UpsertSmall(benchmark::State &state)
{
    saveAll(state, *small);
}

constexpr int rounds = 7;
const bench::Pair pair{"BM_UpsertLarge", BM_UpsertLarge, "BM_UpsertSmall", BM_UpsertSmall};

} // namespace

int main(int argc, char **argv)
{
    // The heap as the application keeps it.
    keepFreedHeapForReuse();
    QCoreApplication app(argc, argv);
    catalog::CatalogProvider largeCatalog(bench::catalogueDatabase());
    test::wait(largeCatalog.load(), std::chrono::minutes(2));

    QTemporaryDir dir;
    db::AppDatabase smallDatabase(db::openConnectionAt(dir.filePath(QStringLiteral("small.sqlite"))));
    db::ReferenceData data;
    // The same rows, from the start, that savedObjects takes its 50 from, so both catalogues
    // update existing products.
    for (int i = 0; i < smallCount; ++i)
        data.products.push_back(db::CachedProductsCompanion::insert(bench::productRows().at(i).id,
                                                                    bench::productRows().at(i).json));
    // The rows have to be stored before smallCatalog loads from this database.
    test::wait(db::ReferenceStore(smallDatabase).replaceAll(std::move(data)));
    catalog::CatalogProvider smallCatalog(smallDatabase);
    test::wait(smallCatalog.load());
    large = &largeCatalog;
    small = &smallCatalog;
    std::printf("%lld and %lld products\n", qlonglong(large->codeIndex().size()),
                qlonglong(small->codeIndex().size()));

    // The lambda captures nothing and reaches the catalogue through the global, so large must be
    // set by now. These saves keep the products' own barcodes.
    bench::printWatched("50 saves at 100,000 products", [] {
        for (const boost::json::object &saved : savedObjects())
            test::wait(large->upsertProduct(saved));
    });
    bench::registerPairedRounds(pair, rounds, 5);
    return bench::runAndPrintRatio(argc, argv,
                                   [](const bench::Times &t) { return bench::medianRatio(t, pair, rounds); });
}
