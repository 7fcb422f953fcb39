// The rental business's orders as the built service answers them: priced by
// the calendar days booked, kept once per client UUID, refused when an item
// is overbooked over the lines of one booking, moved only along
// RESERVED -> PICKED_UP -> RETURNED or to CANCELLED, overdue once out past
// the return.

#include "standin_process.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// One order line; the price is left to the service, which the totals in the pricing test rely on.
bj::object line(const char *productId, int quantity)
{
    return bj::object{{"productId", productId}, {"quantity", quantity}};
}

// Takes the UUID from the caller, so a test decides whether a second send is a retry or a new
// booking. The deposit is 0 unless given.
bj::object booking(const std::string &uuid, const char *pickup, const char *back, bj::array lines,
                   double deposit = 0)
{
    return bj::object{{"pickupDate", pickup}, {"returnDate", back}, {"deposit", deposit},
                      {"lines", std::move(lines)}, {"clientUuid", uuid}};
}

// Counts instead of just finding, so that a booking kept twice shows as 2. Ids are compared as
// JSON values, and at() throws if an entry has no id.
int countOf(const bj::value &list, const bj::value &id)
{
    int n = 0;
    for (const bj::value &v : list.as_array())
        n += v.at("id") == id;
    return n;
}

} // namespace

// Runs a service of its own, because it has to be started for the rental business. One process
// serves all slots, so bookings add up over the run and the slots use dates that do not overlap.
class TestStandinRentals : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer because it can only be started once the time zone is set. It is declared
    // after m_dir and so destroyed before it, which keeps the service's directory in place while
    // the service exists.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_token;
    int m_uuid = 0;

    // The counter is padded with zeros to twelve digits to keep the shape of a UUID: the first
    // call ends in 000000000001.
    std::string nextUuid() { return "7b1d2a3e-0000-4000-8000-" + QString::number(++m_uuid).rightJustified(12, u'0').toStdString(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The business's days are those of Accra (no summer time) for the whole run.
        qputenv("TZ", "Africa/Accra");
        // Must come after the time zone is set, as a process takes its environment when it starts.
        m_service = std::make_unique<StandinProcess>(m_dir.path(), QStringList{QStringLiteral("--business"),
                                                                                  QStringLiteral("rental")});
        m_token = m_service->signIn(kDemoCashier);
    }
    // A clean end of the service is part of the test: stop() has to give 0.
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // Days are counted by date and not by hours. The first row spans 66 hours, less than three
    // full days, yet 2 to 5 March makes 3 days: 3 x 180 + 3 x 50 = 690.
    void pricedByCalendarDays_data()
    {
        QTest::addColumn<QString>("pickup");
        QTest::addColumn<QString>("back");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("total");
        // Speakers: 180 a day x 1; chairs 5 a day x 10.
        QTest::newRow("afternoon to three days later in the morning")
            << "2031-03-02T15:00:00.000Z" << "2031-03-05T09:00:00.000Z" << 3 << 3 * 180.0 + 3 * 50.0;
        // The dates differ by 0 here, but a booking costs at least one day.
        QTest::newRow("same day") << "2031-04-02T08:00:00.000Z" << "2031-04-02T17:00:00.000Z" << 1
                                  << 180.0 + 50.0;
        // One hour across midnight is 1 day, the same price as a booking within one day. Each row
        // lies in a month of its own, so the rows do not compete for the same units.
        QTest::newRow("late evening to next morning")
            << "2031-05-02T23:30:00.000Z" << "2031-05-03T00:30:00.000Z" << 1 << 180.0 + 50.0;
    }
    void pricedByCalendarDays()
    {
        QFETCH(QString, pickup);
        QFETCH(QString, back);
        QFETCH(int, days);
        QFETCH(double, total);
        // The char pointers come from temporary byte arrays. They stay valid until the end of this
        // statement, and booking() has copied the text into JSON by then.
        const Answer made = m_service->send(
            "POST", "/rentals",
            booking(nextUuid(), pickup.toUtf8().constData(), back.toUtf8().constData(),
                    bj::array{line("rent-demo-speaker", 1), line("rent-demo-chairs", 10)}, 25),
            m_token);
        QCOMPARE(made.status, 201);
        const bj::value order = made.json();
        QCOMPARE(order.at("status"), bj::value("RESERVED"));
        QVERIFY(order.at("orderNo").as_string().starts_with("RNT-"));
        QCOMPARE(order.at("days"), bj::value(days));
        // The deposit of 25 is reported beside the total and not added to it or taken off it.
        QCOMPARE(order.at("total").to_number<double>(), total);
        QCOMPARE(order.at("deposit").to_number<double>(), 25.0);
        QVERIFY(order.at("customer").is_null());
        QCOMPARE(order.at("lines").as_array().at(0).at("description"), bj::value("PA speaker set"));
        // The days are given on each line as well as on the order.
        QCOMPARE(order.at("lines").as_array().at(0).at("days"), bj::value(days));
    }

    // A retry must answer with the same booking and must not hold a second unit, so the free units
    // are checked besides the list.
    void retryAfterLostAnswerBooksOnce()
    {
        const bj::object body = booking(nextUuid(), "2031-06-01T09:00:00.000Z", "2031-06-02T09:00:00.000Z",
                                        bj::array{line("rent-demo-speaker", 1)});
        const Answer first = m_service->send("POST", "/rentals", body, m_token);
        const Answer again = m_service->send("POST", "/rentals", body, m_token);
        QCOMPARE(first.status, 201);
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json().at("id"), first.json().at("id"));
        QCOMPARE(countOf(m_service->get("/rentals", m_token).json(), first.json().at("id")), 1);
        // The speaker set has two units: the one booked is held.
        const Answer free = m_service->get("/rentals/availability?productId=rent-demo-speaker&from=2031-06-01T"
                                           "12:00:00.000Z&to=2031-06-03T12:00:00.000Z",
                                           m_token);
        // The range asked for starts at noon on 1 June and so overlaps the booking: 2 owned less 1
        // held. A double booking would leave 0.
        QCOMPARE(free.json().at("available"), bj::value(1));
    }

    void overbookingRefusedOverTheLines()
    {
        // Four tents are owned.
        const char *from = "2031-07-10T09:00:00.000Z";
        const char *to = "2031-07-12T09:00:00.000Z";
        // Each line alone fits within the four tents, but 3 + 2 = 5 does not. The lines of one
        // product have to be added up before they are compared with the stock.
        const Answer split = m_service->send(
            "POST", "/rentals", booking(nextUuid(), from, to, bj::array{line("rent-demo-tent", 3), line("rent-demo-tent", 2)}),
            m_token);
        QCOMPARE(split.status, 409);
        // This also shows that the refused booking held nothing: had its first line of 3 been
        // kept, another 3 would not fit.
        QCOMPARE(m_service->send("POST", "/rentals", booking(nextUuid(), from, to, bj::array{line("rent-demo-tent", 3)}),
                                 m_token)
                     .status,
                 201);
        // Overlapping the last day: only one left.
        QCOMPARE(m_service->send("POST", "/rentals",
                                 booking(nextUuid(), "2031-07-11T09:00:00.000Z", "2031-07-13T09:00:00.000Z",
                                         bj::array{line("rent-demo-tent", 2)}),
                                 m_token)
                     .status,
                 409);
        // From the return day on, all four are free again.
        QCOMPARE(m_service->send("POST", "/rentals",
                                 booking(nextUuid(), "2031-07-12T15:00:00.000Z", "2031-07-13T09:00:00.000Z",
                                         bj::array{line("rent-demo-tent", 4)}),
                                 m_token)
                     .status,
                 201);
        // An unknown item is a bad request, 400, and not a lack of free units, which gives 409.
        QCOMPARE(m_service->send("POST", "/rentals",
                                 booking(nextUuid(), from, to, bj::array{line("no-such-item", 1)}), m_token)
                     .status,
                 400);
    }

    // The answers match the verbs one to one, so both lists in a row must have the same length.
    // The last column is the status the order ends with, which a refused move leaves as it was.
    void movesAlongTheStatuses_data()
    {
        QTest::addColumn<QStringList>("verbs");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("status");
        QTest::newRow("picked up and returned") << QStringList{"pickup", "return"} << QList<int>{200, 200}
                                                << "RETURNED";
        QTest::newRow("cancelled while reserved") << QStringList{"cancel"} << QList<int>{200} << "CANCELLED";
        QTest::newRow("cancelled while out") << QStringList{"pickup", "cancel"} << QList<int>{200, 200}
                                             << "CANCELLED";
        // Nothing was picked up, so there is nothing to return and the order stays RESERVED.
        QTest::newRow("returned before pick-up") << QStringList{"return"} << QList<int>{409} << "RESERVED";
        QTest::newRow("picked up twice") << QStringList{"pickup", "pickup"} << QList<int>{200, 409}
                                         << "PICKED_UP";
        // A returned order is finished: it can no longer be cancelled.
        QTest::newRow("cancel after return") << QStringList{"pickup", "return", "cancel"}
                                             << QList<int>{200, 200, 409} << "RETURNED";
        QTest::newRow("pick-up after cancel") << QStringList{"cancel", "pickup"} << QList<int>{200, 409}
                                              << "CANCELLED";
    }
    void movesAlongTheStatuses()
    {
        QFETCH(QStringList, verbs);
        QFETCH(QList<int>, answers);
        QFETCH(QString, status);
        const Answer made = m_service->send(
            "POST", "/rentals",
            booking(nextUuid(), "2032-01-10T09:00:00.000Z", "2032-01-11T09:00:00.000Z", bj::array{line("rent-demo-chairs", 1)}),
            m_token);
        QCOMPARE(made.status, 201);
        const std::string path = "/rentals/" + std::string(made.json().at("id").as_string()) + "/";
        for (qsizetype i = 0; i < verbs.size(); ++i) {
            // Each move has a new UUID, so the second pick-up in "picked up twice" is a new press
            // and gets 409. The same move under its old UUID is covered by the next test.
            const bj::object move{{"clientUuid", nextUuid()}};
            QCOMPARE(m_service->send("POST", path + verbs[i].toStdString(), move, m_token).status, answers[i]);
        }
        // The filter does the checking: the order is found once in the list for the expected
        // status only if it really has that status.
        const bj::value list = m_service->get("/rentals?status=" + status.toStdString(), m_token).json();
        QCOMPARE(countOf(list, made.json().at("id")), 1);
    }

    void moveSentAgainAnsweredAsDone()
    {
        const Answer made = m_service->send(
            "POST", "/rentals",
            booking(nextUuid(), "2032-02-10T09:00:00.000Z", "2032-02-11T09:00:00.000Z", bj::array{line("rent-demo-chairs", 1)}),
            m_token);
        const std::string path = "/rentals/" + std::string(made.json().at("id").as_string());
        // Kept as one object because the same UUID must be sent again after the return.
        const bj::object pickup{{"clientUuid", nextUuid()}};
        QCOMPARE(m_service->send("POST", path + "/pickup", pickup, m_token).status, 200);
        QCOMPARE(m_service->send("POST", path + "/return", bj::object{{"clientUuid", nextUuid()}}, m_token).status, 200);
        // The pick-up's answer was lost and it is sent again: done, nothing moves back.
        const Answer again = m_service->send("POST", path + "/pickup", pickup, m_token);
        QCOMPARE(again.status, 200);
        // The repeat is answered with the order as it stands now, RETURNED, and not with the
        // PICKED_UP of its first answer.
        QCOMPARE(again.json().at("status"), bj::value("RETURNED"));
        // The UUID was already used for another order, yet an order that does not exist still
        // gives 404.
        QCOMPARE(m_service->send("POST", "/rentals/no-such/pickup", pickup, m_token).status, 404);
    }

    // The dates lie in the past so that the return has passed whatever the day of the run. It also
    // shows that a booking with past dates is accepted.
    void outPastItsReturnIsOverdue()
    {
        const Answer made = m_service->send(
            "POST", "/rentals",
            booking(nextUuid(), "2020-01-01T09:00:00.000Z", "2020-01-03T09:00:00.000Z", bj::array{line("rent-demo-tent", 1)}),
            m_token);
        QCOMPARE(made.status, 201);
        // Past its return date but still RESERVED: nothing is out, so nothing is overdue.
        QCOMPARE(made.json().at("overdue"), bj::value(false));
        const std::string id(made.json().at("id").as_string());
        const Answer out =
            m_service->send("POST", "/rentals/" + id + "/pickup", bj::object{{"clientUuid", nextUuid()}}, m_token);
        // The pick-up alone turns it overdue, as the dates have not changed.
        QCOMPARE(out.json().at("overdue"), bj::value(true));
        // The list must carry the flag as well as the answer to the move, so the entry has to
        // match on both the id and overdue.
        bool listed = false;
        const bj::value outList = m_service->get("/rentals?status=PICKED_UP", m_token).json();
        for (const bj::value &v : outList.as_array())
            listed = listed || (v.at("id") == made.json().at("id") && v.at("overdue") == bj::value(true));
        QVERIFY(listed);
    }
};

// No window is needed, so the slots run under a core application; the .moc include supplies the
// meta-object code for the class above.
QTEST_GUILESS_MAIN(TestStandinRentals)
#include "tst_standin_rentals.moc"
