// The rentals' service: the estimate over the days and the days the form
// offers, the booking's body in key order with UTC times, one order across a lost answer, a move's key, the
// availability and the orders read leniently.
#include "services/rentals/rental_dates.h"
#include "services/rentals/rental_draft.h"
#include "services/rentals/rental_estimate.h"
#include "services/rentals/rental_order.h"
#include "services/rentals/rental_service.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"
#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"

#include "engine_home.h"
#include "standin_server.h"
#include "task_wait.h"
#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

#include <mutex>

using namespace tandivo;
using namespace tandivo::rentals;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// The text is read in the process's current time zone, so the same text is a different instant in
// another zone. A text that does not fit the pattern gives an invalid QDateTime instead of an
// error.
QDateTime local(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Builds the same draft on every call, so a test can press again with equal content or change its
// own copy. bookingBody writes these values out by hand, so a change here must be made there too.
RentalDraft aRental()
{
    RentalDraft d;
    d.customerId = QStringLiteral("c-7");
    d.pickup = local(QStringLiteral("2026-03-10 10:00"));
    // A picked return day stands at local midnight, while the pick-up keeps its hour. In a zone
    // east of UTC this midnight falls on the 12th in UTC.
    d.back = local(QStringLiteral("2026-03-13 00:00"));
    d.deposit = 25;
    d.lines = {{QStringLiteral("p-tent"), 2}, {QStringLiteral("p-chair"), 40}};
    return d;
}

} // namespace

// The slots run once for each zone main goes through. Most expected values hold in any zone;
// bookingBody and ordersReadLeniently choose theirs by m_zone.
class TestRentalService : public QObject
{
    Q_OBJECT
public:
    explicit TestRentalService(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    // The estimate is the day count times the day rates (the counting and the
    // picked-day rules are the day span's, tests/core/tst_day_span.cpp).
    void days_data()
    {
        QTest::addColumn<QString>("pickup");
        QTest::addColumn<QString>("back");
        QTest::addColumn<int>("days");
        // Only 2 days and 14 hours pass between the two times, yet 3 days are expected: the begun
        // day counts in full.
        QTest::newRow("opened at 10:00, return picked three days later") << "2026-03-10 10:00" << "2026-03-13 00:00" << 3;
        // In Berlin the clock jumps ahead on 29 March 2026, so the two midnights are 47 hours
        // apart. Dividing by 24 hours and dropping the rest would give 1 instead of 2.
        QTest::newRow("across the change to summer time") << "2026-03-28 00:00" << "2026-03-30 00:00" << 2;
        // A return two days too early still counts as one day, so the estimate does not become
        // zero or negative.
        QTest::newRow("return before pick-up") << "2026-03-10 09:00" << "2026-03-08 09:00" << 1;
    }
    void days()
    {
        QFETCH(QString, pickup);
        QFETCH(QString, back);
        QFETCH(int, days);
        const RentalDates dates{local(pickup), local(back)};
        // One line of 2 pieces at 12.5 costs 25 a day, so the total shows the day count directly:
        // 3 days give 75.
        const QList<EstimatedLine> lines{{QStringLiteral("p"), 12.5, 2}};
        QCOMPARE(rentalEstimate(lines, dates.days()), 25.0 * days);
    }

    void pickableDays()
    {
        // The form is opened on 10 March 2026. The day before is still offered, and the last day
        // is 1 January 2029.
        const PickableDays pickable = rentalPickableDays(local(QStringLiteral("2026-03-10 10:00")));
        QCOMPARE(pickable.first, QDate(2026, 3, 9));
        QCOMPARE(pickable.last, QDate(2029, 1, 1));
    }

    void estimateAndAskedOverLines()
    {
        const QList<EstimatedLine> lines{{QStringLiteral("tent"), 250.0, 2},
                                         {QString(), 99.0, 1},          // no item yet
                                         {QStringLiteral("mic"), std::nullopt, 3}, // no daily price
                                         {QStringLiteral("tent"), 250.0, 1},
                                         {QStringLiteral("chair"), 5.0, 0}};
        // Over 2 days the tents give 250 x 2 x 2 = 1000 and 250 x 1 x 2 = 500. The line with no
        // item would add 198 if it were counted; the one with no price and the one with quantity 0
        // add nothing.
        QCOMPARE(rentalEstimate(lines, 2), 1500.0);
        // The same item may stand on several lines, so the quantities are summed: 2 + 1 = 3.
        // Checking one line alone against the stock would ask for too little.
        QCOMPARE(askedOf(lines, QStringLiteral("tent")), qint64(3));
        QCOMPARE(askedOf(lines, QStringLiteral("chair")), qint64(0));
    }

    // Keys in the service's order, times in UTC with milliseconds, the client
    // UUID last; a walk-in has no "customerId".
    void bookingBody()
    {
        // Berlin is still one hour ahead of UTC on these dates, so 10:00 becomes 09:00Z and the
        // midnight of the 13th becomes 23:00Z on the 12th. Any other zone name gets the values for
        // no offset, so a zone with another offset needs its own branch.
        const bool summerZone = m_zone == QLatin1String("Europe/Berlin");
        const std::string out = summerZone ? "2026-03-10T09:00:00.000Z" : "2026-03-10T10:00:00.000Z";
        const std::string back = summerZone ? "2026-03-12T23:00:00.000Z" : "2026-03-13T00:00:00.000Z";
        RentalDraft d = aRental();
        // The body is compared as text, so the order of the keys and the form of the numbers
        // count, such as 25.0 for the deposit. Two bodies equal as JSON could still fail here.
        QCOMPARE(json::writeJson(d.toJson(QStringLiteral("u-1"))),
                 R"({"customerId":"c-7","pickupDate":")" + out + R"(","returnDate":")" + back +
                     R"(","deposit":25.0,"lines":[{"productId":"p-tent","quantity":2},)"
                     R"({"productId":"p-chair","quantity":40}],"clientUuid":"u-1"})");
        // The change is made on a copy, since d is needed unchanged for the key texts below.
        RentalDraft walkIn = d;
        walkIn.customerId.reset();
        QVERIFY(json::writeJson(walkIn.toJson(QStringLiteral("u-1"))).find("customerId") == std::string::npos);
        // Two drafts built apart with the same content have the same key text, and taking the
        // customer away changes it.
        QCOMPARE(aRental().keyText(), d.keyText());
        QVERIFY(walkIn.keyText() != d.keyText());
    }

