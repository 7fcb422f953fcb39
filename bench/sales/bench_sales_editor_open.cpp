// Opening the sales editor over the catalogue of 100,000 products, from the
// click to a screen whose pickers offer every product (the pickers' rows made
// and bound, the screen painted), against opening the same editor over a
// catalogue of ten products. Both catalogues are loaded before the rounds, as
// the application's are once the pull has run. Before the rounds, one
// opening is watched: the longest stall of the interface thread from the
// click to ready, and the memory the open screen holds (the heap in use, so
// that memory the heap kept from earlier work is not counted as free).

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "task_wait.h"

#include "core/heap_reuse.h"
#include "data/remote/api_client.h"
#include "features/sales/editor/sales_editor_screen.h"
#include "features/sales/editor/sales_line_table.h"
#include "platform/preferences.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "services/sync/sync_engine.h"
#include "shared/navigation/routes/sales_route_types.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <memory>

using namespace tandivo;

namespace {

// A scope over one catalogue, as the application's (nothing of it is asked
// for over the network but the customers, from a closed port on this machine).
struct Shop
{
    QTemporaryDir dir;
    platform::SettingsPreferences preferences{dir.filePath(QStringLiteral("preferences.ini"))};
    ApiClient client{QStringLiteral("http://127.0.0.1:9")};
    db::AppDatabase &database;
    SyncEngine engine{client, database, preferences};
    AppScope scope{AppScope::Objects{.api = &client, .database = &database, .syncEngine = &engine},
                   AppScope::Makers{.settings = [this] { return std::make_shared<SettingsProvider>(client); }}};
    QWidget window;
    QPixmap canvas{1366, 768};

    explicit Shop(db::AppDatabase &db) : database(db)
    {
        scope.provide<catalog::CatalogProvider>(
            [](AppScope &s) { return std::make_unique<catalog::CatalogProvider>(s.database()); });
        test::wait(scope.shared<catalog::CatalogProvider>().load(), std::chrono::minutes(5));
        window.resize(canvas.size());
        window.show();
    }
    ~Shop()
    {
        QElapsedTimer waited;
        waited.start();
        while (client.unfinished() > 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

    // From the click to a painted screen whose pickers offer the catalogue.
    std::unique_ptr<sales::SalesEditorScreen> open()
    {
        auto editor = std::make_unique<sales::SalesEditorScreen>(
            scope, SalesEditorRoute{.type = QStringLiteral("INVOICE")}, &window);
        editor->resize(window.size());
        editor->show();
        sales::SalesLineTable *table = editor->lineTable();
        const qsizetype expected = scope.shared<catalog::CatalogProvider>().productCount();
        while (table->preparing() || table->products().size() != expected)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        editor->render(&canvas);
        return editor;
    }
};

// A database of the first ten benchmark products.
db::AppDatabase &smallDatabase()
{
    struct Store
    {
        QTemporaryDir dir;
        db::AppDatabase database{db::openConnectionAt(dir.filePath(QStringLiteral("small.sqlite")))};
    };
    static Store *store = [] {
        auto *s = new Store;
        db::ReferenceData data;
        for (const db::CachedProduct &row : bench::productRows().mid(0, 10))
            data.products.push_back(db::CachedProductsCompanion::insert(row.id, row.json));
        test::wait(db::ReferenceStore(s->database).replaceAll(std::move(data)));
        return s;
    }();
    return store->database;
}

std::unique_ptr<Shop> g_large;
std::unique_ptr<Shop> g_small;

void openAndClose(benchmark::State &state, Shop &shop)
{
    for (auto _ : state) {
        std::unique_ptr<sales::SalesEditorScreen> editor = shop.open();
        benchmark::DoNotOptimize(editor.get());
        state.PauseTiming();
        editor.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_OpenOverTheCatalogue(benchmark::State &state)
{
    openAndClose(state, *g_large);
}

void BM_OpenOverTenProducts(benchmark::State &state)
{
    openAndClose(state, *g_small);
}

// Bytes in use on the heap, mapped blocks included.
double heapInUseMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

struct Watched
{
    double addedMb = 0;
    qint64 longestStallMs = 0;
    double readyMs = 0;
};

Watched watchOneOpening()
{
    Watched out;
    const double before = heapInUseMb();
    std::unique_ptr<sales::SalesEditorScreen> editor;
    {
        const bench::StallWatch stall;
        QElapsedTimer clock;
        clock.start();
        editor = g_large->open();
        out.readyMs = double(clock.nsecsElapsed()) / 1e6;
        out.longestStallMs = stall.longestStallMs();
    }
    out.addedMb = heapInUseMb() - before;
    editor.reset();
    QCoreApplication::processEvents();
    return out;
}

constexpr int rounds = 7;
const bench::Pair pair{"BM_OpenOverTheCatalogue", BM_OpenOverTheCatalogue, "BM_OpenOverTenProducts",
                       BM_OpenOverTenProducts};

} // namespace

int main(int argc, char **argv)
{
    keepFreedHeapForReuse();
    QApplication app(argc, argv);
    g_large = std::make_unique<Shop>(bench::catalogueDatabase());
    g_small = std::make_unique<Shop>(smallDatabase());
    g_large->open().reset(); // the first opening makes what every later one reuses (fonts, styles)
    g_small->open().reset();
    const Watched watched = watchOneOpening();
    std::printf("sales editor over %lld products: ready in %.1f ms, %.1f MB held by the screen, longest "
                "interface stall %lld ms\n",
                static_cast<long long>(g_large->scope.shared<catalog::CatalogProvider>().productCount()),
                watched.readyMs, watched.addedMb, static_cast<long long>(watched.longestStallMs));

    bench::registerPairedRounds(pair, rounds, 3);
    const int rc = bench::runAndPrintRatio(argc, argv, [&watched](const bench::Times &t) {
        std::printf("check sales-editor-open-longest-stall-ms %lld 50\n",
                    static_cast<long long>(watched.longestStallMs));
        std::printf("check sales-editor-added-mb %.1f 20\n", watched.addedMb);
        return bench::medianRatio(t, pair, rounds);
    });
    g_small.reset();
    g_large.reset();
    return rc;
}
