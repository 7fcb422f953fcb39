// Loading the till's catalogue of 100,000 products against a bare parse of
// the same JSON texts, in two pairs that compare like with like:
//   from memory: the records made row by row from each row's UTF-8 text and
//     the code index built from them (what load does with the rows it reads)
//     against a parse of each row's text by the loader's own parser and
//     buffer, both from the same in-memory rows; freeing is counted on both
//     sides (the catalogue is freed within its round, its blocks merged as
//     they go, as the application frees the one a load replaced);
//     handing the freed heap back, which the application does off the
//     interface thread once a reload is in, is not (it is not on the way to
//     the loaded catalogue); both sides on one worker thread, as the
//     application makes its catalogue on the database's worker (a worker's
//     heap is not the main thread's), whose CPU time times each round;
//   from the table: CatalogProvider::load against the same read of the rows
//     (ReferenceStore::eachProduct) with the bare parse of each row.
// The last line is the ratio of the first pair, the stricter one. Before the
// rounds, one load from the table in a fresh heap gives the memory the loaded
// catalogue keeps, the peak the load adds and the longest stall of the main
// thread's event loop while it runs; then reloads of that catalogue give what
// the process keeps after each, as the application runs (the resident size
// as the system counts it: nothing is handed back for the measurement).

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "core/heap_reuse.h"
#include "core/json.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/catalog_row_parser.h"
#include "services/catalog/catalog_rows.h"
#include "services/catalog/code_index.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace tandivo;

namespace {

// The thread every round runs on, one that lives to the end of the process:
// the object whose queued calls it runs.
QObject *roundsThread()
{
    static QObject *const context = [] {
        auto *thread = new QThread;
        thread->start();
        auto *c = new QObject;
        c->moveToThread(thread);
        return c;
    }();
    return context;
}

// The CPU time `work` takes on the rounds' thread.
double cpuSecondsOnRoundsThread(const std::function<void()> &work)
{
    double seconds = 0;
    QMetaObject::invokeMethod(
        roundsThread(),
        [&] {
            const double start = bench::threadCpuSeconds();
            work();
            seconds = bench::threadCpuSeconds() - start;
        },
        Qt::BlockingQueuedConnection);
    return seconds;
}

void BM_BareParseFromMemory(benchmark::State &state)
{
    const QList<bench::Utf8Row> &rows = bench::productRowsUtf8();
    for (auto _ : state) {
        state.SetIterationTime(cpuSecondsOnRoundsThread([&rows] {
            catalog::CatalogRowParser parser;
            for (const bench::Utf8Row &row : rows)
                benchmark::DoNotOptimize(&parser.object(QByteArrayView(row.json)));
        }));
    }
}

// As load does: the records made row by row, the index built, and the ones
// before freed.
void BM_CatalogueFromMemory(benchmark::State &state)
{
    const QList<bench::Utf8Row> &rows = bench::productRowsUtf8();
    for (auto _ : state) {
        state.SetIterationTime(cpuSecondsOnRoundsThread([&rows] {
            catalog::ProductRows reader;
            reader.reserve(rows.size());
            for (const bench::Utf8Row &row : rows)
                reader.add(row.id, QByteArrayView(row.json));
            auto index = std::make_unique<catalog::CodeIndex>(reader.take().blocks);
            benchmark::DoNotOptimize(index.get());
            // As the application frees the catalogue a load replaced.
            const BulkFree merged;
            index.reset();
        }));
    }
}

void BM_BareParseFromTable(benchmark::State &state)
{
    db::AppDatabase &database = bench::catalogueDatabase();
    for (auto _ : state) {
        auto parser = std::make_shared<catalog::CatalogRowParser>();
        test::wait(db::ReferenceStore(database).eachProduct([](qsizetype) {},
                                                            [parser](const QString &, QByteArrayView json) {
                                                                benchmark::DoNotOptimize(
                                                                    &parser->object(json));
                                                            }));
    }
}

void BM_CatalogueFromTable(benchmark::State &state)
{
    catalog::CatalogProvider catalog(bench::catalogueDatabase());
    for (auto _ : state)
        test::wait(catalog.load());
    if (catalog.products().size() != bench::productCount)
        state.SkipWithError("the catalogue lost products");
}

constexpr int reloads = 5;

struct LoadMemory
{
    double keptMb = 0;
    double keptAfterReloadsMb = 0; // the most after any of them
    double peakAddedMb = 0;
    qint64 longestStallMs = 0;
};

// Resident size as the system counts it.
double residentMb()
{
    return double(bench::statusKb("VmRSS")) / 1024.0;
}

LoadMemory measureOneLoad()
{
    LoadMemory out;
    const double before = residentMb();
    auto catalog = std::make_unique<catalog::CatalogProvider>(bench::catalogueDatabase());
    {
        const bench::PeakWatch peak;
        const bench::StallWatch stall;
        test::wait(catalog->load(), std::chrono::minutes(5));
        out.peakAddedMb = peak.peakAddedMb();
        out.longestStallMs = stall.longestStallMs();
    }
    out.keptMb = residentMb() - before;
    if (catalog->products().size() != bench::productCount)
        std::abort();
    for (int reload = 1; reload <= reloads; ++reload) {
        test::wait(catalog->load(), std::chrono::minutes(5));
        // The old catalogue's heap is handed back soon after the load, off its way.
        while (returningFreedHeap())
            QThread::msleep(1);
        out.keptAfterReloadsMb = std::max(out.keptAfterReloadsMb, residentMb() - before);
    }
    if (catalog->products().size() != bench::productCount)
        std::abort();
    return out;
}

constexpr int rounds = 7;
const bench::Pair fromMemory{"BM_CatalogueFromMemory", BM_CatalogueFromMemory, "BM_BareParseFromMemory",
                             BM_BareParseFromMemory};
const bench::Pair fromTable{"BM_CatalogueFromTable", BM_CatalogueFromTable, "BM_BareParseFromTable",
                            BM_BareParseFromTable};

} // namespace

int main(int argc, char **argv)
{
    // The heap as the application keeps it.
    keepFreedHeapForReuse();
    QCoreApplication app(argc, argv);
    // Rows and database made before anything is measured; the memory is
    // measured before the heap has grown for the rounds.
    bench::catalogueDatabase();
    const LoadMemory memory = measureOneLoad();
    std::printf("loaded catalogue: %.1f MB kept (%.0f bytes per product), %.1f MB peak added by the load, "
                "at most %.1f MB kept after each of %d reloads\n",
                memory.keptMb, memory.keptMb * 1024 * 1024 / bench::productCount, memory.peakAddedMb,
                memory.keptAfterReloadsMb, reloads);
    cpuSecondsOnRoundsThread([] {
        catalog::ProductRows warm;
        for (const bench::Utf8Row &row : bench::productRowsUtf8())
            warm.add(row.id, QByteArrayView(row.json));
    });

    bench::registerPairedRounds(fromMemory, rounds, 2, true);
    bench::registerPairedRounds(fromTable, rounds, 1);
    return bench::runAndPrintRatio(argc, argv, [&memory](const bench::Times &t) {
        std::printf("ratio from the table (select included) %.3f\n",
                    bench::medianRatio(t, fromTable, rounds));
        std::printf("check catalogue-kept-mb %.1f 300\n", memory.keptMb);
        std::printf("check catalogue-kept-after-reloads-mb %.1f 300\n", memory.keptAfterReloadsMb);
        std::printf("check catalogue-load-longest-stall-ms %lld 50\n",
                    static_cast<long long>(memory.longestStallMs));
        return bench::medianRatio(t, fromMemory, rounds);
    });
}
