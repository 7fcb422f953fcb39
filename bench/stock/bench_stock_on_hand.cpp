// The stock screen's On Hand list and summary at shop size: 100,000 stock
// items (20,000 products at 5 locations). Each round works out the list of
// all locations (grouped by product and variant, sorted by name), the list
// after a search keystroke, and the summary by category; against a bare
// pass over the same items that only adds up each product's quantity (by
// the product numbers the book keeps for both), sorts the product names and
// scans the lower-cased product and branch names for the typed text, in
// paired rounds of thread CPU time. The book itself is made once per load,
// off the interface thread; its time is printed apart. Also prints, as "check"
// lines, the longest stall of the interface thread (a 5 ms heartbeat) when
// the page is given the items, after a search keystroke and when the
// summary is shown (each the worst of five tries, at most 50 ms).

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "features/stock/levels/stock_on_hand_page.h"
#include "features/stock/levels/stock_summary_page.h"
#include "services/catalog/code_index.h"
#include "services/stock/on_hand_view.h"
#include "services/stock/stock_summary.h"
#include "shared/ui/search_field.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace tandivo;
using namespace tandivo::stock;

namespace {

constexpr int kProducts = 20000;
constexpr int kLocations = 5;
const QString kTyped = QStringLiteral("rice 1");

std::shared_ptr<const StockBook> shopBook()
{
    const QStringList kinds{QStringLiteral("Rice"),      QStringLiteral("Milo"), QStringLiteral("Sugar"),
                            QStringLiteral("Tee shirt"), QStringLiteral("Soap"), QStringLiteral("Oil")};
    QList<Product> products;
    products.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i) {
        Product p;
        p.id = QStringLiteral("p-%1").arg(i);
        p.sku = QStringLiteral("SKU%1").arg(i);
        p.name = QStringLiteral("%1 %2 500 g").arg(kinds.at(i % kinds.size())).arg(i);
        p.costPrice = 1 + i % 40;
        p.basePrice = 2 + i % 50;
        p.minLevel = i % 3 == 0 ? 5 : 0;
        p.categoryName = QStringLiteral("Category %1").arg(i % 60);
        products.append(std::move(p));
    }
    QList<Branch> branches;
    for (int b = 0; b < kLocations; ++b)
        branches.append(Branch{QStringLiteral("br-%1").arg(b), QStringLiteral("Branch %1").arg(b),
                               QStringLiteral("B%1").arg(b), b == 4, std::nullopt});
    QList<StockItem> items;
    items.reserve(kProducts * kLocations);
    for (int b = 0; b < kLocations; ++b) {
        for (int i = 0; i < kProducts; ++i) {
            StockItem s;
            s.id = QStringLiteral("s-%1-%2").arg(b).arg(i);
            s.branchId = branches.at(b).id;
            s.productId = products.at(i).id;
            s.productName = products.at(i).name;
            s.quantity = (i * 7 + b * 3) % 40 - 2;
            items.append(std::move(s));
        }
    }
    const catalog::ProductList list = catalog::CodeIndex(products).products();
    QElapsedTimer making;
    making.start();
    auto book = std::make_shared<const StockBook>(std::move(items), std::move(branches), list);
    std::printf("stock book of %d items made in %lld ms (once per load, off the interface thread)\n",
                kProducts * kLocations, static_cast<long long>(making.elapsed()));
    return book;
}

std::shared_ptr<const StockBook> g_book;

void BM_OnHand(benchmark::State &state)
{
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        benchmark::DoNotOptimize(onHandView(*g_book, {}));
        benchmark::DoNotOptimize(onHandView(*g_book, {.search = kTyped}));
        benchmark::DoNotOptimize(stockSummary(*g_book));
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

// The least the same answers need, with the look-ups the book keeps for
// both sides: a sum per product (by the book's product numbers), the names
// in order and the items whose product or branch name holds the text.
void BM_BarePass(benchmark::State &state)
{
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        std::vector<double> sums(size_t(g_book->productKeyCount()), 0.0);
        std::vector<char> seen(size_t(g_book->productKeyCount()), 0);
        QStringList names;
        names.reserve(g_book->productKeyCount());
        int matches = 0;
        const QString needle = kTyped.toLower();
        double total = 0;
        for (qsizetype i = 0; i < g_book->items().size(); ++i) {
            const StockItem &item = g_book->items().at(i);
            const auto key = size_t(g_book->productKeyOf(i));
            if (!seen[key]) {
                seen[key] = 1;
                names.append(g_book->lowerProductName(i));
            }
            sums[key] += item.quantity;
            matches += g_book->lowerProductName(i).contains(needle) || g_book->lowerBranchName(i).contains(needle)
                           ? 1
                           : 0;
            total += item.quantity;
        }
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(matches);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(sums.data());
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

void turnFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the page's off-thread list arrive, then the loop turn a while longer.
void settle(const StockOnHandPage &page)
{
    QElapsedTimer waited;
    waited.start();
    while (page.isUpdating() && waited.elapsed() < 20000)
        turnFor(5);
    turnFor(100);
}

// The longest stall while `step` runs and its work settles; the worst of five tries (a user meets every one).
qint64 stallMs(const StockOnHandPage &page, const std::function<void()> &reset,
               const std::function<void()> &step)
{
    std::vector<qint64> stalls;
    for (int i = 0; i < 5; ++i) {
        reset();
        settle(page);
        const bench::StallWatch watch;
        step();
        settle(page);
        stalls.push_back(watch.longestStallMs());
    }
    std::sort(stalls.begin(), stalls.end());
    return stalls.back();
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_OnHand", BM_OnHand, "BM_BarePass", BM_BarePass};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    g_book = shopBook();

    auto *window = new QWidget;
    window->resize(1334, 640);
    auto *page = new StockOnHandPage(window);
    page->resize(1334, 640);
    window->show();
    const qint64 openStall = stallMs(
        *page, [page] { page->setBook(std::make_shared<const StockBook>()); },
        [page] { page->setBook(g_book); });
    auto *search = page->findChild<ui::SearchField *>(QStringLiteral("onHandSearch"));
    const qint64 keyStall = stallMs(
        *page, [search] { search->setText(QStringLiteral("ric")); },
        [search] { search->insert(QStringLiteral("e")); });
    const StockSummary summary = stockSummary(*g_book);
    auto *summaryPage = new StockSummaryPage(window);
    summaryPage->resize(1334, 640);
    const qint64 summaryStall = stallMs(
        *page, [summaryPage] { summaryPage->setSummary({}, true, QStringLiteral("GHS")); },
        [summaryPage, &summary] {
            summaryPage->setSummary(summary, false, QStringLiteral("GHS"));
            summaryPage->show();
        });
    std::printf("on hand of %d items: open stall %lld ms, keystroke stall %lld ms, summary stall %lld ms\n",
                kProducts * kLocations, static_cast<long long>(openStall), static_cast<long long>(keyStall),
                static_cast<long long>(summaryStall));

    bench::registerPairedRounds(kPair, kRounds, 3, true);
    const int code = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check on-hand-open-stall-ms %lld 50\n", static_cast<long long>(openStall));
        std::printf("check on-hand-keystroke-stall-ms %lld 50\n", static_cast<long long>(keyStall));
        std::printf("check summary-stall-ms %lld 50\n", static_cast<long long>(summaryStall));
        return bench::medianRatio(t, kPair, kRounds);
    });
    delete window;
    g_book.reset();
    return code;
}
