// The purchasing screen opened over a shop: 100,000 products and 100,000
// stock items in the local catalogue, 5,000 suppliers, 500 open orders and
// 200 receipts recorded; from the click
// to a screen whose receipt form offers every product with what is on hand
// at the branch and whose Received stage shows its rows, painted; against
// opening the same screen over ten products and their ten stock items and
// five suppliers, in paired rounds. What the large side adds is chiefly the pickers' 100,000
// rows, made off the interface thread. Before the rounds, watched and
// printed as "check" lines: the longest stall of the interface thread while
// the large screen opens and while it closes (its rows let go), while its
// Suppliers, Orders (the sheet with the last supplier of each of the 100,000
// products) and "On order" are shown and the orders scrolled to their end,
// while Pay Supplier shows one supplier's 3,335 unpaid bills, each over the
// step and a settle window after it, the worst of five tries; and while the
// Received stage takes 20,000 receipts and is scrolled to its end, and the
// screen holding them closes (each at most 50 ms).

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "purchase_shop.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "features/purchasing/orders/purchase_order_sheet.h"
#include "features/purchasing/orders/purchase_orders_list.h"
#include "features/purchasing/suppliers/pay_supplier_page.h"
#include "features/purchasing/suppliers/suppliers_page.h"
#include "shared/ui/record_list_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAbstractScrollArea>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tandivo;

