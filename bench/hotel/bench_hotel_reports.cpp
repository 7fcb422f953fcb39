// The hotel's reports over a year of daily periods, with 5,000 guests in the
// ledger and a year's arrivals and departures (about 4 MB), served by the
// in-process stand-in on loopback: the report opened and painted, each of
// its four views shown and painted, closed. Against the bare work of the
// same answer: its body received whole and parsed. Before the rounds,
// printed as "check" lines: the longest stall of the interface thread while
// the report opens and while its views are switched (each at most 50 ms,
// worst of five).

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "features/hotel/reports/hotel_reports_screen.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "data/remote/api_client.h"

#include "desk_first.h"
#include "hotel_desk.h"
#include "signed_in_rig.h"
#include "task_wait.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tandivo;
namespace bj = boost::json;

namespace {

// Periods in the series, and also the wrap for stay dates: `stay` takes its index modulo this, so
// 5,000 ledger guests go round the year more than 13 times.
constexpr int kDays = 365;
constexpr int kLedger = 5000;
constexpr int kStays = 3000;
// Serves both as the client's timeout and as the limit for the bare receive, so a slow run with
// the large answer isn't cut short by a smaller default.
constexpr auto kLong = std::chrono::minutes(2);

std::string text(std::string_view head, int n)
{
    std::string out(head);
    out.append(std::to_string(n));
    return out;
}

const char *kTypeNames[] = {"Standard Room", "Deluxe Room", "Family Room", "Executive Suite"};
// Indexed by the same `i % 4` as the room types, so half the ledger is checked out and each status
// goes with a fixed type: the guests in a Standard Room are the ones still checked in.
const char *kStatuses[] = {"CHECKED_IN", "CHECKED_OUT", "CHECKED_OUT", "NO_SHOW"};

// Gives UTC text with milliseconds, such as 2026-01-06T14:00:00.000Z.
std::string iso(QDate day, int hour)
{
    return QDateTime(day, QTime(hour, 0), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

// Everything follows from `i`, so each run serves the same data. For example, `i` = 5 in the
// ledger checks in on 6 January at 14:00, stays 2 nights until 8 January at 11:00, owes 25 * 6 =
// 150 and totals 700. Outside the ledger the same guest owes 0, because 5 is not a multiple of 3.
bj::object stay(int i, QDate first, bool ledger)
{
    const QDate in = first.addDays(i % kDays);
    const int nights = 1 + i % 4;
    bj::object s{{"guestName", text("Guest ", i)},
                 {"roomType", kTypeNames[i % 4]},
                 {"resNo", text("RES-", 10000 + i)},
                 {"checkIn", iso(in, 14)},
                 {"checkOut", iso(in.addDays(nights), 11)},
                 {"nights", nights},
                 {"balance", ledger || i % 3 == 0 ? 25.0 * (1 + i % 40) : 0.0},
                 {"total", 350.0 * nights}};
    // Even indexes leave the key out altogether rather than sending null, so the answer holds
    // stays both with and without a room.
    if (i % 2)
        s["room"] = text("", 101 + i % 200);
    if (ledger)
        s["status"] = kStatuses[i % 4];
    return s;
}

std::string makeAnswer()
{
    const QDate first(2026, 1, 1);
    bj::array series;
    for (int d = 0; d < kDays; ++d) {
        // Runs from 40.5 to 94.5 and repeats every 55 days. Day 1 gives 40 + 37 + 0.5 = 77.5,
        // hence 155 room nights, which is 77.5% of the 200 sellable rooms.
        const double occupancy = 40 + (d * 37) % 55 + 0.5;
        series.push_back(bj::object{{"label", first.addDays(d).toString(Qt::ISODate).toStdString()},
                                    {"occupancyPct", occupancy},
                                    {"adr", 420.5},
                                    {"revpar", 420.5 * occupancy / 100},
                                    {"roomNights", int(occupancy * 2)},
                                    {"roomRevenue", 420.5 * int(occupancy * 2)}});
    }
    bj::array types;
    for (int t = 0; t < 4; ++t)
        types.push_back(bj::object{{"name", kTypeNames[t]},
                                   {"roomNights", 9000 + t},
                                   {"adr", 350 + 200 * t},
                                   {"roomRevenue", 1e6 * (t + 1)},
                                   {"sharePct", 10.0 * (t + 1)}});
    bj::array ledger;
    for (int i = 0; i < kLedger; ++i)
        ledger.push_back(stay(i, first, true));
    bj::array arrivals;
    bj::array departures;
    for (int i = 0; i < kStays; ++i) {
        arrivals.push_back(stay(i, first, false));
        // The offset gives departures other guests than arrivals. It also shifts the dates: 3000 %
        // 365 = 80, so the first departure checks in on 22 March.
        departures.push_back(stay(i + kStays, first, false));
    }
    // `outstanding` agrees with the ledger: balances cycle through 25 to 1,000 with a mean of
    // 512.5, and 5,000 of them make 2,562,500. Changing `kLedger` or the balance formula means
    // changing this figure too.
    const bj::object answer{{"summary", bj::object{{"occupancyPct", 67.5},
                                                   {"adr", 420.5},
                                                   {"revpar", 283.84},
                                                   {"roomRevenue", 10360000.0},
                                                   {"extrasRevenue", 412000.25},
                                                   {"outstanding", 2562500.0},
                                                   {"roomNights", 49000},
                                                   {"arrivals", kStays},
                                                   {"departures", kStays}}},
                            {"sellableRooms", 200},
                            {"series", std::move(series)},
                            {"byRoomType", std::move(types)},
                            {"ledger", std::move(ledger)},
                            {"arrivals", std::move(arrivals)},
                            {"departures", std::move(departures)}};
    return json::writeJson(answer);
}

// Bases are built in the order listed and destroyed in reverse, so the desk base exists before the
// signed-in rig and outlives it.
struct Rig : test::DeskFirst<test::HotelDesk>, test::SignedInRig
{
    explicit Rig(std::shared_ptr<const std::string> answer)
    {
        client.setTimeout(kLong);
        desk.install(server);
        // The handler holds its own share of the answer, so the text lives as long as the handler
        // does.
        desk.setReports([answer](const test::RecordedRequest &) { return test::Reply::json(*answer); });
        server.reply("GET", "/settings",
                     test::Reply::json(R"({"currency":"GHS","shopName":"Labadi Lodge"})"));
        // Comes after the settings reply is registered, and finishes before any round opens a
        // screen, so loading settings is not part of a measured round.
        test::wait(scope.settings().load());
    }
};

std::unique_ptr<Rig> g_rig;
QPixmap *g_canvas = nullptr;

// Worst values in milliseconds, raised by each round that is given this object and never lowered.
struct Stalls
{
    qint64 opening = 0;
    qint64 switching = 0;
};

// Keeps this thread's events running until the report is there. After two minutes it aborts, so a
// report that never arrives can't hang the run or pass as a measurement.
void waitShown(hotel::HotelReportsScreen *screen)
{
    QElapsedTimer waited;
    waited.start();
    while (!screen->report()) {
        if (waited.elapsed() > 120000)
            std::abort();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

void paint()
{
    // Rendering into a pixmap paints within this call, so the cost falls inside the round.
    // `g_canvas` must be set first.
    g_rig->navigator.render(g_canvas);
}

// One full cycle: open, wait, paint, switch views, close, let go. With null `stalls` it does the
// same work but records nothing, as the warm-up and the timed benchmark need.
void reportRound(Stalls *stalls)
{
    Rig &rig = *g_rig;
    // Held in an optional so that the same variable can be started afresh for the second phase.
    std::optional<bench::StallWatch> watch(std::in_place);
    auto *screen = rig.open<hotel::HotelReportsScreen>();
    waitShown(screen);
    paint();
    if (stalls)
        stalls->opening = std::max(stalls->opening, watch->longestStallMs());

    // Replaces the watch with a new one, so a long stall while opening can't count as switching.
    // The opening figure has to be read before this.
    watch.emplace();
    // One view at a time, as a user switches: the interface thread gets back to its events in between.
    for (const char *view : {"movements", "roomTypes", "ledger", "trend", "ledger"}) {
        screen->showView(QString::fromLatin1(view));
        paint();
        QCoreApplication::processEvents();
    }
    // Guards against timing a report that lost part of its ledger.
    if (screen->report()->ledger.size() != kLedger)
        std::abort();
    // Read before the close, which keeps closing out of the switching figure.
    if (stalls)
        stalls->switching = std::max(stalls->switching, watch->longestStallMs());
    rig.closeTop();
    QCoreApplication::processEvents();
    // Waits for releases still running, so that they don't compete with the next round or with the
    // bare work it is compared to. This wait is part of the benchmark's time.
    while (releasesRunning() > 0) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

void BM_ReportOpenAndViews(benchmark::State &state)
{
    for (auto _ : state)
        reportRound(nullptr);
}

// `path` is taken by value because the coroutine keeps its own copy across suspension; `client` is
// only referenced and must outlive the task.
QCoro::Task<QByteArray> receiveWhole(ApiClient &client, QString path)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(path, {}, std::move(keep));
    // `*body` is not a local variable, so without the explicit move it would be copied.
    co_return std::move(*body);
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    ApiClient &client = g_rig->client;
    for (auto _ : state) {
        const bj::value answer =
            json::parse(test::wait(receiveWhole(client, QStringLiteral("/hotel/reports")), kLong));
        // Keeps the compiler from dropping a parse whose result is otherwise unused.
        benchmark::DoNotOptimize(answer);
    }
}

// Used both to register the rounds and to take their median, so the two stay in step.
constexpr int kRounds = 5;
const bench::Pair kPair{"BM_ReportOpenAndViews", BM_ReportOpenAndViews, "BM_BareReceiveAndParse",
                        BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the pixmap and the widgets below.
    QApplication app(argc, argv);
    auto answer = std::make_shared<const std::string>(makeAnswer());
    std::printf("answer: %d daily periods, %d guests owing, %d arrivals and departures, %.1f MB\n", kDays,
                kLedger, 2 * kStays, double(answer->size()) / 1e6);
    QPixmap canvas(1366, 768);
    g_canvas = &canvas;
    g_rig = std::make_unique<Rig>(answer);
    g_rig->navigator.resize(1366, 768);
    // A warm-up whose stalls are not recorded, so first-use costs stay out of the five measured
    // rounds.
    reportRound(nullptr);
    Stalls stalls;
    for (int i = 0; i < 5; ++i)
        reportRound(&stalls);
    std::printf("hotel reports: longest stall %lld ms opening, %lld ms switching views\n",
                static_cast<long long>(stalls.opening), static_cast<long long>(stalls.switching));
    bench::registerPairedRounds(kPair, kRounds, 3);
    const int code = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        // The measured value comes first, then its limit in milliseconds.
        std::printf("check hotel-reports-open-stall-ms %lld 50\n", static_cast<long long>(stalls.opening));
        std::printf("check hotel-reports-views-stall-ms %lld 50\n", static_cast<long long>(stalls.switching));
        return bench::medianRatio(t, kPair, kRounds);
    });
    // Destroys the rig while the application still exists; left to static destruction, its widgets
    // would outlive `app`.
    g_rig.reset();
    return code;
}
