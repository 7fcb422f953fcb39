// The product catalogue at 100,000 products: a key typed in its search (the
// list model filtered over every name, SKU and barcode, the list laid out
// and painted at 1334x600) against a bare lower-cased substring scan of the
// same search texts. Also prints, as "check" lines for scripts/bench, the
// longest stall of the interface thread (a 5 ms heartbeat) when the
// catalogue is shown, after the first key of a search, when the editor
// readies a product (its draft, the code look-up through the code index and
// the body of the save) and when a saved product goes into the catalogue
// and the list shown; each the worst of five tries (a user meets every one).

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "core/heap_reuse.h"
#include "core/off_thread.h"
#include "features/stock/catalogue/catalog_delegate.h"
#include "features/stock/catalogue/catalog_model.h"
#include "services/catalog/catalog_provider.h"
#include "services/products/product_draft.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace tandivo;

const QStringList kTyped{QStringLiteral("milo"), QStringLiteral("prd_1234"), QStringLiteral("600"),
                         QStringLiteral("zzz"), QStringLiteral("a")};
const QString kFirstKey = QStringLiteral("a");

struct Shown
{
    catalog::CatalogProvider *catalogue = nullptr;
    stock::CatalogModel model;
    stock::CatalogDelegate delegate{nullptr};
    QListView view;
    QPixmap canvas{1334, 600};
    stock::CatalogModel::Keys keys;

    explicit Shown(catalog::CatalogProvider &c) : catalogue(&c)
    {
        keys = stock::CatalogModel::keysFor(c.products());
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        // As the product list lays its rows out.
        stock::layOutCatalogRows(view);
        view.resize(canvas.size());
        view.show();
    }

    void type(const QString &typed)
    {
        model.setFilter(stock::catalogQuery(typed), std::nullopt);
        QCoreApplication::processEvents();
        view.viewport()->render(&canvas);
    }
};

std::unique_ptr<Shown> g_shown;

void BM_BareScan(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &typed : kTyped) {
            const QString needle = typed.toLower();
            int hits = 0;
            for (const QString &text : *g_shown->keys)
                hits += text.contains(needle) ? 1 : 0;
            benchmark::DoNotOptimize(hits);
        }
    }
}

void BM_FilterCatalogue(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &typed : kTyped) {
            g_shown->type(typed);
            benchmark::DoNotOptimize(g_shown->model.rowCount());
        }
        state.PauseTiming();
        g_shown->type(QString());
        state.ResumeTiming();
    }
}

// The longest stall of the interface thread while `work` runs and the event
// loop then turns for 200 ms; the worst of five tries, each after `reset`.
qint64 stallMs(const std::function<void()> &work, const std::function<void()> &reset)
{
    std::vector<qint64> stalls;
    for (int i = 0; i < 5; ++i) {
        reset();
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        const bench::StallWatch watch;
        work();
        QEventLoop loop;
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
        stalls.push_back(watch.longestStallMs());
    }
    std::sort(stalls.begin(), stalls.end());
    return stalls.back();
}

constexpr int kRounds = 9;
const bench::Pair kPair{"BM_FilterCatalogue", BM_FilterCatalogue, "BM_BareScan", BM_BareScan};

} // namespace

int main(int argc, char **argv)
{
    keepFreedHeapForReuse();
    QApplication app(argc, argv);
    catalog::CatalogProvider catalogue(bench::catalogueDatabase());
    test::wait(catalogue.load(), std::chrono::minutes(2));
    g_shown = std::make_unique<Shown>(catalogue);
    std::printf("%lld products\n", qlonglong(catalogue.productCount()));

    // The catalogue shown: its search texts are made off the interface
    // thread; what remains is the model given them and the list painted.
    const qint64 openStall = stallMs(
        [] {
            g_shown->model.setProducts(g_shown->catalogue->products(), g_shown->keys);
            g_shown->type(QString());
        },
        [] { g_shown->model.setProducts({}); });
    const qint64 keyStall = stallMs([] { g_shown->type(kFirstKey); }, [] { g_shown->type(QString()); });
    // The editor readied for a product: its draft, a code looked up as a
    // scan into the code field does, and the body a save sends.
    const Product edited = catalogue.products().at(catalogue.productCount() / 2);
    const qint64 editorStall = stallMs(
        [&] {
            ProductDraft draft = ProductDraft::of(edited);
            draft.applyStoredPrices(edited, {});
            benchmark::DoNotOptimize(g_shown->catalogue->byScannedCode(u"prd_150000"));
            benchmark::DoNotOptimize(draft.toJson(BusinessKind::shop, {}));
        },
        [] {});
    // A saved product going into the catalogue (the index, the row, the
    // listeners) and into the list shown with a search typed, as the product
    // list takes it: the new snapshot's keys made off this thread, then the
    // snapshot and its keys set in one step, laid out and painted.
    int edit = 0;
    g_shown->type(QStringLiteral("milo"));
    const qint64 upsertStall = stallMs(
        [&] {
            ProductDraft draft = ProductDraft::of(edited);
            draft.codes << QStringLiteral("bench-%1").arg(++edit);
            boost::json::object saved = draft.toJson(BusinessKind::shop, {});
            saved["id"] = boost::json::string(edited.id.toStdString());
            test::wait(g_shown->catalogue->upsertProduct(std::move(saved)));
            const catalog::ProductList products = g_shown->catalogue->products();
            stock::CatalogModel::Keys keys =
                test::wait(runOffThread([products] { return stock::CatalogModel::keysFor(products); }));
            g_shown->model.setProducts(products, std::move(keys));
            g_shown->type(QStringLiteral("milo"));
        },
        [] {});
    g_shown->type(QString());
    bench::registerPairedRounds(kPair, kRounds, 5);
    const int rc = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        const double ratio = bench::medianRatio(t, kPair, kRounds);
        std::printf("check catalogue-open-stall-ms %lld 50\n", static_cast<long long>(openStall));
        std::printf("check catalogue-first-key-stall-ms %lld 50\n", static_cast<long long>(keyStall));
        std::printf("check editor-ready-stall-ms %lld 50\n", static_cast<long long>(editorStall));
        std::printf("check save-upsert-stall-ms %lld 50\n", static_cast<long long>(upsertStall));
        return ratio;
    });
    g_shown.reset();
    return rc;
}
