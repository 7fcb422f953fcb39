// The stay's requests: each action's path and body with its client UUID; one
// UUID across a lost answer and its retry, a new one once the service took
// it; the door result read into what the desk shows; the door records read
// leniently, their times local (under a zone with summer time too).
#include "services/hotel/door_access.h"
#include "services/hotel/hotel_service.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"

#include "engine_home.h"
#include "standin_server.h"
#include "task_wait.h"
#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

#include <atomic>

#include <functional>
#include <mutex>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;
namespace bj = boost::json;

Q_DECLARE_METATYPE(tandivo::hotel::DoorShow)

namespace {

using Send = std::function<QCoro::Task<>(HotelService &, ActionKey)>;

// Send needs a task without a result, so this awaits the check-in and drops its DoorResult.
// Exceptions still pass through the co_await, which is how bodies() sees the lost answer.
QCoro::Task<> checkIn(HotelService &h, ActionKey k)
{
    const CheckInDraft draft{QStringLiteral("res 7"), QStringLiteral("r102")};
    QCoro::Task<std::optional<DoorResult>> checking = h.checkIn(draft, k);
    co_await std::move(checking);
}

// The body without its UUID, as text.
std::string keyless(bj::value body)
{
    // The body is a copy, so the recorded request keeps its UUID for the later comparison. Boost's
    // erase may move the last member into the gap, so the text of a body with two members depends
    // on where the UUID stood.
    body.as_object().erase("clientUuid");
    return json::writeJson(body);
}

} // namespace

// Stands outside the namespaces because the macro specialises a Qt template at global scope, and
// after the alias it names.
Q_DECLARE_METATYPE(Send)

class TestHotelStayService : public QObject
{
    Q_OBJECT
public:
    explicit TestHotelStayService(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void bodies_data()
    {
        QTest::addColumn<Send>("send");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::newRow("check-in") << Send(checkIn) << "/hotel/reservations/res%207/check-in" << R"({"roomId":"r102"})";
        QTest::newRow("payment") << Send([](HotelService &h, ActionKey k) {
            return h.pay(PaymentDraft{QStringLiteral("res 7"), 200.5}, k);
        }) << "/hotel/reservations/res%207/payment"
                                 << R"({"amount":200.5})";
        // A credit is a charge below zero on the folio path. The amount is a floating-point
        // number, so -20 is written as -20.0.
        QTest::newRow("a credit") << Send([](HotelService &h, ActionKey k) {
            return h.charge(ChargeDraft{QStringLiteral("res 7"), QStringLiteral("Late check-out waived"), -20}, k);
        }) << "/hotel/reservations/res%207/folio"
                                  << R"({"description":"Late check-out waived","amount":-20.0})";
        QTest::newRow("check-out on credit") << Send([](HotelService &h, ActionKey k) {
            return h.checkOut(CheckOutDraft{QStringLiteral("res 7"), 0, true}, k);
        }) << "/hotel/reservations/res%207/check-out"
                                             << R"({"payment":0.0,"allowCredit":true})";
        // Cancel and no-show share endStay; the End value changes only the last part of the path,
        // and apart from the UUID the body is empty.
        QTest::newRow("cancel") << Send([](HotelService &h, ActionKey k) {
            return h.endStay(StayEndDraft{QStringLiteral("res 7"), StayEndDraft::End::cancel}, k);
        }) << "/hotel/reservations/res%207/cancel"
                                << "{}";
        QTest::newRow("no-show") << Send([](HotelService &h, ActionKey k) {
            return h.endStay(StayEndDraft{QStringLiteral("res 7"), StayEndDraft::End::noShow}, k);
        }) << "/hotel/reservations/res%207/no-show"
                                 << "{}";
    }
    // Each action posts its body under a client UUID; a lost answer and the
    // retry share it, and once answered the next press has a new one.
    void bodies()
    {
        QFETCH(Send, send);
        QFETCH(QString, path);
        QFETCH(QString, body);
        StandinServer server;
        std::mutex m;
        int calls = 0;
        // The first call is recorded and then dropped, the later ones are answered. The lock keeps
        // the count right if handlers run on another thread.
        server.route("POST", "^/hotel/reservations/.*", [&](const RecordedRequest &) {
            std::lock_guard lock(m);
            return ++calls == 1 ? Reply::drop() : Reply::json(R"({"id":"res 7","status":"CHECKED_IN"})");
        });
        ApiClient client(server.baseUrl());
        client.setTimeout(std::chrono::seconds(5));
        EngineHome engineHome(client);
        HotelService hotel(client, engineHome.engine);
        ActionKey key;
        // No answer leaves the outcome unknown, so the key stays pending and the retry below can
        // reuse its UUID.
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(send(hotel, key)));
        QVERIFY(key.isPending());
        wait(send(hotel, key));
        QVERIFY(!key.isPending());
        wait(send(hotel, key));
        QTRY_COMPARE(client.unfinished(), 0);
        const std::vector<RecordedRequest> sent = server.requests();
        // Three presses, three requests: the lost one, its retry and the new one.
        QCOMPARE(sent.size(), size_t(3));
        QStringList uuids;
        for (const RecordedRequest &r : sent) {
            QCOMPARE(QString::fromStdString(r.rawPath), path);
            QCOMPARE(QString::fromStdString(keyless(r.json())), body);
            uuids << json::toQString(r.json().at("clientUuid").as_string());
        }
        QVERIFY(!uuids[0].isEmpty());
        QCOMPARE(uuids[1], uuids[0]);
        QVERIFY(uuids[2] != uuids[1]);
    }

