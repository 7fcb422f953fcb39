// A count sheet of 10,000 lines. Each round makes the sheet from the lines
// and the products (labels, expectations, search texts, the index by key),
// runs a search keystroke over it, takes a count keystroke and builds and
// writes one counts request carrying 10,000 counts; against a bare pass that
// only joins and indexes each line's key, lower-cases its name and SKU,
// scans them for the typed text and writes the same 10,000 counts as plain
// JSON text, in paired rounds of thread CPU time. Also prints, as "check"
// lines, the longest stall of the interface thread (a 5 ms heartbeat) on the
// sheet of a whole shop (123,583 lines over 100,000 products): shown from the
// service's answer as the count screen reads it (each row made as the
// answer streams in, off the interface thread), a search keystroke until its rows show, a count
// keystroke, and leaving the sheet (each the worst of five tries, at most
// 50 ms); and, for comparison, the stall of the same answer read on the
// interface thread.

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "core/async.h"
#include "core/heap_reuse.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "data/remote/object_array_reader.h"
#include "features/stock/counts/count_sheet_view.h"
#include "services/catalog/product_search_keys.h"
#include "services/stock/count_sheet.h"
#include "shared/ui/line_table.h"
#include "shared/ui/search_field.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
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

// A whole shop's count: the service's answer as text, and the catalogue.
constexpr int kShopProducts = 100000;
constexpr int kShopLines = 123583;
std::string g_shopAnswer;
catalog::ProductList g_shopProducts;
std::shared_ptr<const QStringList> g_shopKeys;
QHash<QString, const Product *> g_shopById;

void makeShop()
{
    QList<Product> products;
    products.reserve(kShopProducts);
    for (int i = 0; i < kShopProducts; ++i) {
        Product p;
        p.id = QStringLiteral("sp-%1").arg(i);
        p.sku = QStringLiteral("SKU-%1").arg(i);
        p.name = QStringLiteral("Shop item %1 500 g").arg(i);
        p.barcodes = {QStringLiteral("700%1").arg(i, 10, 10, QLatin1Char('0'))};
        products.append(std::move(p));
    }
    g_shopProducts = catalog::ProductList::of(std::move(products));
    // Held as the catalogue's list holds them while a count is open.
    g_shopKeys = catalog::productSearchKeys(g_shopProducts);
    for (const Product &p : g_shopProducts)
        g_shopById.insert(p.id, &p);
    std::string out = R"({"id":"st-1","takeNo":"ST-0001","status":"DRAFT","branchId":"br-1","lines":[)";
    for (int i = 0; i < kShopLines; ++i) {
        if (i)
            out += ',';
        const int product = i % kShopProducts;
        out += R"({"productId":"sp-)" + std::to_string(product) + R"(","variantId":)" +
               (i >= kShopProducts ? R"("v-)" + std::to_string(i) + '"' : std::string("null")) +
               R"(,"expectedQty":)" + std::to_string(i % 40) + R"(,"countedQty":null})";
    }
    out += "]}";
    g_shopAnswer = std::move(out);
}

// As the count screen shows a count now: each row made as the answer
// streams in, off the interface thread, the products prepared there first.
QCoro::Task<> showFromAnswer(CountSheetView *view, bool *done)
{
    auto making = [] {
        CountSheetMaker maker(g_shopProducts);
        ObjectArrayReader reader("lines", "stocktake line");
        const ObjectArrayReader::ElementFn add = [&maker](const boost::json::object &o) {
            maker.add(StocktakeLine::fromJson(o));
        };
        const std::string_view answer(g_shopAnswer);
        constexpr size_t chunk = 64 * 1024;
        for (size_t at = 0; at < answer.size(); at += chunk)
            reader.write(answer.substr(at, chunk), add);
        reader.finish();
        return maker.take();
    };
    QCoro::Task<CountSheet> made = runOffThread(std::move(making));
    CountSheet sheet = co_await std::move(made);
    view->setSheet(std::move(sheet));
    *done = true;
}

// As it did before: the answer parsed whole, the lines and rows made on the interface thread.
QCoro::Task<> showOnTheInterfaceThread(CountSheetView *view, bool *done)
{
    const boost::json::value answer = boost::json::parse(g_shopAnswer);
    QList<StocktakeLine> lines;
    for (const boost::json::value &line : answer.at("lines").as_array())
        lines.push_back(StocktakeLine::fromJson(line.as_object()));
    view->setRows(lines, [](const QString &id) { return g_shopById.value(id, nullptr); });
    *done = true;
    co_return;
}

