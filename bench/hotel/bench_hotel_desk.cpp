// The front desk of a hotel of 200 rooms with 20,000 bookings over the years
// (about 9 MB of bookings), served by the in-process stand-in on loopback:
// the desk opened and painted; a room's housekeeping changed, which loads
// all three reads again, and painted; the reservations shown and filtered
// to one status and back to all, painted; closed. Against the bare work of
// the same answers: the three bodies received whole twice and the change
// sent once, each parsed and made into records on one thread. Before the
// rounds, printed as "check" lines: the longest stall of the interface
// thread while the desk opens, while it loads again after the change and
// while the reservations are filtered (each at most 50 ms, worst of five),
// and the peak memory the whole run added.

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"

#include "features/hotel/desk/hotel_screen.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "data/remote/api_client.h"
#include "services/hotel/front_desk.h"
#include "services/hotel/hotel_service.h"
#include "services/hotel/reservation.h"
#include "services/hotel/room_type.h"
#include "shared/ui/filter_chips.h"

#include "desk_first.h"
#include "hotel_desk.h"
#include "signed_in_rig.h"
#include "task_wait.h"
#include "touched_canvas.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tandivo;
namespace bj = boost::json;

namespace {

constexpr int kRooms = 200;
// booking() counts back from this number for its dates and statuses, and makeAnswers() for its
// arrivals and guests, so the "last 120" and "last 400" move with it.
constexpr int kReservations = 20000;
constexpr auto kLong = std::chrono::minutes(2);

// Appended, not "..." + std::string: g++ 12 warns of an overlapping copy in release.
std::string text(std::string_view head, int n)
{
    std::string out(head);
    out.append(std::to_string(n));
    return out;
}

// Three parallel arrays: one index gives a type's id, name and rate. The remainders by 4 and the
// loop over the types count on four entries in each.
const char *kTypeIds[] = {"rt-std", "rt-dlx", "rt-fam", "rt-ste"};
const char *kTypeNames[] = {"Standard Room", "Deluxe Room", "Family Room", "Executive Suite"};
const double kRates[] = {350, 550, 700, 900};

// A whole hour of the day in UTC, so the text ends in "Z": 5 March 2026 at 14 gives
// "2026-03-05T14:00:00Z".
std::string iso(QDate day, int hour)
{
    return QDateTime(day, QTime(hour, 0), Qt::UTC).toString(Qt::ISODate).toStdString();
}

bj::object booking(int i, const QDate &today)
{
    // The newest last, in house and due now near the end, years of history before.
    const int t = i % 4;
    // Ten bookings a day, by whole-number division: booking 0 arrives 2,000 days ago, booking
    // 19,600 arrives 40 days ago and booking 19,999 today.
    const QDate in = today.addDays(-(kReservations - i) / 10);
    const int nights = 1 + i % 4;
    const char *status = "CHECKED_OUT";
    // The tests on position come first and win over the remainders. Booking 19,987 divides by 23
    // but is in house, being one of the last 120; booking 713 divides by both 23 and 31 and is
    // cancelled.
    if (i >= kReservations - 120)
        status = "CHECKED_IN";
    else if (i >= kReservations - 400)
        status = "CONFIRMED";
    else if (i % 23 == 0)
        status = "CANCELLED";
    else if (i % 31 == 0)
        status = "NO_SHOW";
    // Compared as a string_view, because == on two const char* would compare addresses.
    const bool inHouse = std::string_view(status) == "CHECKED_IN";
    // Booking 5 is a deluxe room for 2 nights: 550 * 2 = 1,100, of which half is paid, as 5 % 5 is
    // 0. Booking 6 is 700 * 3 = 2,100, paid in full.
    const double total = kRates[t] * nights;
    bj::object r{{"id", text("res-", i)},
                 {"resNo", text("RES-", 1000 + i)},
                 {"guestName", text("Guest ", i % 3000)},
                 {"guestPhone", text("+233 24 ", 1000000 + i)},
                 {"status", status},
                 {"roomTypeId", kTypeIds[t]},
                 {"roomType", bj::object{{"name", kTypeNames[t]}}},
                 {"roomId", nullptr},
                 {"checkIn", iso(in, 14)},
                 {"checkOut", iso(in.addDays(nights), 11)},
                 {"nights", nights},
                 {"rate", kRates[t]},
                 {"total", total},
                 {"amountPaid", i % 5 ? total : total / 2},
                 {"doorPasscode", inHouse ? bj::value(text("", 100000 + i % 900000)) : bj::value(nullptr)}};
    if (inHouse) {
        // The in-house bookings are 120 numbers in a row, fewer than the rooms, so no two share
        // one: 19,880 to 19,999 take the rooms 80 to 199. As 200 divides by 4, the room's type
        // also matches the booking's: 19,881 is of type 1 and so is its room 81.
        const int room = i % kRooms;
        r["roomId"] = text("r", room);
        r["room"] = bj::object{{"id", text("r", room)}, {"number", text("", 101 + room)}};
    }
    return r;
}

struct Answers
{
    std::string desk;
    std::string reservations;
    std::string roomTypes;
};

Answers makeAnswers()
{
    // Read once, so that all bookings are dated from the same day.
    const QDate today = QDate::currentDate();
    bj::array all;
    all.reserve(kReservations);
    // Booking i lands at index i, which the loops below rely on when they pick bookings by number.
    for (int i = 0; i < kReservations; ++i)
        all.push_back(booking(i, today));
    bj::array rooms;
    const char *statuses[] = {"CLEAN", "DIRTY", "INSPECTED", "CLEAN", "OUT_OF_ORDER"};
    // Room 25 has the number "126", is on floor 2 (1 + 25 / 20), is "CLEAN" and of the deluxe
    // type.
    for (int n = 0; n < kRooms; ++n) {
        bj::object room{{"id", text("r", n)},
                        {"number", text("", 101 + n)},
                        {"floor", text("", 1 + n / 20)},
                        {"housekeeping", statuses[n % 5]},
                        {"roomType", bj::object{{"id", kTypeIds[n % 4]}, {"name", kTypeNames[n % 4]}}},
                        {"occupant", nullptr}};
        rooms.push_back(std::move(room));
    }
    bj::array arrivals;
    bj::array departures;
    for (int i = kReservations - 120; i < kReservations; ++i) {
        const bj::object &r = all[size_t(i)].as_object();
        // Must stay the same sum as in booking(), so that the room names the guest whose booking
        // names the room.
        const int room = i % kRooms;
        rooms[size_t(room)].as_object()["occupant"] =
            bj::object{{"reservationId", r.at("id")}, {"guestName", r.at("guestName")}};
        // Every twelfth guest leaves: 19,884 to 19,992, ten in all.
        if (i % 12 == 0)
            departures.push_back(r);
    }
    // The first twenty of the confirmed bookings, 19,600 to 19,619.
    for (int i = kReservations - 400; i < kReservations - 380; ++i)
        arrivals.push_back(all[size_t(i)]);
    // The count and the figures are written by hand to fit the rest: 120 of 200 rooms is 60 %, and
    // 612.5 * 0.6 is 367.5. They need changing along with the number of rooms or guests.
    bj::object desk{{"rooms", std::move(rooms)},
                    {"arrivals", std::move(arrivals)},
                    {"departures", std::move(departures)},
                    {"inHouseCount", 120},
                    {"stats", bj::object{{"occupancyPct", 60.0}, {"adr", 612.5}, {"revpar", 367.5}}}};
    bj::array types;
    for (int t = 0; t < 4; ++t)
        types.push_back(bj::object{{"id", kTypeIds[t]}, {"name", kTypeNames[t]}, {"baseRate", kRates[t]}});
    return {json::writeJson(desk), json::writeJson(all), json::writeJson(types)};
}

// Bases are built in the order listed and destroyed in reverse, so what DeskFirst holds exists
// before SignedInRig and outlasts it.
struct Rig : test::DeskFirst<test::HotelDesk>, test::SignedInRig
{
    explicit Rig(const Answers &answers)
    {
        client.setTimeout(kLong);
        desk.install(server);
        desk.setFrontDesk(answers.desk);
        desk.setReservations(answers.reservations);
        desk.setRoomTypes(answers.roomTypes);
        // The reply has to be in place before the next line loads the settings from the server.
        server.reply("GET", "/settings", test::Reply::json(R"({"currency":"GHS","shopName":"Labadi Lodge"})"));
        test::wait(scope.settings().load());
    }
};

std::unique_ptr<Rig> g_rig;
// Borrowed from main, whose pixmap outlives every round.
QPixmap *g_canvas = nullptr;
// Shared by the desk's round and the bare one, so the status sent alternates whichever of them
// runs: DIRTY at 0, CLEAN at 1. Room r3 starts as CLEAN (3 % 5 is 3), so the first change is a
// real one.
int g_changes = 0;

// In milliseconds. deskRound raises a field when its own stall is longer, so after several rounds
// each holds the worst.
struct Stalls
{
    qint64 opening = 0;
    qint64 reloading = 0;
    qint64 filtering = 0;
};

// Turns the event loop until the screen shows its content. After two minutes it aborts, as a round
// without a loaded desk has no time worth reporting.
void waitShown(hotel::HotelScreen *screen)
{
    auto *content = screen->findChild<QWidget *>(QStringLiteral("hotelContent"));
    QElapsedTimer waited;
    waited.start();
    while (!content->isVisible()) {
        if (waited.elapsed() > 120000)
            std::abort();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// Draws the whole navigator at once, so the layout and painting fall inside the step being
// watched.
void paint()
{
    g_rig->navigator.render(g_canvas);
}

// One round of the desk's work; the stalls of each step when asked.
void deskRound(Stalls *stalls)
{
    Rig &rig = *g_rig;
    // Optional, so that emplace can end one watch and start a fresh one for the next step. It runs
    // in the timed rounds too, where the stalls are not stored.
    std::optional<bench::StallWatch> watch(std::in_place);
    auto *screen = rig.open<hotel::HotelScreen>(false);
    waitShown(screen);
    paint();
    if (stalls)
        stalls->opening = std::max(stalls->opening, watch->longestStallMs());

    // A room made dirty or clean: one PUT, then all three reads again.
    watch.emplace();
    const QString status = (g_changes++ % 2) ? QStringLiteral("CLEAN") : QStringLiteral("DIRTY");
    const bool done = test::wait(screen->run([hotel = hotel::HotelService(rig.client, rig.engine), status]() mutable {
                                     return hotel.setHousekeeping(QStringLiteral("r3"), status);
                                 }),
                                 kLong);
    // A change that did not go through ends the program, so that a round which skipped its work
    // cannot pass for a fast one.
    if (!done)
        std::abort();
    paint();
    if (stalls)
        stalls->reloading = std::max(stalls->reloading, watch->longestStallMs());

    watch.emplace();
    screen->showView(hotel::HotelScreen::reservationsView);
    auto *chips = screen->findChild<ui::FilterChips *>(QStringLiteral("statusChips"));
    auto *list = screen->findChild<QListView *>(QStringLiteral("reservationList"));
    chips->chip(QStringLiteral("CHECKED_OUT"))->click();
    paint();
    // Read before the next click brings all rows back.
    const int checkedOut = list->model()->rowCount();
    // The empty key is the chip for all statuses.
    chips->chip(QString())->click();
    paint();
    // Shows that the filter really narrowed the list and was then lifted. Of the 20,000 bookings
    // 18,142 are checked out: the first 19,600 less those that divide by 23 or 31.
    if (checkedOut <= 0 || checkedOut >= kReservations || list->model()->rowCount() != kReservations)
        std::abort();
    screen->showView(hotel::HotelScreen::deskView);
    if (stalls)
        stalls->filtering = std::max(stalls->filtering, watch->longestStallMs());
    rig.closeTop();
    QCoreApplication::processEvents();
    // What the close let go off the interface thread is freed before the next round.
    while (releasesRunning() > 0) {
        // A short sleep keeps this loop from spinning while the other threads free their data.
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

void BM_DeskOpenReloadFilter(benchmark::State &state)
{
    for (auto _ : state)
        deskRound(nullptr);
}

// A body received whole, as it came.
QCoro::Task<QByteArray> receiveWhole(ApiClient &client, QString path)
{
    // Held by both this task and the sink, which is moved away into getStreamed; the bytes are
    // then moved out without a copy.
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(path, {}, std::move(keep));
    co_return std::move(*body);
}

// One load of the desk without a screen: each body is received, parsed and made into records
// before the next is asked for, all on the calling thread.
void bareLoad(ApiClient &client)
{
    const bj::value desk = json::parse(test::wait(receiveWhole(client, QStringLiteral("/hotel/frontdesk")), kLong));
    hotel::FrontDesk frontDesk = hotel::FrontDesk::fromJson(desk);
    const bj::value all = json::parse(test::wait(receiveWhole(client, QStringLiteral("/hotel/reservations")), kLong));
    QList<hotel::Reservation> reservations;
    reservations.reserve(qsizetype(all.as_array().size()));
    for (const bj::value &r : all.as_array())
        reservations.append(hotel::Reservation::fromJson(r.as_object()));
    const bj::value types = json::parse(test::wait(receiveWhole(client, QStringLiteral("/hotel/room-types")), kLong));
    QList<hotel::RoomType> roomTypes;
    for (const bj::value &t : types.as_array())
        roomTypes.append(hotel::RoomType::fromJson(t.as_object()));
    // Marks the records as used, so the compiler cannot drop the work of making them.
    benchmark::DoNotOptimize(frontDesk);
    benchmark::DoNotOptimize(reservations);
    benchmark::DoNotOptimize(roomTypes);
}

// Load, change, load: the same traffic as a desk round, which reads everything on opening and
// again after the change. Filtering needs no request, so it has no counterpart here.
void BM_BareReceiveAndParse(benchmark::State &state)
{
    ApiClient &client = g_rig->client;
    for (auto _ : state) {
        bareLoad(client);
        const QString status = (g_changes++ % 2) ? QStringLiteral("CLEAN") : QStringLiteral("DIRTY");
        hotel::HotelService hotel(client, g_rig->engine);
        test::wait(hotel.setHousekeeping(QStringLiteral("r3"), status), kLong);
        bareLoad(client);
    }
}

constexpr int kRounds = 5;
const bench::Pair kPair{"BM_DeskOpenReloadFilter", BM_DeskOpenReloadFilter, "BM_BareReceiveAndParse",
                        BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const Answers answers = makeAnswers();
    std::printf("answers: %d rooms, %d bookings, %.1f MB of bookings\n", kRooms, kReservations,
                double(answers.reservations.size()) / 1e6);
    // Made after the QApplication, which a QPixmap needs, and so destroyed before it.
    QPixmap canvas = bench::touchedCanvas(1366, 768);
    g_canvas = &canvas;
    g_rig = std::make_unique<Rig>(answers);
    // The first round makes what every later one reuses (fonts, styles).
    deskRound(nullptr);
    Stalls stalls;
    double peakMb = 0;
    {
        // Starts after the answers are built and the warm-up round is done, and is read before the
        // paired rounds, so it watches just these five.
        const bench::PeakWatch peak;
        for (int i = 0; i < 5; ++i)
            deskRound(&stalls);
        peakMb = peak.peakAddedMb();
    }
    std::printf("front desk over %d rooms and %d bookings: longest stall %lld ms opening, %lld ms loading again "
                "after a change, %lld ms filtering; peak added %.1f MB over five rounds\n",
                kRooms, kReservations, static_cast<long long>(stalls.opening),
                static_cast<long long>(stalls.reloading), static_cast<long long>(stalls.filtering), peakMb);
    bench::registerPairedRounds(kPair, kRounds, 3);
    // Takes the stalls and the peak by reference; they were measured before the rounds and are
    // printed after them, beside the ratio.
    const int code = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check hotel-desk-open-stall-ms %lld 50\n", static_cast<long long>(stalls.opening));
        std::printf("check hotel-desk-reload-stall-ms %lld 50\n", static_cast<long long>(stalls.reloading));
        std::printf("check hotel-reservations-filter-stall-ms %lld 50\n", static_cast<long long>(stalls.filtering));
        std::printf("check hotel-desk-peak-added-mb %.1f 200\n", peakMb);
        return bench::medianRatio(t, kPair, kRounds);
    });
    // The rig's widgets must go while the application is still there, and a global would otherwise
    // outlive main.
    g_rig.reset();
    return code;
}
