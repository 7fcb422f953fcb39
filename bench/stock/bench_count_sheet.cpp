// A count sheet of 10,000 lines. Each round makes the sheet's rows from the
// lines and the products (labels, expectations, search texts), runs a search
// keystroke over them, takes a count keystroke and builds and writes one
// counts request carrying 10,000 counts; against a bare pass that only joins
// each line's key, lower-cases its name and SKU, scans them for the typed
// text and writes the same 10,000 counts as plain JSON text, in paired
// rounds of thread CPU time. Also prints, as "check" lines, the longest
// stall of the interface thread (a 5 ms heartbeat) when the sheet is shown
// with its lines, after a search keystroke and after a count keystroke in a
// field (each the worst of five tries, at most 50 ms).

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "core/json_writer.h"
#include "features/stock/counts/count_sheet_view.h"
#include "services/stock/count_sheet.h"
#include "shared/ui/line_table.h"
#include "shared/ui/search_field.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

using namespace tandivo;
using namespace tandivo::stock;

namespace {

constexpr int kLines = 10000;
const QString kTyped = QStringLiteral("rice 12");

QList<Product> g_products;
QHash<QString, const Product *> g_byId;
QList<StocktakeLine> g_lines;

void makeSheet()
{
    const QStringList kinds{QStringLiteral("Rice"), QStringLiteral("Milo"), QStringLiteral("Sugar"),
                            QStringLiteral("Tee shirt"), QStringLiteral("Soap")};
    g_products.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        Product p;
        p.id = QStringLiteral("p-%1").arg(i);
        p.sku = QStringLiteral("SKU%1").arg(i);
        p.name = QStringLiteral("%1 %2 500 g").arg(kinds.at(i % kinds.size())).arg(i);
        p.barcodes = {QStringLiteral("600%1").arg(i, 10, 10, QLatin1Char('0'))};
        if (i % 4 == 0)
            p.unit = QStringLiteral("kg");
        g_products.append(std::move(p));
    }
    for (const Product &p : std::as_const(g_products))
        g_byId.insert(p.id, &p);
    g_lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        g_lines.append(StocktakeLine{g_products.at(i).id, QString(), double(i % 40), std::nullopt});
}

const Product *lookup(const QString &id)
{
    return g_byId.value(id, nullptr);
}

QList<PendingCount> allCounts(const QList<CountRow> &rows)
{
    QList<PendingCount> counts;
    counts.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        counts.append({rows.at(i).key, double(i % 17) + 0.5});
    return counts;
}

void BM_Sheet(benchmark::State &state)
{
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        QList<CountRow> rows = countRows(g_lines, lookup);
        benchmark::DoNotOptimize(matchingRows(rows, kTyped));
        CountRow &r = rows[kLines / 2];
        r.text = QStringLiteral("12.5");
        benchmark::DoNotOptimize(r.isCounted());
        benchmark::DoNotOptimize(json::writeJson(countsBody(allCounts(rows))));
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

// The least the same answers need.
void BM_BarePass(benchmark::State &state)
{
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        QStringList keys;
        QStringList hay;
        keys.reserve(kLines);
        hay.reserve(kLines);
        for (const StocktakeLine &l : std::as_const(g_lines)) {
            keys.append(l.productId + QLatin1Char('|') + l.variantId);
            const Product *p = lookup(l.productId);
            hay.append((p->name + QLatin1Char('\n') + p->sku).toLower());
        }
        int matches = 0;
        const QString needle = kTyped.toLower();
        for (const QString &h : std::as_const(hay))
            matches += h.contains(needle) ? 1 : 0;
        std::string out = "{\"counts\":[";
        for (int i = 0; i < keys.size(); ++i) {
            out += "{\"productId\":\"" + keys.at(i).left(keys.at(i).size() - 1).toStdString() +
                   "\",\"countedQty\":" + json::formatDouble(double(i % 17) + 0.5) + "},";
        }
        out += "]}";
        benchmark::DoNotOptimize(matches);
        benchmark::DoNotOptimize(out);
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

void turnFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest stall while `step` runs and the window paints; the worst of five tries (a user meets every one).
qint64 stallMs(const std::function<void()> &reset, const std::function<void()> &step)
{
    std::vector<qint64> stalls;
    for (int i = 0; i < 5; ++i) {
        reset();
        turnFor(50);
        const bench::StallWatch watch;
        step();
        turnFor(100);
        stalls.push_back(watch.longestStallMs());
    }
    std::sort(stalls.begin(), stalls.end());
    return stalls.back();
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_Sheet", BM_Sheet, "BM_BarePass", BM_BarePass};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    makeSheet();

    auto *view = new CountSheetView;
    view->resize(1334, 640);
    view->show();
    const qint64 openStall = stallMs([view] { view->setRows({}, lookup); }, [view] { view->setRows(g_lines, lookup); });
    ui::SearchField *search = view->search();
    const qint64 searchStall = stallMs([search] { search->setText(QStringLiteral("rice 1")); },
                                       [search] { search->insert(QStringLiteral("2")); });
    search->clear();
    QAbstractItemModel *model = view->table()->model();
    int typedRow = 0;
    const qint64 countStall = stallMs([] {}, [model, &typedRow] {
        model->setData(model->index(typedRow++ * 37 % kLines, CountSheetView::countedColumn), QStringLiteral("12.5"));
    });
    std::printf("count sheet of %d lines: open stall %lld ms, search keystroke stall %lld ms, count keystroke "
                "stall %lld ms\n",
                kLines, static_cast<long long>(openStall), static_cast<long long>(searchStall),
                static_cast<long long>(countStall));

    bench::registerPairedRounds(kPair, kRounds, 3, true);
    const int code = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check count-sheet-open-stall-ms %lld 50\n", static_cast<long long>(openStall));
        std::printf("check count-sheet-search-stall-ms %lld 50\n", static_cast<long long>(searchStall));
        std::printf("check count-sheet-count-stall-ms %lld 50\n", static_cast<long long>(countStall));
        return bench::medianRatio(t, kPair, kRounds);
    });
    delete view;
    return code;
}
