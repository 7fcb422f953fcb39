// Filtering the till's tiles of a 100,000-product catalogue by a typed text
// against a bare scan of the same prepared search texts. The subject is what
// one change of the search box costs: the filter over name, SKU and
// barcodes, the tile model's reset and the grid's item layout. Each text is
// matched afresh (none extends the one before), as after a paste or a
// cleared box. The baseline gets what the filter has: each offered
// product's name, SKU and barcodes in lower case, made once outside the
// timed region as the filter's are (their making, off the interface thread,
// is printed apart), and keeps the positions that hold the lower-cased text.
// Prints "ratio time(tiles)/time(bare scan)".

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "features/pos/catalogue/product_grid.h"
#include "features/pos/catalogue/product_tile_delegate.h"
#include "features/pos/catalogue/product_tile_model.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/product_pictures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace tandivo;

namespace {

// Narrow, broad, across a field's words, and nothing at all.
const QStringList texts{QStringLiteral("number 4"), QStringLiteral("NAME"), QStringLiteral("7 with"),
                        QStringLiteral("zzz")};

// Per offered product, as the filter prepares them.
QStringList searchTexts;
pos::ProductTileModel *model = nullptr;
pos::ProductGrid *grid = nullptr;

void BM_BareScan(benchmark::State &state)
{
    qsizetype shown = 0;
    for (auto _ : state) {
        for (const QString &text : texts) {
            const QString needle = text.trimmed().toLower();
            std::vector<int> kept;
            kept.reserve(size_t(searchTexts.size()));
            for (int i = 0; i < searchTexts.size(); ++i) {
                if (searchTexts.at(i).contains(needle))
                    kept.push_back(i);
            }
            shown += qsizetype(kept.size());
            benchmark::DoNotOptimize(kept.data());
        }
    }
    benchmark::DoNotOptimize(shown);
}

void BM_TileFilter(benchmark::State &state)
{
    qsizetype shown = 0;
    for (auto _ : state) {
        for (const QString &text : texts) {
            model->setFilter(QStringLiteral("All"), text);
            grid->doItemsLayout();
            shown += model->rowCount();
        }
    }
    benchmark::DoNotOptimize(shown);
}

constexpr int rounds = 7;
const bench::Pair pair{"BM_TileFilter", BM_TileFilter, "BM_BareScan", BM_BareScan};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    catalog::CatalogProvider provider(bench::catalogueDatabase());
    test::wait(provider.load(), std::chrono::minutes(5));
    for (const Product &p : provider.products()) {
        if (p.isIngredient)
            continue;
        QString text = p.name.toLower();
        text += QLatin1Char('\n');
        text += p.sku.toLower();
        for (const QString &code : p.barcodes) {
            text += QLatin1Char('\n');
            text += code.toLower();
        }
        searchTexts << text;
    }

    catalog::ProductPictures pictures;
    auto *delegate = new pos::ProductTileDelegate(pictures);
    pos::ProductTileModel tiles;
    pos::ProductGrid view(delegate);
    view.setModel(&tiles);
    view.resize(1000, 700);
    view.show();
    {
        QElapsedTimer preparing;
        preparing.start();
        bench::StallWatch stall;
        // As the till hands it over: a share of the catalogue's snapshot.
        tiles.setCatalogue([shared = provider.codeIndex().products()] { return shared; });
        while (!tiles.hasCatalogue())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        std::printf("a catalogue prepared for the tiles: %lld ms, longest main-thread stall %lld ms\n",
                    qlonglong(preparing.elapsed()), qlonglong(stall.longestStallMs()));
        std::printf("check tiles_prepared_stall_ms %lld 50\n", qlonglong(stall.longestStallMs()));
    }
    model = &tiles;
    grid = &view;
    std::printf("%lld products\n", qlonglong(provider.products().size()));
    bench::printWatched("one change of the search box", [] {
        model->setFilter(QStringLiteral("All"), texts.at(1));
        grid->doItemsLayout();
    });

    bench::registerPairedRounds(pair, rounds, 5);
    return bench::runAndPrintRatio(argc, argv,
                                   [](const bench::Times &t) { return bench::medianRatio(t, pair, rounds); });
}
