// The hotel's set-up as the built service keeps it: room types and rooms
// created and removed softly (gone from the lists and the desk, the
// bookings keep them), a type's bookings as an iCal calendar served on the
// stand-in, channels and their sync, the door-lock integration over the
// simulated account (the secret never answered back), the lock on a room's
// door, the refusals of what cannot be true and of every change by a user
// who is not an administrator.
#include "standin_process.h"

#include "core/json_writer.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Gives the first element of the array whose key holds exactly this string; elements without the
// key, or with a value that is no string, are passed over, and nullptr means no match. The pointer
// leads into the list it was given, so it lasts only as long as that list: a temporary list serves
// within one full expression.
const bj::object *findBy(const bj::value &list, const std::string &key, const std::string &value)
{
    for (const bj::value &v : list.as_array())
        if (const bj::value *found = v.as_object().if_contains(key);
            found && found->is_string() && found->get_string() == value)
            return &v.as_object();
    return nullptr;
}

// Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa". The part must not be empty, since an empty one matches at every position, the end
// included.
int occurrences(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

// QTest runs the private slots in the order they are declared, and they all work on one running
// service, so what a test leaves behind is there for the next. lockIntegration, for one, begins by
// expecting that no lock account is connected yet.
class TestStandinHotelSetup : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it, so the process object is gone by the
    // time the directory it was given is removed.
    std::unique_ptr<StandinProcess> m_service;
    // Result of the administrator's sign-in, handed over with each request that is to be made in
    // that role.
    std::string m_admin;
    std::string m_cashier;

    // Sends as the administrator. Tests that need another user, or none, call m_service directly.
    Answer send(const std::string &method, const std::string &path, const bj::value &body) const
    {
        return m_service->send(method, path, body, m_admin);
    }
    // Fetches and parses as the administrator without looking at the status, so a refused request
    // shows only in what the caller then reads. It serves single objects as well, such as the
    // front desk and the state of the lock integration.
    bj::value list(const std::string &path) const { return m_service->get(path, m_admin).json(); }

private Q_SLOTS:
    // Runs once before the tests; if a check in here fails, QTest runs none of them.
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
        m_cashier = m_service->signIn(kDemoCashier);
        QCOMPARE(send("PUT", "/settings", bj::object{{"businessType", "hotel"}}).status, 200);
    }
    // The result of stop() is checked as well, so a service that does not end with 0 fails the run
    // even when each test has passed.
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // A type and a room made, counted, then removed softly: gone from the
    // lists and the desk.
    void typesAndRoomsRemovedSoftly()
    {
        // The spaces around the name and the amenities are deliberate: the answer must come back
        // trimmed at both ends, while the space after the comma inside "WiFi, Terrace" stays.
        const Answer type = send("POST", "/hotel/room-types",
                                 bj::object{{"name", " Garden Suite "},
                                            {"baseRate", 700.5},
                                            {"capacity", 3},
                                            {"amenities", " WiFi, Terrace "},
                                            {"imageUrl", nullptr}});
        QCOMPARE(type.status, 201);
        const std::string typeId(type.json().at("id").as_string());
        QCOMPARE(type.json().at("name"), bj::value("Garden Suite"));
        QCOMPARE(type.json().at("amenities"), bj::value("WiFi, Terrace"));
        // The number is stored trimmed, which is why the lookups below ask for "401", and a floor
        // of nothing but spaces is answered as null.
        const Answer room = send("POST", "/hotel/rooms",
                                 bj::object{{"number", " 401 "}, {"roomTypeId", typeId}, {"floor", "  "}});
        QCOMPARE(room.status, 201);
        QCOMPARE(room.json().at("floor"), bj::value(nullptr));
        const std::string roomId(room.json().at("id").as_string());
        // The count is worked on live rooms: 1 now, and 0 again once the room has been set
        // inactive below.
        QCOMPARE(findBy(list("/hotel/room-types"), "id", typeId)->at("roomCount").to_number<int>(), 1);
        QCOMPARE(findBy(list("/hotel/rooms"), "number", "401")->at("roomType").at("name"),
                 bj::value("Garden Suite"));
        QVERIFY(findBy(list("/hotel/frontdesk").at("rooms"), "number", "401"));
        // A second room 101 is refused; the demo's 101 stays.
        QCOMPARE(send("POST", "/hotel/rooms",
                      bj::object{{"number", "101"}, {"roomTypeId", typeId}, {"floor", nullptr}})
                     .status,
                 409);

        // Removal is an update with active set to false, not a DELETE. The room goes first, so
        // that the type's count can be seen to fall while the type is still listed.
        QCOMPARE(send("PUT", "/hotel/rooms/" + roomId, bj::object{{"active", false}}).status, 200);
        QVERIFY(!findBy(list("/hotel/rooms"), "number", "401"));
        QVERIFY(!findBy(list("/hotel/frontdesk").at("rooms"), "number", "401"));
        QCOMPARE(findBy(list("/hotel/room-types"), "id", typeId)->at("roomCount").to_number<int>(), 0);
        QCOMPARE(send("PUT", "/hotel/room-types/" + typeId, bj::object{{"active", false}}).status, 200);
        QVERIFY(!findBy(list("/hotel/room-types"), "id", typeId));
        // A removed type takes no new rooms.
        QCOMPARE(send("POST", "/hotel/rooms",
                      bj::object{{"number", "402"}, {"roomTypeId", typeId}, {"floor", nullptr}})
                     .status,
                 400);
    }

    // Each row is a method, a path, a raw JSON body and the status it must be refused with.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // The remaining fields of a valid type, without braces, so that in the first row the blank
        // name is the only thing wrong.
        const QByteArray type = R"("baseRate":100,"capacity":2,"amenities":"","imageUrl":null)";
        QTest::newRow("type without a name") << QByteArray("POST") << QByteArray("/hotel/room-types")
                                             << R"({"name":"  ",)" + type + "}" << 400;
        QTest::newRow("negative rate") << QByteArray("POST") << QByteArray("/hotel/room-types")
                                       << QByteArray(R"({"name":"A","baseRate":-1,"capacity":2})") << 400;
        QTest::newRow("rate that is no number")
            << QByteArray("POST") << QByteArray("/hotel/room-types")
            << QByteArray(R"({"name":"A","baseRate":"abc","capacity":2})") << 400;
        QTest::newRow("sleeps nobody") << QByteArray("POST") << QByteArray("/hotel/room-types")
                                       << QByteArray(R"({"name":"A","baseRate":1,"capacity":0})") << 400;
        // An unknown id inside the body is a bad request, 400; an unknown id in the path, as in
        // the "unknown room" row, is 404.
        QTest::newRow("room of no type")
            << QByteArray("POST") << QByteArray("/hotel/rooms")
            << QByteArray(R"({"number":"9","roomTypeId":"rt-none","floor":null})") << 400;
        // The type named here exists, so the refusal can only come from the blank number.
        QTest::newRow("room without a number")
            << QByteArray("POST") << QByteArray("/hotel/rooms")
            << QByteArray(R"({"number":" ","roomTypeId":"rt-suite","floor":null})") << 400;
        QTest::newRow("unknown room") << QByteArray("PUT") << QByteArray("/hotel/rooms/room-none")
                                      << QByteArray(R"({"active":false})") << 404;
        // The body that removes a type when sent by PUT to its id; as a POST it would have to
        // create one, and it has none of the fields for that.
        QTest::newRow("removal of a type never made") << QByteArray("POST") << QByteArray("/hotel/room-types")
                                                      << QByteArray(R"({"active":false})") << 400;
        QTest::newRow("removal of a room never made")
            << QByteArray("POST") << QByteArray("/hotel/rooms") << QByteArray(R"({"active":false})") << 400;
        // An empty object does not mean "take the lock off": that needs an explicit null lockId,
        // as lockIntegration sends. The answer is 400 although no lock account is connected at
        // this point, so the body is judged before the connection.
        QTest::newRow("lock body without a lock")
            << QByteArray("PUT") << QByteArray("/hotel/rooms/room-201/lock") << QByteArray("{}") << 400;
        QTest::newRow("calendar that is no web address")
            << QByteArray("POST") << QByteArray("/hotel/channels")
            << QByteArray("{\"name\":\"X\",\"roomTypeId\":\"rt-suite\",\"icalUrl\":\"file:///etc/passwd\"}")
            << 400;
    }
    // The body goes out as text, just as the row spells it, and with the administrator's sign-in,
    // so that a missing right cannot be the cause of the refusal.
    void refused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QCOMPARE(
            m_service->sendText(method.toStdString(), path.toStdString(), body.toStdString(), m_admin).status,
            status);
    }

    // Each row is a change that the cashier must be denied; the body is the same for all and is
    // added by the test itself.
    void onlyAdministratorsChange_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("new type") << QByteArray("POST") << QByteArray("/hotel/room-types");
        QTest::newRow("type removed") << QByteArray("PUT") << QByteArray("/hotel/room-types/rt-suite");
        QTest::newRow("new room") << QByteArray("POST") << QByteArray("/hotel/rooms");
        QTest::newRow("room removed") << QByteArray("PUT") << QByteArray("/hotel/rooms/room-101");
        QTest::newRow("door lock") << QByteArray("PUT") << QByteArray("/hotel/rooms/room-101/lock");
        QTest::newRow("new channel") << QByteArray("POST") << QByteArray("/hotel/channels");
        QTest::newRow("locks connected") << QByteArray("POST") << QByteArray("/hotel/lock-integration");
        QTest::newRow("locks tested") << QByteArray("POST") << QByteArray("/hotel/lock-integration/test");
    }
    // For most of these paths the body is incomplete, so 403 instead of 400 shows that the right
    // is checked before the content. For the two removals it is a complete request that would take
    // effect if let through.
    void onlyAdministratorsChange()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        const Answer a = m_service->send(method.toStdString(), path.toStdString(),
                                         bj::object{{"active", false}}, m_cashier);
        QCOMPARE(a.status, 403);
        QCOMPARE(a.json().at("error"), bj::value("You do not have permission to do that."));
        // Repeated with each row; it is 403 even though there is no integration to delete yet.
        QCOMPARE(m_service->del("/hotel/lock-integration", m_cashier).status, 403);
        // Read back as the administrator: the denied removal must have left the type in the list.
        QVERIFY(findBy(list("/hotel/room-types"), "id", "rt-suite"));
    }

    // The standard rooms' calendar: the three stays that hold a room, no guest names.
    void exportCalendar()
    {
        const Answer link = m_service->get("/hotel/room-types/rt-standard/ical-url", m_admin);
        QCOMPARE(link.status, 200);
        const std::string url(link.json().at("url").as_string());
        const std::string base = m_service->baseUrl().toStdString();
        // Must hold before the base is cut off below. The slash is part of the check so that a
        // longer port number beginning with the same digits does not pass as the same base.
        QVERIFY2(url.starts_with(base + "/"), url.c_str());
        // Only the path is left after the cut, beginning with its slash. No sign-in goes along:
        // the link alone must be enough to read the calendar.
        const Answer calendar = m_service->get(url.substr(base.size()));
        QCOMPARE(calendar.status, 200);
        QVERIFY(calendar.body.starts_with("BEGIN:VCALENDAR"));
        QCOMPARE(occurrences(calendar.body, "BEGIN:VEVENT"), 3);
        QCOMPARE(occurrences(calendar.body, "Mensah"), 0);
        QCOMPARE(m_service->get("/hotel/room-types/rt-none/ical-url", m_admin).status, 404);
    }

    // Feed read first: two bookings in; then nothing new. Export only: refused.
    void channelsAndTheirSync()
    {
        const Answer made = send("POST", "/hotel/channels",
                                 bj::object{{"name", "Harbour"},
                                            {"roomTypeId", "rt-deluxe"},
                                            {"icalUrl", "https://ota.example/calendar.ics"}});
        QCOMPARE(made.status, 201);
        const std::string id(made.json().at("id").as_string());
        // Kept in a variable because the pointer found in it is used over several statements.
        const bj::value channels = list("/hotel/channels");
        const bj::object *listed = findBy(channels, "id", id);
        QCOMPARE(listed->at("roomType").at("name"), bj::value("Deluxe Room"));
        QVERIFY(listed->at("lastSyncAt").is_null());
        // The first sync fills lastSyncAt, null until then. The whole answer is compared as text,
        // so an additional field or another order of fields would fail as well.
        const Answer first = send("POST", "/hotel/channels/" + id + "/sync", bj::object{});
        QCOMPARE(json::writeJson(first.json()), std::string(R"({"imported":2,"updated":0,"cancelled":0})"));
        QVERIFY(findBy(list("/hotel/channels"), "id", id)->at("lastSyncAt").is_string());
        // The same feed again: both bookings are recognised, so they count neither as imported nor
        // as updated.
        const Answer again = send("POST", "/hotel/channels/" + id + "/sync", bj::object{});
        QCOMPARE(json::writeJson(again.json()), std::string(R"({"imported":0,"updated":0,"cancelled":0})"));
        // The update carries the full channel, with the calendar address set to null. That leaves
        // nothing to read from, and the sync after it is refused with 409.
        QCOMPARE(send("PUT", "/hotel/channels/" + id,
                      bj::object{{"name", "Harbour"}, {"roomTypeId", "rt-deluxe"}, {"icalUrl", nullptr}})
                     .status,
                 200);
        QCOMPARE(send("POST", "/hotel/channels/" + id + "/sync", bj::object{}).status, 409);
    }

    // Refused sign-in said as the last error; connected, the secret is never
    // answered back; a lock on a door, off it again; disconnected.
    void lockIntegration()
    {
        const std::string secret = "s3cret-client-value";
        // Only the password differs between the attempts, so it alone decides between refusal and
        // connection.
        const auto connect = [&](const std::string &password) {
            return send("POST", "/hotel/lock-integration",
                        bj::object{{"clientId", " app-1 "},
                                   {"clientSecret", secret},
                                   {"username", "frontdesk"},
                                   {"password", password},
                                   {"region", "global"}});
        };
        // Without a connected account the locks cannot be listed; the conflict is answered as 409,
        // not as an empty list.
        QCOMPARE(m_service->get("/hotel/locks", m_admin).status, 409);
        QCOMPARE(connect("").status, 400);
        QCOMPARE(connect("wrong").status, 400);
        // Read after the two refused attempts: the failure is kept and can be asked for later,
        // while the state stays unconnected.
        bj::value status = list("/hotel/lock-integration");
        QCOMPARE(status.at("connected"), bj::value(false));
        QVERIFY(status.at("lastError").is_string());

        QCOMPARE(connect("demo1234").status, 200);
        const Answer read = m_service->get("/hotel/lock-integration", m_admin);
        // An exact match of the whole answer: the earlier error is cleared to null, and no field
        // for the client id or the secret appears.
        QCOMPARE(
            json::writeJson(read.json()),
            std::string(R"({"connected":true,"username":"frontdesk","region":"global","lastError":null})"));
        QCOMPARE(occurrences(read.body, secret), 0);
        // The connection test must count the same 13 locks that the list below returns.
        QCOMPARE(send("POST", "/hotel/lock-integration/test", bj::object{})
                     .json()
                     .at("lockCount")
                     .to_number<int>(),
                 13);
        QCOMPARE(list("/hotel/locks").as_array().size(), size_t(13));

        QCOMPARE(send("PUT", "/hotel/rooms/room-201/lock",
                      bj::object{{"lockId", "lock-spare"}, {"lockName", "Spare lock"}})
                     .status,
                 200);
        QCOMPARE(findBy(list("/hotel/rooms"), "id", "room-201")->at("lockId"), bj::value("lock-spare"));
        // While connected, a lock id that the account does not know is refused with 400; the same
        // path answers 409 once the account is disconnected, at the end of this test.
        QCOMPARE(send("PUT", "/hotel/rooms/room-201/lock",
                      bj::object{{"lockId", "lock-gone"}, {"lockName", "Gone"}})
                     .status,
                 400);
        // Explicit nulls take the lock off the door, and the room stays in the list with a null
        // lockId.
        QCOMPARE(
            send("PUT", "/hotel/rooms/room-201/lock", bj::object{{"lockId", nullptr}, {"lockName", nullptr}})
                .status,
            200);
        QVERIFY(findBy(list("/hotel/rooms"), "id", "room-201")->at("lockId").is_null());

        QCOMPARE(m_service->del("/hotel/lock-integration", m_admin).status, 200);
        QCOMPARE(list("/hotel/lock-integration").at("connected"), bj::value(false));
        QCOMPARE(
            send("PUT", "/hotel/rooms/room-201/lock", bj::object{{"lockId", "lock-201"}, {"lockName", "x"}})
                .status,
            409);
    }
};

// QTest needs the application object to exist before the tests run. The result of qExec becomes
// the exit code, which is not 0 when a test has failed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestStandinHotelSetup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_standin_hotel_setup.moc"
