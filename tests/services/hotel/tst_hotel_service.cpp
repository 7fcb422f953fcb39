// The front desk's service: the days the booking dialog offers, the
// booking's body in key order with UTC times and its client UUID, the amounts it refuses, one
// booking across a lost answer, the front desk read leniently, and the days
// of a stay read back as booked in three time zones.
#include "services/hotel/booking_draft.h"
#include "services/hotel/front_desk.h"
#include "services/hotel/hotel_service.h"
#include "services/hotel/reservation.h"
#include "services/hotel/stay_dates.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"

#include "engine_home.h"
#include "standin_server.h"
#include "task_wait.h"
#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

#include <mutex>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

QDateTime local(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

BookingDraft aBooking()
{
    BookingDraft d;
    d.guestName = QStringLiteral("Ama Owusu");
    d.guestPhone = QStringLiteral("+233 24 000 1111");
    d.guests = 2;
    d.roomTypeId = QStringLiteral("rt-deluxe");
    d.checkIn = local("2026-03-10 15:00");
    d.checkOut = local("2026-03-12 00:00");
    d.rate = 550;
    d.deposit = 100;
    d.amountPaid = 200;
    d.source = booking_source::phone;
    return d;
}

} // namespace

class TestHotelService : public QObject
{
    Q_OBJECT
public:
    explicit TestHotelService(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    // The days the booking dialog offers (the counting and the picked-day
    // rules are the day span's, tests/core/tst_day_span.cpp).
    void pickableDays()
    {
        const PickableDays days = hotel::pickableDays(local("2026-03-10 15:00"));
        QCOMPARE(days.first, QDate(2026, 3, 9));
        QCOMPARE(days.last, QDate(2028, 3, 9));
    }

    // The days picked on the booking dialog read back on the desk as those
    // days, wherever the shop is: the booking goes as UTC instants, and a
    // local midnight east of UTC is the day before in UTC.
    void bookedDaysComeBackAsBooked_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("in");
        QTest::addColumn<QDate>("out");
        for (const char *zone : dateZones()) {
            QTest::addRow("%s, across the change to summer time", zone)
                << QString::fromLatin1(zone) << QDate(2027, 3, 27) << QDate(2027, 3, 30);
            QTest::addRow("%s, new year", zone)
                << QString::fromLatin1(zone) << QDate(2026, 12, 31) << QDate(2027, 1, 1);
        }
    }
    void bookedDaysComeBackAsBooked()
    {
        QFETCH(QString, zone);
        QFETCH(QDate, in);
        QFETCH(QDate, out);
        InZone inZone(zone);
        const StayDates stay = withEndDay(withStartDay(openingSpan(local("2026-12-01 15:00")), in), out);
        BookingDraft d = aBooking();
        d.checkIn = stay.start;
        d.checkOut = stay.end;
        // The booking as the service answers it keeps the instants as sent.
        const Reservation booked = Reservation::fromJson(d.toJson(QStringLiteral("u-1")));
        QCOMPARE(booked.checkInDay, in);
        QCOMPARE(booked.checkOutDay, out);
    }