namespace {

constexpr int kReceipts = 200;
constexpr int kSuppliers = 5000;
constexpr int kOpenOrders = 500;
// After a step, the loop turns this long under watch: what the step left to
// run later (a free, a trim, a paint) counts too.
constexpr int kSettleMs = 300;
constexpr int kManyReceipts = 20000;
constexpr int kBills = 3335;

std::unique_ptr<bench::PurchaseShop> g_large;
std::unique_ptr<bench::PurchaseShop> g_small;
QPixmap *g_canvas = nullptr;

void openAndClose(benchmark::State &state, bench::PurchaseShop &shop)
{
    for (auto _ : state) {
        purchasing::PurchaseScreen *screen = shop.openReady();
        screen->render(g_canvas);
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        shop.closeTop();
        QCoreApplication::processEvents();
        // What the close let go off the interface thread is freed before the next round is timed.
        while (releasesRunning() > 0) {
            QThread::msleep(1);
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
    }
}

void BM_OpenOverTheShop(benchmark::State &state)
{
    openAndClose(state, *g_large);
}

void BM_OpenOverTenProducts(benchmark::State &state)
{
    openAndClose(state, *g_small);
}

void settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kSettleMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

struct Stalls
{
    qint64 opening = 0;
    qint64 closing = 0;
    qint64 suppliers = 0;
    qint64 orders = 0;
    qint64 onOrder = 0;
    qint64 bills = 0;
    qint64 ordersScrolled = 0;
    qint64 leavingOnOrder = 0;
};

// The worst stall of `step` and the settle after it, kept in `worst`.
template <typename F> void watchStep(qint64 &worst, F step)
{
    const bench::StallWatch watch;
    step();
    g_large->navigator.window()->render(g_canvas);
    settle();
    worst = std::max(worst, watch.longestStallMs());
}

// The longest stalls over a few openings and closings of the large screen
// (one alone varies with what the machine runs meanwhile).
Stalls openCloseStalls(int times)
{
    Stalls worst;
    for (int i = 0; i < times; ++i) {
        purchasing::PurchaseScreen *screen = nullptr;
        {
            const bench::StallWatch opening;
            screen = g_large->openReady();
            screen->render(g_canvas);
            worst.opening = std::max(worst.opening, opening.longestStallMs());
        }
        QCoreApplication::processEvents();
        watchStep(worst.suppliers, [&] { screen->showSection(purchasing::PurchaseScreen::suppliers); });
        watchStep(worst.orders, [&] {
            screen->showSection(purchasing::PurchaseScreen::newOrder);
            auto *sheet = screen->findChild<purchasing::PurchaseOrderSheet *>(QStringLiteral("orderSheet"));
            QElapsedTimer waited;
            waited.start();
            while ((!sheet->opened() || sheet->lastSuppliers().size() != bench::productCount) &&
                   waited.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (sheet->lastSuppliers().size() != bench::productCount)
                std::abort();
        });
        auto *orders = screen->findChild<purchasing::PurchaseOrdersList *>(QStringLiteral("ordersList"));
        watchStep(worst.onOrder, [&] {
            screen->showSection(purchasing::PurchaseScreen::onOrder);
            QElapsedTimer waited;
            waited.start();
            while ((orders->loading() || orders->orders().size() != kOpenOrders) && waited.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        });
        if (orders->orders().size() != kOpenOrders)
            std::abort();
        watchStep(worst.ordersScrolled, [&] {
            auto *view = orders->findChild<QAbstractScrollArea *>();
            QScrollBar *bar = view->verticalScrollBar();
            for (int step = 0; step < 20 && bar->value() < bar->maximum(); ++step) {
                bar->setValue(bar->value() + bar->maximum() / 10 + 1);
                view->viewport()->render(g_canvas);
                QCoreApplication::processEvents();
            }
        });
        watchStep(worst.leavingOnOrder, [&] { screen->showSection(purchasing::PurchaseScreen::receive); });
        watchStep(worst.bills, [&] {
            screen->showSection(purchasing::PurchaseScreen::paySupplier);
            purchasing::PaySupplierPage *pay = screen->payPage();
            startDetached(pay->selectSupplier(QStringLiteral("sup-1")));
            QElapsedTimer waited;
            waited.start();
            while (pay->loading() && waited.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            pay->billList()->table()->viewport()->render(g_canvas);
        });
        if (screen->payPage()->bills().size() != kBills)
            std::abort();
        const bench::StallWatch closing;
        g_large->closeTop();
        QCoreApplication::processEvents();
        settle();
        worst.closing = std::max(worst.closing, closing.longestStallMs());
    }
    return worst;
}

// 20,000 receipts handed to the Received stage as the screen hands them
// over (moved), read, shown, then scrolled to the end and painted there.
struct ManyReceipts
{
    qint64 taking = 0;
    qint64 closing = 0;
};

ManyReceipts manyReceiptsStalls()
{
    purchasing::PurchaseScreen *screen = g_large->openReady();
    screen->showSection(purchasing::PurchaseScreen::received);
    auto *page = screen->findChild<purchasing::ReceivedPage *>(QStringLiteral("receivedPage"));
    QList<purchasing::PurchaseRecord> many = purchasing::purchaseRecords(bench::receiptRecords(kManyReceipts));
    QCoreApplication::processEvents();
    const bench::StallWatch watch;
    QElapsedTimer step;
    step.start();
    page->setPurchases(std::move(many), std::nullopt);
    const qint64 handed = step.restart();
    QElapsedTimer waited;
    waited.start();
    while (page->preparing() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const qint64 read = step.restart();
    QTableView *table = page->list()->table();
    table->scrollToBottom();
    table->viewport()->render(g_canvas);
    const qint64 painted = step.restart();
    ManyReceipts stalls{watch.longestStallMs(), 0};
    std::printf("20000 receipts: handed over in %lld ms, read in %lld ms (off the interface thread), painted "
                "at the end in %lld ms\n",
                static_cast<long long>(handed), static_cast<long long>(read), static_cast<long long>(painted));
    if (table->model()->rowCount() != kManyReceipts - kManyReceipts / 50)
        std::abort();
    const bench::StallWatch closing;
    g_large->closeTop();
    QCoreApplication::processEvents();
    settle();
    stalls.closing = closing.longestStallMs();
    return stalls;
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_OpenOverTheShop", BM_OpenOverTheShop, "BM_OpenOverTenProducts", BM_OpenOverTenProducts};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QPixmap canvas(1366, 768);
    g_canvas = &canvas;
    g_large = std::make_unique<bench::PurchaseShop>(bench::productCount, kReceipts, kSuppliers, kOpenOrders,
                                                    kBills);
    g_small = std::make_unique<bench::PurchaseShop>(10, kReceipts);
    // The first openings make what every later one reuses (fonts, styles).
    g_large->openReady();
    g_large->closeTop();
    g_small->openReady();
    g_small->closeTop();
    const Stalls stalls = openCloseStalls(5);
    const qint64 openStall = stalls.opening;
    const qint64 closeStall = stalls.closing;
    const ManyReceipts many = manyReceiptsStalls();
    const qint64 receiptsStall = many.taking;
    std::printf(
        "Suppliers (%d): %lld ms, Orders (last suppliers of %d products): %lld ms, On order (%d): %lld ms, "
        "its end: %lld ms, leaving it: %lld ms, Pay Supplier (%d bills): %lld ms\n",
        kSuppliers, static_cast<long long>(stalls.suppliers), bench::productCount,
        static_cast<long long>(stalls.orders), kOpenOrders, static_cast<long long>(stalls.onOrder),
        static_cast<long long>(stalls.ordersScrolled), static_cast<long long>(stalls.leavingOnOrder), kBills,
        static_cast<long long>(stalls.bills));
    std::printf("purchasing screen over %lld products and %lld stock items: longest stall %lld ms opening, "
                "%lld ms closing, %lld ms taking and scrolling %d receipts\n",
                static_cast<long long>(g_large->scope.shared<catalog::CatalogProvider>().productCount()),
                static_cast<long long>(g_large->scope.shared<catalog::CatalogProvider>().stockItems().size()),
                static_cast<long long>(openStall), static_cast<long long>(closeStall),
                static_cast<long long>(receiptsStall), kManyReceipts);
    bench::registerPairedRounds(kPair, kRounds, 3);
    const int code = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check purchase-screen-open-stall-ms %lld 50\n", static_cast<long long>(openStall));
        std::printf("check purchase-screen-close-stall-ms %lld 50\n", static_cast<long long>(closeStall));
        std::printf("check purchase-suppliers-stall-ms %lld 50\n", static_cast<long long>(stalls.suppliers));
        std::printf("check purchase-on-order-stall-ms %lld 50\n", static_cast<long long>(stalls.onOrder));
        std::printf("check purchase-orders-scroll-stall-ms %lld 50\n", static_cast<long long>(stalls.ordersScrolled));
        std::printf("check purchase-leave-on-order-stall-ms %lld 50\n", static_cast<long long>(stalls.leavingOnOrder));
        std::printf("check purchase-orders-sheet-stall-ms %lld 50\n", static_cast<long long>(stalls.orders));
        std::printf("check pay-supplier-bills-stall-ms %lld 50\n", static_cast<long long>(stalls.bills));
        std::printf("check received-20000-stall-ms %lld 50\n", static_cast<long long>(receiptsStall));
        std::printf("check close-with-20000-receipts-stall-ms %lld 50\n",
                    static_cast<long long>(many.closing));
        return bench::medianRatio(t, kPair, kRounds);
    });
    g_small.reset();
    g_large.reset();
    return code;
}