void waitFor(const bool &done)
{
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

QList<PendingCount> allCounts(const QList<CountRow> &rows)
{
    QList<PendingCount> counts;
    counts.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        counts.append({rows.at(i).key(), double(i % 17) + 0.5});
    return counts;
}

void BM_Sheet(benchmark::State &state)
{
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        CountSheet sheet = countSheet(g_lines, lookup);
        benchmark::DoNotOptimize(matchingRows(sheet.searchTexts, kTyped));
        CountRow &r = sheet.rows[kLines / 2];
        r.text = QStringLiteral("12.5");
        benchmark::DoNotOptimize(r.isCounted());
        benchmark::DoNotOptimize(json::writeJson(countsBody(allCounts(sheet.rows))));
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
        QHash<QString, int> rowOfKey;
        keys.reserve(kLines);
        hay.reserve(kLines);
        rowOfKey.reserve(kLines);
        for (const StocktakeLine &l : std::as_const(g_lines)) {
            keys.append(l.productId + QLatin1Char('|') + l.variantId);
            rowOfKey.insert(keys.last(), int(keys.size()) - 1);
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
        benchmark::DoNotOptimize(rowOfKey);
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

// The longest stall while `step` runs and the window paints; the worst of five tries (a user meets every
// one).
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
    makeShop();

    auto *view = new CountSheetView;
    view->resize(1334, 640);
    view->show();
    const auto empty = [view] {
        view->setRows({}, lookup);
        while (releasesRunning() > 0 || returningFreedHeap())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    const qint64 openStall = stallMs(empty, [view] {
        bool done = false;
        startDetached(showFromAnswer(view, &done));
        waitFor(done);
    });
    const qint64 oldOpenStall = stallMs(empty, [view] {
        bool done = false;
        startDetached(showOnTheInterfaceThread(view, &done));
        waitFor(done);
    });
    if (view->rows().size() != kShopLines) {
        std::fprintf(stderr, "the sheet shows %lld lines, not %d\n",
                     static_cast<long long>(view->rows().size()), kShopLines);
        return 1;
    }
    std::printf(
        "count sheet of %d lines from the service's answer: open stall %lld ms (read on the interface "
        "thread: %lld ms)\n",
        kShopLines, static_cast<long long>(openStall), static_cast<long long>(oldOpenStall));
    // The keystrokes on the whole shop's sheet.
    ui::SearchField *search = view->search();
    const auto searched = [view] {
        while (view->isSearching())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    };
    const qint64 searchStall = stallMs(
        [search, searched] {
            search->setText(QStringLiteral("shop item 1"));
            searched();
        },
        [search, searched] {
            search->insert(QStringLiteral("2"));
            searched();
        });
    if (view->table()->model()->rowCount() != 1111 * 2) {
        std::fprintf(stderr, "the search shows %d lines\n", view->table()->model()->rowCount());
        return 1;
    }
    search->clear();
    QAbstractItemModel *model = view->table()->model();
    int typedRow = 0;
    const qint64 countStall =
        stallMs([] {},
                [model, &typedRow] {
                    model->setData(model->index(typedRow++ * 37 % kShopLines, CountSheetView::countedColumn),
                                   QStringLiteral("12.5"));
                });
    delete view;
    // Leaving: the sheet goes with its rows.
    CountSheetView *leaving = nullptr;
    const qint64 leaveStall = stallMs(
        [&leaving] {
            leaving = new CountSheetView;
            leaving->resize(1334, 640);
            leaving->show();
            bool done = false;
            startDetached(showFromAnswer(leaving, &done));
            waitFor(done);
            while (releasesRunning() > 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        },
        [&leaving] { delete std::exchange(leaving, nullptr); });
    std::printf(
        "count sheet of %d lines: search keystroke stall %lld ms, count keystroke stall %lld ms, leave "
        "stall %lld ms\n",
        kShopLines, static_cast<long long>(searchStall), static_cast<long long>(countStall),
        static_cast<long long>(leaveStall));

    bench::registerPairedRounds(kPair, kRounds, 3, true);
    const int code = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check count-sheet-open-stall-ms %lld 50\n", static_cast<long long>(openStall));
        std::printf("check count-sheet-search-stall-ms %lld 50\n", static_cast<long long>(searchStall));
        std::printf("check count-sheet-count-stall-ms %lld 50\n", static_cast<long long>(countStall));
        std::printf("check count-sheet-leave-stall-ms %lld 50\n", static_cast<long long>(leaveStall));
        return bench::medianRatio(t, kPair, kRounds);
    });
    return code;
}
