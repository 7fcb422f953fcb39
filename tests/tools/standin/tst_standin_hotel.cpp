// The stand-in's hotel, as the built service answers it (run under a zone
// without and one with summer time): the demo hotel appears when the
// business becomes a hotel; the front desk's day worked out from its rooms
// and bookings; rooms free for some days; bookings taken once per client
// UUID, with their nights in local days, and refused when no room is free,
// an amount is negative or more is paid than the total; housekeeping
// statuses; no door PIN in any answer to a cleaner, and the reports (room
// revenue, balances) for managers only.
#include "standin_process.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "zone_runs.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cctype>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

const std::string kCleaner = "cleaner@demo.tandivo";

// UTC text of a local day and hour, `days` from today.
std::string localMoment(int days, int hour)
{
    return QDateTime(QDate::currentDate().addDays(days), QTime(hour, 0))
        .toUTC()
        .toString(Qt::ISODate)
        .toStdString();
}

bj::object booking(const std::string &uuid, const std::string &type, int inDay, int outDay, double rate = 100,
                   double deposit = 0, double paid = 0)
{
    return bj::object{{"guestName", "Guest " + uuid},
                      {"guestPhone", nullptr},
                      {"guests", 1},
                      {"roomTypeId", type},
                      {"checkIn", localMoment(inDay, 14)},
                      {"checkOut", localMoment(outDay, 11)},
                      {"rate", rate},
                      {"deposit", deposit},
                      {"amountPaid", paid},
                      {"source", "WALK_IN"},
                      {"clientUuid", uuid}};
}

std::vector<std::string> guestsOf(const bj::value &list)
{
    std::vector<std::string> names;
    for (const bj::value &r : list.as_array())
        names.emplace_back(r.as_object().at("guestName").as_string());
    return names;
}

// Text made fit for a client UUID, which takes only letters, digits and dashes.
std::string uuidSafe(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
    return text;
}