    // Keys in the service's order, times in UTC, the client UUID last; the
    // total counts calendar nights.
    void bookingBody()
    {
        const BookingDraft d = aBooking();
        const bool summerZone = m_zone == QLatin1String("Europe/Berlin");
        const std::string in = summerZone ? "2026-03-10T14:00:00.000Z" : "2026-03-10T15:00:00.000Z";
        const std::string out = summerZone ? "2026-03-11T23:00:00.000Z" : "2026-03-12T00:00:00.000Z";
        QCOMPARE(json::writeJson(d.toJson(QStringLiteral("u-1"))),
                 R"({"guestName":"Ama Owusu","guestPhone":"+233 24 000 1111","guests":2,"roomTypeId":"rt-deluxe",)"
                 R"("checkIn":")" + in + R"(","checkOut":")" + out +
                     R"(","rate":550.0,"deposit":100.0,"amountPaid":200.0,"source":"PHONE","clientUuid":"u-1"})");
        QCOMPARE(d.nights(), 2);
        QCOMPARE(d.total(), 1100.0);

        BookingDraft noPhone = d;
        noPhone.guestPhone.reset();
        QVERIFY(json::writeJson(noPhone.toJson(QStringLiteral("u-1"))).find(R"("guestPhone":null)") !=
                std::string::npos);
        // Another booking is another key; the same one is the same.
        QCOMPARE(aBooking().keyText(), d.keyText());
        QVERIFY(noPhone.keyText() != d.keyText());
    }

    void amounts_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("refused"); // the fields refused, by their first letter
        // Two nights at the rate: a total of twice it.
        QTest::newRow("paid in full") << 100.0 << 50.0 << 150.0 << "";
        QTest::newRow("nothing paid") << 100.0 << 0.0 << 0.0 << "";
        QTest::newRow("paid above the total") << 100.0 << 0.0 << 200.01 << "p";
        QTest::newRow("deposit and payment above the total") << 100.0 << 150.0 << 60.0 << "p";
        QTest::newRow("negative rate") << -1.0 << 0.0 << 0.0 << "r";
        QTest::newRow("negative deposit and payment") << 100.0 << -5.0 << -1.0 << "dp";
        QTest::newRow("free stay, nothing paid") << 0.0 << 0.0 << 0.0 << "";
    }
    void amounts()
    {
        QFETCH(double, rate);
        QFETCH(double, deposit);
        QFETCH(double, paid);
        QFETCH(QString, refused);
        BookingDraft d = aBooking();
        d.rate = rate;
        d.deposit = deposit;
        d.amountPaid = paid;
        const AmountProblems p = amountProblems(d, QStringLiteral("EUR"));
        QString got;
        if (p.rate)
            got += QLatin1Char('r');
        if (p.deposit)
            got += QLatin1Char('d');
        if (p.amountPaid)
            got += QLatin1Char('p');
        QCOMPARE(got, refused);
        if (refused == QLatin1String("p") && deposit == 0)
            QCOMPARE(*p.amountPaid, QStringLiteral("More than the total of EUR 200.00."));
    }

    // A lost answer, then the retry: the same client UUID. Once the service
    // took it, the next press is a new booking; a refusal keeps the UUID.
    void oneClientUuidPerBooking()
    {
        StandinServer server;
        std::mutex m;
        std::vector<std::string> uuids;
        int calls = 0;
        server.route("POST", "/hotel/reservations", [&](const RecordedRequest &r) {
            std::lock_guard lock(m);
            uuids.emplace_back(r.json().as_object().at("clientUuid").as_string());
            ++calls;
            if (calls == 1)
                return Reply::drop();
            if (calls == 3)
                return Reply::json(R"({"error":"No room of that type is free for those dates."})", 409);
            return Reply::json(R"({"id":"res-1"})", 201);
        });
        ApiClient client(server.baseUrl());
        client.setTimeout(std::chrono::seconds(5));
        EngineHome engineHome(client);
        HotelService hotel(client, engineHome.engine);
        ActionKey key;
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(hotel.book(aBooking(), key)));
        QVERIFY(key.isPending());
        wait(hotel.book(aBooking(), key));
        QVERIFY(!key.isPending());
        QVERIFY_THROWS_EXCEPTION(ApiException, wait(hotel.book(aBooking(), key)));
        QVERIFY(key.isPending());
        QTRY_COMPARE(client.unfinished(), 0);
        std::lock_guard lock(m);
        QCOMPARE(uuids.size(), size_t(3));
        QCOMPARE(uuids[0], uuids[1]);
        QVERIFY(uuids[2] != uuids[1]);
        QCOMPARE(key.pendingUuid().toStdString(), uuids[2]);
    }

    // One odd room or booking reads as what it holds; the figures default to 0.
    void frontDeskReadLeniently()
    {
        const FrontDesk d = FrontDesk::fromJson(json::parse(std::string_view(
            R"({"rooms":[{"id":7,"number":101,"housekeeping":"DIRTY","occupant":{"reservationId":"r1","guestName":"Ama"}},)"
            R"("odd",{"id":"x","roomType":"not an object","occupant":null}],)"
            R"("departures":[{"id":"r1","total":"300","amountPaid":320,"nights":"2","room":{"id":"x","number":"12"},)"
            R"("checkIn":"2026-03-05T23:30:00Z","doorPasscode":482913}],"inHouseCount":"4"})")));
        QCOMPARE(d.rooms.size(), 2);
        QCOMPARE(d.rooms[0].id, QStringLiteral("7"));
        QCOMPARE(d.rooms[0].number, QStringLiteral("101"));
        QVERIFY(d.rooms[0].isOccupied());
        QVERIFY(!d.rooms[1].isOccupied());
        QCOMPARE(d.rooms[1].roomTypeName, QString());
        QCOMPARE(d.departures.size(), 1);
        const Reservation &r = d.departures[0];
        QCOMPARE(r.balance(), -20.0);
        QVERIFY(!r.owes());
        QCOMPARE(r.nights, QStringLiteral("2"));
        QCOMPARE(r.room->number, QStringLiteral("12"));
        QCOMPARE(r.doorPasscode, std::optional<QString>(QStringLiteral("482913")));
        // 23:30 UTC is the next local day east of Greenwich.
        QCOMPARE(r.checkInDay, m_zone == QLatin1String("Europe/Berlin") ? QDate(2026, 3, 6) : QDate(2026, 3, 5));
        QCOMPARE(d.inHouseCount, QStringLiteral("4"));
        QCOMPARE(d.occupancyPct, QStringLiteral("0"));
        QCOMPARE(d.adr, 0.0);
    }

private:
    QString m_zone;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runInEachZone<TestHotelService>(argc, argv);
}

#include "tst_hotel_service.moc"
