// The kitchen display over 200 open tickets: one quiet read as the
// eight-second timer runs it (the request to the in-process service, the
// answer read into tickets, laid over the cards in place, the grid painted),
// timed by the interface thread's CPU time, against a bare parse of the same
// answer. The two answers alternate, as a busy kitchen's do: a few tickets
// moved on, one served, one new. Before the rounds, printed as "check"
// lines: the longest stall of the interface thread over twenty timed reads
// (at most 50 ms), whether a read ever rebuilt the grid rather than update
// it in place (never), and for the restaurant manager's self-order view over
// 300 tables, the longest stall while it opens and scrolls to its end, and
// how many codes were made by the time it showed (only those in sight).

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "core/async.h"
#include "core/json.h"
#include "core/json_writer.h"
#include "features/restaurant/kitchen/kitchen_display_screen.h"
#include "features/restaurant/kitchen/ticket_model.h"
#include "features/restaurant/manager/restaurant_manager.h"
#include "features/restaurant/qr/table_codes_view.h"
#include "shared/ui/theme.h"

#include "signed_in_rig.h"
#include "task_wait.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

using namespace tandivo;

namespace {

namespace bj = boost::json;

constexpr int kTickets = 200;
constexpr int kTables = 300;

// The open tickets; `turn` moves a few on, serves the first and adds one.
std::string ticketsAnswer(int turn)
{
    const char *dishes[] = {"Jollof rice with chicken", "Banku and tilapia", "Red red", "Club beer",
                            "Kelewele", "Fufu with light soup", "Sobolo", "Waakye special"};
    const char *statuses[] = {"SENT", "PREPARING", "READY"};
    bj::array all;
    for (int i = turn % 2; i < kTickets + turn % 2; ++i) {
        bj::array items;
        for (int k = 0; k < 1 + i % 6; ++k)
            items.push_back(bj::object{{"name", dishes[(i + k) % 8]}, {"quantity", 1 + (i * k) % 3}});
        const int status = (i + (i % 7 == 0 ? turn : 0)) % 3;
        all.push_back(bj::object{{"id", "kt-" + std::to_string(i)},
                                 {"ticketNo", 1000 + i},
                                 {"status", statuses[status]},
                                 {"createdAt", "2026-03-05T11:" + std::to_string(10 + i % 50) + ":00"},
                                 {"serviceType", i % 3 ? "DINE_IN" : "TAKEAWAY"},
                                 {"tableName", std::to_string(1 + i % 40)},
                                 {"stationName", i % 2 ? "Bar" : "Kitchen"},
                                 {"items", std::move(items)}});
    }
    return json::writeJson(bj::value(std::move(all)));
}

struct Kitchen : test::SignedInRig
{
    std::string answers[2] = {ticketsAnswer(0), ticketsAnswer(1)};
    std::atomic<int> turn = 0;
    restaurant::KitchenDisplayScreen *screen = nullptr;
    int resets = 0;

    Kitchen()
    {
        clock.fixed = QDateTime(QDate(2026, 3, 5), QTime(12, 0));
        server.route("GET", "/kitchen/orders", [this](const test::RecordedRequest &) {
            return test::Reply::json(answers[turn.fetch_add(1) % 2]);
        });
        screen = open<restaurant::KitchenDisplayScreen>();
        screen->setRefreshInterval(std::chrono::hours(1));
        QObject::connect(&screen->tickets(), &QAbstractItemModel::modelReset, [this] { ++resets; });
        readOnce();
    }
    void readOnce()
    {
        test::wait(screen->load(true));
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Kitchen> g_kitchen;
QPixmap *g_canvas = nullptr;

void BM_QuietRead(benchmark::State &state)
{
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        g_kitchen->readOnce();
        g_kitchen->screen->render(g_canvas);
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

void BM_BareParse(benchmark::State &state)
{
    const std::string &text = g_kitchen->answers[0];
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        bj::value v = json::parse(std::string_view(text));
        benchmark::DoNotOptimize(v);
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

struct CodesWatch
{
    qint64 stallMs = 0;
    int madeAtOpen = 0;
    int madeAtEnd = 0;
};

// The restaurant manager's self-order view over 300 tables, opened and scrolled to its end.
CodesWatch watchCodes()
{
    test::SignedInRig rig(QStringLiteral("ADMIN"));
    rig.server.reply("GET", "/settings", test::Reply::json(R"({"shopName":"Big Hall","tenantSlug":"big-hall"})"));
    test::wait(rig.scope.settings().load());
    bj::array tables;
    for (int i = 1; i <= kTables; ++i)
        tables.push_back(bj::object{{"id", "T" + std::to_string(i)}, {"name", std::to_string(i)}, {"seats", 4}});
    rig.server.reply("GET", "/restaurant/floors",
                     test::Reply::of(bj::array{bj::object{{"id", "f1"}, {"name", "Main"}, {"tables", tables}}}));
    rig.server.reply("GET", "/restaurant/stations", test::Reply::json("[]"));
    auto *manager = rig.open<restaurant::RestaurantManager>();
    while (manager->floors().isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    CodesWatch out;
    const bench::StallWatch stall;
    QTest::mouseClick(manager->findChild<QPushButton *>(QStringLiteral("restaurantView_qr")), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto *codes = manager->findChild<restaurant::TableCodesView *>(QStringLiteral("tableCodes"));
    codes->viewport()->repaint();
    out.madeAtOpen = codes->codes().made();
    QScrollBar *bar = codes->verticalScrollBar();
    for (int step = 1; step <= 10; ++step) {
        bar->setValue(bar->maximum() * step / 10);
        codes->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    out.stallMs = stall.longestStallMs();
    out.madeAtEnd = codes->codes().made();
    return out;
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_QuietRead", BM_QuietRead, "BM_BareParse", BM_BareParse};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    g_kitchen = std::make_unique<Kitchen>();
    QPixmap canvas(1366, 768);
    g_canvas = &canvas;

    // Twenty reads on the display's own timer, the loop watched.
    qint64 stallMs = 0;
    {
        Kitchen &k = *g_kitchen;
        const int before = k.server.countOf("GET", "/kitchen/orders");
        const bench::StallWatch stall;
        k.screen->setRefreshInterval(std::chrono::milliseconds(40));
        while (k.server.countOf("GET", "/kitchen/orders") < before + 20 || k.client.unfinished() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        k.screen->setRefreshInterval(std::chrono::hours(1));
        stallMs = stall.longestStallMs();
    }
    const CodesWatch codes = watchCodes();
    std::printf("kitchen display of %d tickets: longest stall over 20 quiet reads %lld ms, grid rebuilt %d times\n",
                kTickets, static_cast<long long>(stallMs), g_kitchen->resets);
    std::printf("self-order codes of %d tables: longest stall opening and scrolling %lld ms, codes made at open %d, "
                "after scrolling to the end %d\n",
                kTables, static_cast<long long>(codes.stallMs), codes.madeAtOpen, codes.madeAtEnd);
    bench::registerPairedRounds(kPair, kRounds, 20, true);
    const int status = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check kitchen-quiet-read-stall-ms %lld 50\n", static_cast<long long>(stallMs));
        std::printf("check kitchen-grid-rebuilt %d 0\n", g_kitchen->resets);
        std::printf("check qr-codes-open-stall-ms %lld 50\n", static_cast<long long>(codes.stallMs));
        std::printf("check qr-codes-made-at-open %d 60\n", codes.madeAtOpen);
        return bench::medianRatio(t, kPair, kRounds);
    });
    g_kitchen.reset();
    return status;
}