bool has(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

class TestStandinHotel : public QObject
{
    Q_OBJECT
public:
    explicit TestStandinHotel(QString zone) : m_zone(std::move(zone)) {}

private:
    QString m_zone;
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;

    std::string zoneTag() const { return uuidSafe(m_zone.toStdString()); }

private Q_SLOTS:
    // A retail business has no hotel and no cleaner; made a hotel, it has both.
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        StandinProcess &s = *m_service;
        m_admin = s.signIn(kDemoAdmin);
        QVERIFY(s.get("/hotel/frontdesk", m_admin).json().at("rooms").as_array().empty());
        QCOMPARE(s.send("POST", "/auth/login", bj::object{{"email", kCleaner}, {"password", "demo1234"}}).status, 401);
        QCOMPARE(s.send("PUT", "/settings", bj::object{{"businessType", "hotel"}}, m_admin).status, 200);
        QCOMPARE(s.get("/hotel/frontdesk", m_admin).json().at("rooms").as_array().size(), size_t(12));
        QVERIFY(!s.signIn(kCleaner).empty());
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // The demo's day: three guests in, two arriving, one leaving; figures
    // from the in-house rates over the twelve rooms.
    void frontDesk()
    {
        const bj::object desk = m_service->get("/hotel/frontdesk", m_admin).json().as_object();
        QCOMPARE(desk.at("inHouseCount").as_int64(), 3);
        QVERIFY(has(guestsOf(desk.at("arrivals")), "Yaa Asantewaa"));
        QVERIFY(has(guestsOf(desk.at("arrivals")), "Kofi Boateng"));
        QCOMPARE(guestsOf(desk.at("departures")), std::vector<std::string>{"Abena Owusu"});
        QCOMPARE(json::writeJson(desk.at("stats")), std::string(R"({"occupancyPct":25.0,"adr":600.0,"revpar":150.0})"));
        int occupied = 0;
        for (const bj::value &room : desk.at("rooms").as_array())
            occupied += !room.as_object().at("occupant").is_null();
        QCOMPARE(occupied, 3);
        const bj::object &first = desk.at("rooms").as_array().at(0).as_object();
        QCOMPARE(first.at("number"), bj::value("101"));
        QCOMPARE(first.at("roomType").as_object().at("name"), bj::value("Standard Room"));
    }

    // Rooms of a type not taken by a booking over the days asked; out of
    // order rooms are not free. Booked out, a type refuses the next booking.
    void availabilityAndTheLastRoom()
    {
        StandinProcess &s = *m_service;
        const auto freeSuites = [&](int in, int out) {
            return s.get("/hotel/availability?roomTypeId=rt-suite&checkIn=" + localMoment(in, 14) +
                             "&checkOut=" + localMoment(out, 11),
                         m_admin)
                .json()
                .as_object();
        };
        // Three suites, one in use until three days on.
        const bj::object now = freeSuites(30, 31);
        QCOMPARE(json::writeJson(now), std::string(R"({"available":3,"total":3})"));
        const std::string zone = zoneTag();
        QCOMPARE(s.send("POST", "/hotel/reservations", booking(zone + "-s1", "rt-suite", 30, 32), m_admin).status, 201);
        QCOMPARE(s.send("POST", "/hotel/reservations", booking(zone + "-s2", "rt-suite", 31, 33), m_admin).status, 201);
        QCOMPARE(json::writeJson(freeSuites(31, 32)), std::string(R"({"available":1,"total":3})"));
        QCOMPARE(json::writeJson(freeSuites(33, 34)), std::string(R"({"available":3,"total":3})"));
        QCOMPARE(s.send("POST", "/hotel/reservations", booking(zone + "-s3", "rt-suite", 31, 32), m_admin).status, 201);
        const Answer full = s.send("POST", "/hotel/reservations", booking(zone + "-s4", "rt-suite", 31, 32), m_admin);
        QCOMPARE(full.status, 409);
        QCOMPARE(full.json().at("error"), bj::value("No room of that type is free for those dates."));
        // Deluxe: four rooms, one out of order.
        const bj::object deluxe = s.get("/hotel/availability?roomTypeId=rt-deluxe&checkIn=" + localMoment(40, 14) +
                                            "&checkOut=" + localMoment(41, 11),
                                        m_admin)
                                      .json()
                                      .as_object();
        QCOMPARE(json::writeJson(deluxe), std::string(R"({"available":3,"total":4})"));
    }

    void refusals_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("paid");
        QTest::addColumn<int>("status");
        // Two nights at the rate.
        QTest::newRow("paid in full, deposit included") << 100.0 << 50.0 << 150.0 << 201;
        QTest::newRow("more paid than the total") << 100.0 << 0.0 << 200.01 << 400;
        QTest::newRow("deposit and payment over the total") << 100.0 << 150.0 << 51.0 << 400;
        QTest::newRow("negative payment") << 100.0 << 0.0 << -1.0 << 400;
        QTest::newRow("negative rate") << -100.0 << 0.0 << 0.0 << 400;
    }
    void refusals()
    {
        QFETCH(double, rate);
        QFETCH(double, deposit);
        QFETCH(double, paid);
        QFETCH(int, status);
        const std::string uuid = zoneTag() + "-" + uuidSafe(QTest::currentDataTag());
        const Answer a = m_service->send("POST", "/hotel/reservations",
                                         booking(uuid, "rt-standard", 50, 52, rate, deposit, paid), m_admin);
        QCOMPARE(a.status, status);
        if (status == 201) {
            QCOMPARE(a.json().at("total").to_number<double>(), 200.0);
            QCOMPARE(a.json().at("amountPaid").to_number<double>(), 200.0);
        }
    }

    // The number of guests is a whole number from 1 to 50, one when not
    // sent; anything else is refused with the reason and no booking is made.
    void guests_data()
    {
        QTest::addColumn<QString>("guests"); // JSON; empty: not sent
        QTest::addColumn<int>("kept");       // 0: refused
        QTest::addColumn<int>("night");      // days from today; each kept booking its own
        QTest::newRow("three") << "3" << 3 << 60;
        QTest::newRow("not sent") << "" << 1 << 61;
        QTest::newRow("null") << "null" << 1 << 62;
        QTest::newRow("in letters") << "\"abc\"" << 0 << 63;
        QTest::newRow("a number as text") << "\"2\"" << 0 << 63;
        QTest::newRow("none") << "0" << 0 << 63;
        QTest::newRow("a crowd") << "51" << 0 << 63;
        QTest::newRow("half a guest") << "2.5" << 0 << 63;
    }
    void guests()
    {
        QFETCH(QString, guests);
        QFETCH(int, kept);
        QFETCH(int, night);
        StandinProcess &s = *m_service;
        const std::string uuid = zoneTag() + "-guests-" + uuidSafe(QTest::currentDataTag());
        bj::object body = booking(uuid, "rt-standard", night, night + 1);
        if (guests.isEmpty())
            body.erase("guests");
        else
            body["guests"] = json::parse(guests.toStdString());
        const size_t before = s.get("/hotel/reservations", m_admin).json().as_array().size();
        const Answer a = s.send("POST", "/hotel/reservations", body, m_admin);
        if (kept == 0) {
            QCOMPARE(a.status, 400);
            QCOMPARE(a.json().at("error"), bj::value("\"guests\" must be a number from 1 to 50."));
            QCOMPARE(s.get("/hotel/reservations", m_admin).json().as_array().size(), before);
            return;
        }
        QCOMPARE(a.status, 201);
        QCOMPARE(a.json().at("guests").to_number<int>(), kept);
    }

    // Sent twice under one client UUID (an answer lost): one booking, the
    // repeat answered with it. Without a UUID, or from a cleaner: refused.
    void onceAClientUuid()
    {
        StandinProcess &s = *m_service;
        const std::string uuid = "once-" + zoneTag();
        const Answer first = s.send("POST", "/hotel/reservations", booking(uuid, "rt-standard", 60, 61), m_admin);
        const Answer again = s.send("POST", "/hotel/reservations", booking(uuid, "rt-standard", 60, 61), m_admin);
        QCOMPARE(first.status, 201);
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json().at("id"), first.json().at("id"));
        const auto guests = guestsOf(s.get("/hotel/reservations", m_admin).json());
        QCOMPARE(std::count(guests.begin(), guests.end(), "Guest " + uuid), 1);

        bj::object noUuid = booking("x", "rt-standard", 60, 61);
        noUuid.erase("clientUuid");
        QCOMPARE(s.send("POST", "/hotel/reservations", noUuid, m_admin).status, 400);
        QCOMPARE(s.send("POST", "/hotel/reservations", booking("c-" + uuid, "rt-standard", 60, 61), s.signIn(kCleaner))
                     .status,
                 403);
    }

    // Nights are the business's calendar days: two across the change to
    // summer time where a day has 23 hours.
    void nightsInLocalDays()
    {
        bj::object b = booking("dst-" + zoneTag(), "rt-deluxe", 0, 1);
        b["checkIn"] = QDateTime(QDate(2027, 3, 27), QTime(15, 0)).toUTC().toString(Qt::ISODate).toStdString();
        b["checkOut"] = QDateTime(QDate(2027, 3, 29), QTime(0, 0)).toUTC().toString(Qt::ISODate).toStdString();
        const Answer a = m_service->send("POST", "/hotel/reservations", b, m_admin);
        QCOMPARE(a.status, 201);
        QCOMPARE(a.json().at("nights").as_int64(), 2);
        QCOMPARE(a.json().at("total").to_number<double>(), 200.0);
    }

    // A booking made today is among the arrivals; a status set shows on the board.
    void arrivalsAndHousekeeping()
    {
        StandinProcess &s = *m_service;
        const std::string uuid = "today-" + zoneTag();
        QCOMPARE(s.send("POST", "/hotel/reservations", booking(uuid, "rt-standard", 0, 1), m_admin).status, 201);
        QVERIFY(has(guestsOf(s.get("/hotel/frontdesk", m_admin).json().at("arrivals")), "Guest " + uuid));

        const std::string cleaner = s.signIn(kCleaner);
        QCOMPARE(s.send("PUT", "/hotel/rooms/room-104/housekeeping", bj::object{{"status", "DIRTY"}}, cleaner).status,
                 200);
        QCOMPARE(s.send("PUT", "/hotel/rooms/room-104/housekeeping", bj::object{{"status", "SPOTLESS"}}, cleaner).status,
                 400);
        QCOMPARE(s.send("PUT", "/hotel/rooms/room-999/housekeeping", bj::object{{"status", "CLEAN"}}, cleaner).status,
                 404);
        // A local: the answer must outlive the loop over its rooms.
        const bj::value desk = s.get("/hotel/frontdesk", m_admin).json();
        bj::value status;
        for (const bj::value &room : desk.at("rooms").as_array())
            if (room.as_object().at("id") == bj::value("room-104"))
                status = room.as_object().at("housekeeping");
        QCOMPARE(status, bj::value("DIRTY"));
        QCOMPARE(s.send("PUT", "/hotel/rooms/room-104/housekeeping", bj::object{{"status", "CLEAN"}}, cleaner).status,
                 200);
    }

    // The hotel's reports hold room revenue and balances: read by an owner
    // or manager, refused to a cashier and a cleaner as the other money
    // reports are.
    void reportsForManagersOnly_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("status");
        QTest::newRow("the owner") << QString::fromStdString(kDemoAdmin) << 200;
        QTest::newRow("a cashier") << QString::fromStdString(kDemoCashier) << 403;
        QTest::newRow("a cleaner") << QString::fromStdString(kCleaner) << 403;
    }
    void reportsForManagersOnly()
    {
        QFETCH(QString, email);
        QFETCH(int, status);
        StandinProcess &s = *m_service;
        const Answer a = s.get("/hotel/reports?from=" + localMoment(-7, 0) + "&to=" + localMoment(0, 0),
                               s.signIn(email.toStdString()));
        QCOMPARE(a.status, status);
        if (status == 403)
            QCOMPARE(a.json().at("error"), bj::value("You do not have permission to do that."));
        else
            QVERIFY(a.json().as_object().contains("summary"));
    }

    // The demo's guests in house carry door PINs; a cleaner reads none.
    void noPinsForACleaner()
    {
        StandinProcess &s = *m_service;
        const std::string cleaner = s.signIn(kCleaner);
        QVERIFY(s.get("/hotel/frontdesk", m_admin).body.find("\"doorPasscode\":\"") != std::string::npos);
        QVERIFY(s.get("/hotel/reservations", m_admin).body.find("\"doorPasscode\":\"") != std::string::npos);
        for (const char *path : {"/hotel/frontdesk", "/hotel/reservations"}) {
            const Answer a = s.get(path, cleaner);
            QCOMPARE(a.status, 200);
            QVERIFY2(a.body.find("doorPasscode") == std::string::npos, path);
        }
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runInEachZone<TestStandinHotel>(argc, argv);
}

#include "tst_standin_hotel.moc"
