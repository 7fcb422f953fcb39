// The product editor at shop scale, each against a bare baseline in the same
// run: a key typed in a component picker over the 100,000 products of the
// catalogue (the rows the picker lists for the text, against the search
// those rows need at the least: each item's label and search text compared
// with the text without regard to case, as the picker matches them, the
// positions of the matches kept), and 20 sizes by 20 colours generated into
// variants with their automatic SKUs and sorted by label (against 400 rows
// made with their SKUs and sorted by a label made beforehand). The ratio
// printed last is the picker's median; the variants' median is a "check"
// line with a budget of its own. Also prints, as a "check" line, the longest
// stall of the interface thread while the package tab's picker gets its
// 100,000 rows (made off the interface thread).

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "core/heap_reuse.h"
#include "features/stock/editor/component_choices.h"
#include "services/catalog/catalog_provider.h"
#include "services/products/product_variants.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace tandivo;

const QStringList kTyped{QStringLiteral("m"), QStringLiteral("mi"), QStringLiteral("mil"), QStringLiteral("milo"),
                         QStringLiteral("prd_1234"), QStringLiteral("600")};

struct Picking
{
    std::shared_ptr<const stock::ComponentChoices> choices;
    QList<PickItem> items;
};

std::unique_ptr<Picking> g_picking;
QStringList g_sizes;
QStringList g_colours;

void BM_PickerKeystroke(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &typed : kTyped) {
            const QList<PickRow> rows = pickRows(g_picking->items, typed, PickRowRules{});
            benchmark::DoNotOptimize(rows.size());
        }
    }
}

void BM_BareScan(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &typed : kTyped) {
            const QString query = typed.trimmed();
            std::vector<qsizetype> hits;
            hits.reserve(size_t(g_picking->items.size()));
            for (qsizetype i = 0; i < g_picking->items.size(); ++i) {
                const PickItem &item = g_picking->items.at(i);
                if (item.label.contains(query, Qt::CaseInsensitive) ||
                    item.searchText.contains(query, Qt::CaseInsensitive))
                    hits.push_back(i);
            }
            benchmark::DoNotOptimize(hits.data());
        }
    }
}

void BM_GenerateVariants(benchmark::State &state)
{
    for (auto _ : state) {
        QList<VariantRow> rows;
        benchmark::DoNotOptimize(generateVariants(rows, g_sizes, g_colours, QStringLiteral("TEE01")));
        benchmark::DoNotOptimize(rows.size());
    }
}

void BM_BareVariantRows(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<std::pair<QString, VariantRow>> rows;
        rows.reserve(size_t(g_sizes.size() * g_colours.size()));
        for (const QString &s : g_sizes)
            for (const QString &c : g_colours) {
                VariantRow r{s, c, QStringLiteral("TEE01-") + s.toUpper() + u'-' + c.toUpper(), QString()};
                rows.emplace_back(s + QStringLiteral(" / ") + c, std::move(r));
            }
        std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        benchmark::DoNotOptimize(rows.size());
    }
}

// The longest stall of the interface thread while `work` runs and the event
// loop then turns for 300 ms; the worst of five tries (a user meets every one).
qint64 stallMs(const std::function<void()> &work)
{
    std::vector<qint64> stalls;
    for (int i = 0; i < 5; ++i) {
        const bench::StallWatch watch;
        work();
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        stalls.push_back(watch.longestStallMs());
    }
    std::sort(stalls.begin(), stalls.end());
    return stalls.back();
}

constexpr int kRounds = 9;
// Generating includes what the bare rows skip: the pairs already listed are
// looked up so that a second Generate adds nothing.
constexpr double kVariantsBudget = 3.0;
const bench::Pair kPicker{"BM_PickerKeystroke", BM_PickerKeystroke, "BM_BareScan", BM_BareScan};
const bench::Pair kVariants{"BM_GenerateVariants", BM_GenerateVariants, "BM_BareVariantRows", BM_BareVariantRows};

} // namespace

int main(int argc, char **argv)
{
    keepFreedHeapForReuse();
    QApplication app(argc, argv);
    catalog::CatalogProvider catalogue(bench::catalogueDatabase());
    test::wait(catalogue.load(), std::chrono::minutes(2));
    std::printf("%lld products\n", qlonglong(catalogue.productCount()));

    const catalog::ProductList products = catalogue.products();
    const QString self = products.at(products.size() / 2).id;
    g_picking = std::make_unique<Picking>();
    g_picking->choices = std::make_shared<const stock::ComponentChoices>(products, self);
    g_picking->items = g_picking->choices->items();
    for (int i = 0; i < 20; ++i) {
        g_sizes << QStringLiteral("Size %1").arg(i + 1);
        g_colours << QStringLiteral("Colour %1").arg(20 - i);
    }

    // A component row's picker given its rows: a fresh list each time, as a
    // newly opened package tab has.
    const qint64 bindStall = stallMs([&] {
        auto choices = std::make_shared<const stock::ComponentChoices>(products, self);
        auto *picker = new SearchPickerField;
        picker->setItemsFrom([choices] { return choices->items(); }, choices->size(), std::nullopt, {});
        picker->lineEdit()->setText(QStringLiteral("milo"));
        picker->deleteLater();
    });

    bench::registerPairedRounds(kPicker, kRounds, 5);
    bench::registerPairedRounds(kVariants, kRounds, 200);
    const int rc = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        const double picker = bench::medianRatio(t, kPicker, kRounds);
        const double variants = bench::medianRatio(t, kVariants, kRounds);
        std::printf("check component-picker-bind-stall-ms %lld 50\n", static_cast<long long>(bindStall));
        std::printf("check variants-generated-ratio %.3f %.1f\n", variants, kVariantsBudget);
        return picker;
    });
    g_picking.reset();
    return rc;
}