    // Another amount is another payment: a new UUID even while the first is
    // pending. The first, confirmed and kept, goes out before it.
    void anotherAmountIsAnotherPayment()
    {
        StandinServer server;
        std::atomic<int> calls{0};
        server.route("POST", "^/hotel/reservations/.*", [&](const RecordedRequest &) {
            return ++calls == 1 ? Reply::drop() : Reply::json(R"({"id":"r1"})");
        });
        ApiClient client(server.baseUrl());
        client.setTimeout(std::chrono::seconds(5));
        EngineHome engineHome(client);
        HotelService hotel(client, engineHome.engine);
        ActionKey key;
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(hotel.pay(PaymentDraft{QStringLiteral("r1"), 100}, key)));
        // One call, two requests: the unanswered 100 goes out again under its own UUID, then 150
        // under a new one. With the dropped first try that makes three.
        wait(hotel.pay(PaymentDraft{QStringLiteral("r1"), 150}, key));
        QTRY_COMPARE(client.unfinished(), 0);
        const std::vector<RecordedRequest> sent = server.requests();
        QCOMPARE(sent.size(), size_t(3));
        QCOMPARE(sent[1].json().at("clientUuid"), sent[0].json().at("clientUuid"));
        QCOMPARE(sent[1].json().at("amount"), sent[0].json().at("amount"));
        QVERIFY(sent[2].json().at("clientUuid") != sent[0].json().at("clientUuid"));
        QCOMPARE(sent[2].json().at("amount").to_number<double>(), 150.0);
    }

    // The same door object can mean different things by occasion, hence two expected columns. The
    // second is compared only where a door was read.
    void doorResult_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<DoorShow>("afterCheckIn");
        QTest::addColumn<DoorShow>("afterIssue");
        QTest::newRow("no door") << R"({"status":"CHECKED_IN"})" << DoorShow::nothing << DoorShow::nothing;
        QTest::newRow("door null") << R"({"door":null})" << DoorShow::nothing << DoorShow::nothing;
        // The only row where the two columns differ: a skipped lock is silent after a check-in but
        // gets a note when access was asked for. The skip outranks the error beside it.
        QTest::newRow("skipped, with an error") << R"({"door":{"issued":false,"skipped":"no lock","error":"x"}})"
                                                << DoorShow::nothing << DoorShow::skippedNote;
        QTest::newRow("a PIN as a number") << R"({"door":{"issued":true,"passcode":482913}})" << DoorShow::access
                                           << DoorShow::access;
        QTest::newRow("a key") << R"({"door":{"issued":true,"ekeyId":"k1"}})" << DoorShow::access << DoorShow::access;
        // Issued alone is not enough: without a passcode or key the error decides, and without an
        // error there is nothing to show.
        QTest::newRow("issued, nothing, an error") << R"({"door":{"issued":true,"error":"Gateway offline"}})"
                                                   << DoorShow::failed << DoorShow::failed;
        QTest::newRow("not issued, an error") << R"({"door":{"issued":false,"error":"Gateway offline"}})"
                                              << DoorShow::failed << DoorShow::failed;
        QTest::newRow("issued, nothing at all") << R"({"door":{"issued":true}})" << DoorShow::nothing
                                                << DoorShow::nothing;
    }
    // What the desk shows from a check-in's "door", and from the same object
    // as the answer of an issue on request.
    void doorResult()
    {
        QFETCH(QString, answer);
        QFETCH(DoorShow, afterCheckIn);
        QFETCH(DoorShow, afterIssue);
        const bj::value whole = json::parse(answer);
        const std::optional<DoorResult> door = DoorResult::fromJson(json::member(whole.as_object(), "door"));
        // Qualified, because the fetched column of the same name hides the function.
        QCOMPARE(hotel::afterCheckIn(door), afterCheckIn);
        if (door)
            QCOMPARE(hotel::afterIssue(*door), afterIssue);
    }

    // The expected times are the UTC ones except for Berlin, so a run under a further zone needs
    // its own text here. The format puts the day before the month: 9/7 is 9 July.
    void doorEvents_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("when");
        // 2026-03-05 09:07 UTC; Berlin is an hour on in winter, two in summer.
        const bool berlin = m_zone == QLatin1String("Europe/Berlin");
        QTest::newRow("app, as text") << R"({"recordType":"1","lockDate":"1772701620000","username":"Ama"})" << "App"
                                      << true << (berlin ? "5/3 10:07" : "5/3 09:07");
        QTest::newRow("passcode, failed") << R"({"recordType":7,"success":0,"lockDate":1772701620000})" << "Passcode"
                                          << false << (berlin ? "5/3 10:07" : "5/3 09:07");
        QTest::newRow("card, in summer") << R"({"recordType":8,"success":"1","lockDate":1783588020000})" << "IC card"
                                         << true << (berlin ? "9/7 11:07" : "9/7 09:07");
        QTest::newRow("fingerprint") << R"({"recordType":9})" << "Fingerprint" << true << "";
        // A success value that does not read counts as success, just as a missing one does, and a
        // missing time gives empty text.
        QTest::newRow("gateway") << R"({"recordType":11,"success":"x"})" << "Gateway" << true << "";
        // The type is pasted in raw, so the quoted entry becomes a JSON string and the others
        // numbers. Types without a name of their own read as Opened, and a time that is no number
        // is left empty.
        for (const char *type : {"2", "10", "12", "\"other\""})
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(QLatin1String(type))))
                << QStringLiteral(R"({"recordType":%1,"lockDate":"soon"})").arg(QLatin1String(type)) << "Opened"
                << true << "";
        QTest::newRow("no type") << R"({})" << "Opened" << true << "";
    }
    void doorEvents()
    {
        QFETCH(QString, record);
        QFETCH(QString, how);
        QFETCH(bool, succeeded);
        QFETCH(QString, when);
        const DoorEvent e = DoorEvent::fromJson(json::parse(record).as_object());
        QCOMPARE(e.how(), how);
        QCOMPARE(e.succeeded, succeeded);
        QCOMPARE(e.when(), when);
    }

    // "lockId" missing or null: no lock mapped, whatever records came.
    void lockMapped()
    {
        QVERIFY(!DoorEvents::fromJson(json::parse(std::string_view(R"({"records":[{}]})"))).lockMapped);
        // Records are kept even when no lock is mapped, and an empty object still counts as one,
        // hence two.
        const DoorEvents none = DoorEvents::fromJson(json::parse(std::string_view(R"({"lockId":null,"records":[{},{}]})")));
        QVERIFY(!none.lockMapped);
        QCOMPARE(none.records.size(), 2);
        QVERIFY(DoorEvents::fromJson(json::parse(std::string_view(R"({"lockId":"L1"})"))).lockMapped);
    }

private:
    QString m_zone;
};

// The application object comes first, since the waits in the tests need its event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runInEachZone<TestHotelStayService>(argc, argv);
}

#include "tst_hotel_stay_service.moc"
