// Filtering the till's tiles of a 100,000-product catalogue by a typed text
// against a bare case-insensitive substring scan of the same names. The
// subject is what one change of the search box costs: the filter over name,
// SKU and barcodes, the tile model's reset and the grid's item layout. Each
// text is matched afresh (none extends the one before), as after a paste or
// a cleared box; the baseline scans the names for the same texts and keeps
// the positions that match.
// Prints "ratio time(tiles)/time(bare scan)".

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "features/pos/product_grid.h"
#include "features/pos/product_tile_delegate.h"
#include "features/pos/product_tile_model.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/product_pictures.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <vector>

using namespace tandivo;

namespace {

// Narrow, broad, across a field's words, and nothing at all.
const QStringList texts{QStringLiteral("number 4"), QStringLiteral("NAME"), QStringLiteral("7 with"),
                        QStringLiteral("zzz")};

QStringList names;
pos::ProductTileModel *model = nullptr;
pos::ProductGrid *grid = nullptr;

void BM_BareScan(benchmark::State &state)
{
    qsizetype shown = 0;
    for (auto _ : state) {
        for (const QString &text : texts) {
            const QString needle = text.trimmed();
            std::vector<int> kept;
            kept.reserve(size_t(names.size()));
            for (int i = 0; i < names.size(); ++i) {
                if (names.at(i).contains(needle, Qt::CaseInsensitive))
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
    for (const Product &p : provider.products())
        names << p.name;

    catalog::ProductPictures pictures;
    auto *delegate = new pos::ProductTileDelegate(pictures);
    pos::ProductTileModel tiles;
    pos::ProductGrid view(delegate);
    view.setModel(&tiles);
    view.resize(1000, 700);
    view.show();
    tiles.setCatalogue(provider.products());
    QCoreApplication::processEvents();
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