    // A lost answer, then the retry: the same client UUID. Once the service
    // took it, the next press is a new booking; a refusal keeps the UUID.
    void oneClientUuidPerBooking()
    {
        StandinServer server;
        std::mutex m;
        std::vector<std::string> uuids;
        int calls = 0;
        // The UUID is noted before the answer is chosen, so the request whose answer is dropped is
        // counted too. The call number picks the outcome: 1 is lost, 2 is taken, 3 is refused.
        server.route("POST", "/rentals", [&](const RecordedRequest &r) {
            std::lock_guard lock(m);
            uuids.emplace_back(r.json().as_object().at("clientUuid").as_string());
            ++calls;
            if (calls == 1)
                return Reply::drop();
            if (calls == 3)
                return Reply::json(R"({"error":"Only 1 of Tent free for these dates."})", 409);
            return Reply::json(R"({"id":"rental-1"})", 201);
        });
        ApiClient client(server.baseUrl());
        client.setTimeout(std::chrono::seconds(5));
        EngineHome engineHome(client);
        RentalService rentals(client, engineHome.engine);
        // One key serves all three presses, as it carries the UUID from a press to its retry. A
        // fresh key for each press would have nothing to repeat.
        ActionKey key;
        // With no answer the client cannot tell whether the booking was made, so the key must stay
        // pending.
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(rentals.book(aRental(), key)));
        QVERIFY(key.isPending());
        wait(rentals.book(aRental(), key));
        QVERIFY(!key.isPending());
        // The draft is the same, but the booking before was taken, so this press starts a new
        // UUID. The 409 arrives as an ApiException and leaves the key pending with that UUID.
        QVERIFY_THROWS_EXCEPTION(ApiException, wait(rentals.book(aRental(), key)));
        QVERIFY(key.isPending());
        // The wait comes before the lock, because the handler takes the same mutex and a request
        // still running could not end while the test holds it.
        QTRY_COMPARE(client.unfinished(), 0);
        std::lock_guard lock(m);
        QCOMPARE(uuids.size(), size_t(3));
        QCOMPARE(uuids[0], uuids[1]);
        QVERIFY(uuids[2] != uuids[1]);
    }

    // Each move goes to its path with a UUID of its own, the same on a retry.
    void movesCarryTheirKey()
    {
        StandinServer server;
        std::mutex m;
        std::vector<std::pair<std::string, std::string>> seen;
        // The three paths share one handler and one list, so the list shows the order of the moves
        // across paths.
        for (const char *path : {"/rentals/r-1/pickup", "/rentals/r-1/return", "/rentals/r-1/cancel"})
            server.route("POST", path, [&](const RecordedRequest &r) {
                std::lock_guard lock(m);
                seen.emplace_back(r.path, std::string(r.json().as_object().at("clientUuid").as_string()));
                // The entry is added before the size is looked at, so size 1 means the very first
                // request: only the first pick-up loses its answer.
                return seen.size() == 1 ? Reply::drop() : Reply::json("{}", 200);
            });
        ApiClient client(server.baseUrl());
        client.setTimeout(std::chrono::seconds(5));
        EngineHome engineHome(client);
        RentalService rentals(client, engineHome.engine);
        // A key for each move, since a retry must repeat its own UUID and a different move must
        // not reuse it.
        ActionKey pickUp, giveBack, cancel;
        const QString id = QStringLiteral("r-1");
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(rentals.move({id, RentalMove::pickUp}, pickUp)));
        wait(rentals.move({id, RentalMove::pickUp}, pickUp));
        wait(rentals.move({id, RentalMove::giveBack}, giveBack));
        wait(rentals.move({id, RentalMove::cancel}, cancel));
        QTRY_COMPARE(client.unfinished(), 0);
        std::lock_guard lock(m);
        // Three moves make four requests because the pick-up is sent twice. The first two entries
        // must agree in path and UUID.
        QCOMPARE(seen.size(), size_t(4));
        QCOMPARE(seen[0], seen[1]);
        QCOMPARE(seen[2].first, std::string("/rentals/r-1/return"));
        QCOMPARE(seen[3].first, std::string("/rentals/r-1/cancel"));
        QVERIFY(seen[2].second != seen[1].second && seen[3].second != seen[2].second);
    }

    void availability_data()
    {
        // A number and a numeric text are both read. The other rows must fail, because a missing
        // or unreadable count taken as 0 would look like an item with none free.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("free"); // -1: the read fails
        QTest::newRow("number") << R"({"available":3})" << 3;
        QTest::newRow("numeric text") << R"({"available":"2"})" << 2;
        QTest::newRow("missing") << R"({})" << -1;
        QTest::newRow("letters") << R"({"available":"many"})" << -1;
        QTest::newRow("not an object") << R"([3])" << -1;
    }
    void availability()
    {
        QFETCH(QString, answer);
        QFETCH(int, free);
        StandinServer server;
        std::mutex m;
        std::string query;
        // The answer is captured by value and the rest by reference; the query is written under
        // the mutex and read back under it below.
        server.route("GET", "/rentals/availability", [&, answer](const RecordedRequest &r) {
            std::lock_guard lock(m);
            query = r.rawQuery;
            return Reply::json(answer.toStdString(), 200);
        });
        ApiClient client(server.baseUrl());
        EngineHome engineHome(client);
        RentalService rentals(client, engineHome.engine);
        const QDateTime from = local(QStringLiteral("2026-03-10 10:00"));
        // Any standard exception counts as a failed read here; the rows do not fix its type or
        // text.
        if (free < 0)
            QVERIFY_THROWS_EXCEPTION(std::exception, wait(rentals.available(QStringLiteral("p-1"), from, from.addDays(1))));
        else
            QCOMPARE(wait(rentals.available(QStringLiteral("p-1"), from, from.addDays(1))), qint64(free));
        QTRY_COMPARE(client.unfinished(), 0);
        std::lock_guard lock(m);
        QVERIFY(query.find("productId=p-1") != std::string::npos);
        // The hour is left out of the check because it depends on the zone of the run. The month
        // and the ending in .000Z are the same in the zones used.
        QVERIFY(query.find("from=2026-03-") != std::string::npos && query.find(".000Z") != std::string::npos);
    }

    // The days picked on the form come back from the order as those days, in
    // a zone with no offset, one with summer time (changing on 28 Mar 2027)
    // and one far east of UTC, where a local midnight is the day before in UTC.
    void pickedDaysComeBackAsPicked_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("pickup");
        QTest::addColumn<QDate>("back");
        // Two rows for each zone: 27 to 30 March 2027 goes over the clock change on the 28th, and
        // 31 December to 1 January over the year's end.
        for (const char *zone : dateZones()) {
            QTest::addRow("%s, across the change to summer time", zone)
                << QString::fromLatin1(zone) << QDate(2027, 3, 27) << QDate(2027, 3, 30);
            QTest::addRow("%s, new year", zone)
                << QString::fromLatin1(zone) << QDate(2026, 12, 31) << QDate(2027, 1, 1);
        }
    }
    void pickedDaysComeBackAsPicked()
    {
        QFETCH(QString, zone);
        QFETCH(QDate, pickup);
        QFETCH(QDate, back);
        // The zone is set before any date is built, so the local times below belong to the row's
        // zone and not to that of the run. The object is named so that it lasts to the end of the
        // body.
        InZone inZone(zone);
        // The form opens on 1 December 2026, before all the picked days; then the start day is
        // replaced, and after it the end day.
        const RentalDates dates =
            withEndDay(withStartDay(openingSpan(local(QStringLiteral("2026-12-01 15:00"))), pickup), back);
        RentalDraft d = aRental();
        d.pickup = dates.start;
        d.back = dates.end;
        // The order the service answers carries the sent instants as they went.
        bj::object order = d.toJson(QStringLiteral("u-1"));
        // The sent body is read straight back as an order. East of UTC the midnight of 27 March is
        // sent as an instant on the 26th, so taking the date from the UTC text would show a day
        // too early.
        const RentalOrder read = RentalOrder::fromJson(order);
        QCOMPARE(read.pickupDay, std::optional<QDate>(pickup));
        QCOMPARE(read.returnDay, std::optional<QDate>(back));
    }

    // Odd orders read as what they hold: walk-ins, missing lines, money that
    // does not read as 0, dates missing or unreadable as none.
    void ordersReadLeniently()
    {
        StandinServer server;
        server.route("GET", "/rentals", [](const RecordedRequest &) {
            // The first order mixes numbers and numeric texts; the second holds values that cannot
            // be read. Both come in one answer, so the second also shows that an odd order does
            // not spoil the list.
            return Reply::json(
                R"([{"id":7,"orderNo":"RNT-0007","status":"PICKED_UP","overdue":true,"customer":{"name":"Ama"},)"
                R"("pickupDate":"2026-03-05T23:30:00.000Z","returnDate":"2026-03-07T10:00:00.000+02:00",)"
                R"("lines":[{"quantity":2,"description":"Tent","days":"3","lineTotal":"1500"}],"total":"1234.5","deposit":50},)"
                R"({"id":"r2","status":"ODD","overdue":"yes","customer":null,"pickupDate":"soon","total":"lots"}])",
                200);
        });
        ApiClient client(server.baseUrl());
        EngineHome engineHome(client);
        RentalService rentals(client, engineHome.engine);
        const QList<RentalOrder> orders = wait(rentals.orders(QString()));
        QTRY_COMPARE(client.unfinished(), 0);
        QCOMPARE(orders.size(), 2);
        const RentalOrder &a = orders[0];
        QCOMPARE(a.id, QStringLiteral("7"));
        QVERIFY(a.overdue);
        QCOMPARE(a.customerName, std::optional<QString>(QStringLiteral("Ama")));
        // The local day of each instant: 23:30 UTC is the next day east of it.
        QCOMPARE(a.pickupDay,
                 std::optional<QDate>(m_zone == QLatin1String("Europe/Berlin") ? QDate(2026, 3, 6)
                                                                               : QDate(2026, 3, 5)));
        // 10:00 at +02:00 is 08:00 UTC and 09:00 in Berlin, so the day is the 7th in both and
        // needs no choice by zone.
        QCOMPARE(a.returnDay, std::optional<QDate>(QDate(2026, 3, 7)));
        QCOMPARE(a.lines.size(), 1);
        // The quantity is kept as text even when sent as a number, while the money fields become
        // numbers even when sent as text.
        QCOMPARE(a.lines[0].quantity, QStringLiteral("2"));
        QCOMPARE(a.lines[0].lineTotal, 1500.0);
        QCOMPARE(a.total, 1234.5);
        QCOMPARE(a.deposit, 50.0);
        const RentalOrder &b = orders[1];
        // The text "yes" is not the JSON value true, so the order does not count as overdue.
        QVERIFY(!b.overdue);
        QVERIFY(!b.customerName);
        // One date is unreadable and the other is missing; both read as none, not as an invalid
        // date.
        QVERIFY(!b.pickupDay && !b.returnDay);
        QVERIFY(b.lines.isEmpty());
        QCOMPARE(b.total, 0.0);
    }

private:
    // Compared with "Europe/Berlin" to pick expected values; it does not set the zone itself.
    QString m_zone;
};

// A main written out, because the test class has no default constructor and the usual QTest main
// macros need one. The application object comes first, since the client's calls and the waits need
// an event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runInEachZone<TestRentalService>(argc, argv);
}

#include "tst_rental_service.moc"
