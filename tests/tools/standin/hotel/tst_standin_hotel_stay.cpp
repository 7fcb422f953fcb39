// The stand-in's changes to one booking of the demo hotel, as the built
// service answers them: check-in only of a confirmed booking into a free
// room of its type (a door PIN made where the room has a lock, skipped where
// it has none); payments, charges and the check-out taken once per client
// UUID and refused above the balance or while money is owed; cancel and
// no-show only from confirmed; door access issued again and the room's
// unlock records; none of it for a cleaner.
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

const std::string kCleaner = "cleaner@demo.tandivo";
// The demo's bookings: a standard room due today, a deluxe one paid in full,
// a suite due in three days, a standard one due in a week.
const std::string kYaa = "/hotel/reservations/res-demo-4";
const std::string kKofi = "/hotel/reservations/res-demo-5";
const std::string kEfua = "/hotel/reservations/res-demo-6";
const std::string kNana = "/hotel/reservations/res-demo-7";

double number(const bj::value &v)
{
    return v.to_number<double>();
}

} // namespace

class TestStandinHotelStay : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;

    Answer post(const std::string &path, const bj::object &body) { return m_service->send("POST", path, body, m_admin); }

    bj::object roomOnTheBoard(const std::string &id)
    {
        const bj::value desk = m_service->get("/hotel/frontdesk", m_admin).json();
        for (const bj::value &room : desk.at("rooms").as_array())
            if (room.as_object().at("id") == bj::value(id))
                return room.as_object();
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path(), QStringList{"--business", "hotel"});
        m_admin = m_service->signIn(kDemoAdmin);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void checkInRefusals_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("taken") << "room-101" << 409 << "That room is taken.";
        QTest::newRow("another type") << "room-201" << 409 << "That room is not of the booked type.";
        QTest::newRow("no such room") << "room-999" << 404 << "No such room.";
    }
    void checkInRefusals()
    {
        QFETCH(QString, room);
        QFETCH(int, status);
        QFETCH(QString, error);
        const Answer a = post(kYaa + "/check-in", bj::object{{"roomId", room.toStdString()}});
        QCOMPARE(a.status, status);
        QCOMPARE(a.json().at("error"), bj::value(error.toStdString()));
    }

    // Into a room with a lock: a PIN, kept on the booking and opening the
    // door once on the lock's records; the room is occupied. Into one
    // without: skipped with the reason. A booking in house is not checked in again.
    void checkInAndTheDoor()
    {
        const bj::object intoRoom103{{"roomId", "room-103"}, {"clientUuid", "in-yaa"}};
        const Answer yaa = post(kYaa + "/check-in", intoRoom103);
        QCOMPARE(yaa.status, 200);
        const bj::value booked = yaa.json();
        const bj::object &door = booked.at("door").as_object();
        QCOMPARE(door.at("issued"), bj::value(true));
        const std::string pin(door.at("passcode").as_string());
        QCOMPARE(pin.size(), size_t(6));
        QCOMPARE(booked.at("doorPasscode"), bj::value(pin));
        QCOMPARE(booked.at("status"), bj::value("CHECKED_IN"));
        QCOMPARE(roomOnTheBoard("room-103").at("occupant").at("guestName"), bj::value("Yaa Asantewaa"));
        QVERIFY(!roomOnTheBoard("room-103").contains("doorRecords"));

        const bj::value records = m_service->get("/hotel/rooms/room-103/records", m_admin).json();
        QCOMPARE(records.at("lockId"), bj::value("lock-103"));
        QCOMPARE(records.at("records").as_array().size(), size_t(1));
        QCOMPARE(records.at("records").at(0).at("username"), bj::value("Yaa Asantewaa"));

        const Answer kofi = post(kKofi + "/check-in", bj::object{{"roomId", "room-203"}});
        QCOMPARE(kofi.status, 200);
        QCOMPARE(json::writeJson(kofi.json().at("door")),
                 std::string(R"({"issued":false,"skipped":"no lock mapped to this room"})"));
        QCOMPARE(kofi.json().at("doorPasscode"), bj::value(nullptr));
        QCOMPARE(m_service->get("/hotel/rooms/room-203/records", m_admin).json().at("lockId"), bj::value(nullptr));

        QCOMPARE(post(kYaa + "/check-in", bj::object{{"roomId", "room-104"}}).status, 409);
        // Its answer lost, the same check-in again: done, with the same PIN.
        const Answer again = post(kYaa + "/check-in", intoRoom103);
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json().at("door").at("passcode"), bj::value(pin));
        QCOMPARE(again.json().at("roomId"), bj::value("room-103"));
    }

    // Payments and charges: once per client UUID, never above the balance,
    // never 0; a payment never below 0, a credit never below what was paid.
    void paymentsAndCharges()
    {
        // Efua: 2700 for three nights, 900 paid.
        const Answer over = post(kEfua + "/payment", bj::object{{"amount", 1800.01}, {"clientUuid", "pay-over"}});
        QCOMPARE(over.status, 400);
        QCOMPARE(over.json().at("error"), bj::value("The payment is more than the balance of 1800.00."));
        QCOMPARE(post(kEfua + "/payment", bj::object{{"amount", 0}, {"clientUuid", "pay-zero"}}).status, 400);
        QCOMPARE(post(kEfua + "/payment", bj::object{{"amount", 100}}).status, 400);
        const bj::object pay{{"amount", 300}, {"clientUuid", "pay-efua-1"}};
        QCOMPARE(number(post(kEfua + "/payment", pay).json().at("amountPaid")), 1200.0);
        // The answer lost, sent again: taken once.
        QCOMPARE(number(post(kEfua + "/payment", pay).json().at("amountPaid")), 1200.0);

        const bj::object laundry{{"description", " Laundry "}, {"amount", 45.5}, {"clientUuid", "charge-efua-1"}};
        const Answer charged = post(kEfua + "/folio", laundry);
        QCOMPARE(charged.status, 200);
        QCOMPARE(number(charged.json().at("total")), 2745.5);
        QCOMPARE(charged.json().at("folio").at(0).at("description"), bj::value("Laundry"));
        QCOMPARE(number(post(kEfua + "/folio", laundry).json().at("total")), 2745.5);
        QCOMPARE(post(kEfua + "/folio", bj::object{{"description", "x"}, {"amount", 0}, {"clientUuid", "c0"}}).status,
                 400);
        // A charge below zero is a credit to the guest, down to what was paid
        // (1200 of 2745.50), never below; a payment below zero never.
        const Answer over2 =
            post(kEfua + "/folio", bj::object{{"description", "Discount"}, {"amount", -1545.51}, {"clientUuid", "c1"}});
        QCOMPARE(over2.status, 400);
        QCOMPARE(over2.json().at("error"), bj::value("The credit is more than the balance of 1545.50."));
        const bj::object discount{{"description", "Discount"}, {"amount", -45.5}, {"clientUuid", "c2"}};
        QCOMPARE(number(post(kEfua + "/folio", discount).json().at("total")), 2700.0);
        QCOMPARE(number(post(kEfua + "/folio", discount).json().at("total")), 2700.0);
        const bj::object toPaid{{"description", "Correction"}, {"amount", -1500}, {"clientUuid", "c3"}};
        QCOMPARE(number(post(kEfua + "/folio", toPaid).json().at("total")), 1200.0);
        QCOMPARE(post(kEfua + "/payment", bj::object{{"amount", -5}, {"clientUuid", "pay-neg"}}).json().at("error"),
                 bj::value("\"amount\" cannot be negative."));
    }

    // Check-out: refused while money is owed unless credit is allowed, and
    // above the balance; taken once; the room then needs cleaning and the
    // PIN is gone.
    void checkOut()
    {
        // Kwame: 1050 for three nights, 350 paid, in room 101.
        const std::string kwame = "/hotel/reservations/res-demo-1";
        const Answer owing = post(kwame + "/check-out", bj::object{{"payment", 100}, {"allowCredit", false}, {"clientUuid", "out-1"}});
        QCOMPARE(owing.status, 409);
        QCOMPARE(owing.json().at("error"), bj::value("The guest still owes 600.00."));
        QCOMPARE(post(kwame + "/check-out", bj::object{{"payment", 700.01}, {"allowCredit", false}, {"clientUuid", "out-2"}})
                     .status,
                 400);
        const bj::object settle{{"payment", 700}, {"allowCredit", false}, {"clientUuid", "out-3"}};
        const Answer out = post(kwame + "/check-out", settle);
        QCOMPARE(out.status, 200);
        QCOMPARE(out.json().at("status"), bj::value("CHECKED_OUT"));
        QCOMPARE(number(out.json().at("amountPaid")), 1050.0);
        QCOMPARE(out.json().at("doorPasscode"), bj::value(nullptr));
        const Answer again = post(kwame + "/check-out", settle);
        QCOMPARE(again.status, 200);
        QCOMPARE(number(again.json().at("amountPaid")), 1050.0);
        QCOMPARE(roomOnTheBoard("room-101").at("housekeeping"), bj::value("DIRTY"));
        QCOMPARE(roomOnTheBoard("room-101").at("occupant"), bj::value(nullptr));

        // John owes 2700: on credit he may leave.
        const Answer credit = post("/hotel/reservations/res-demo-3/check-out",
                                   bj::object{{"payment", 0}, {"allowCredit", true}, {"clientUuid", "out-4"}});
        QCOMPARE(credit.status, 200);
        QCOMPARE(credit.json().at("status"), bj::value("CHECKED_OUT"));
    }

    // Door access again for a guest in house; a smartphone key needs the
    // guest's account; a room without a lock is skipped.
    void issueAccess()
    {
        const Answer pin = post(kYaa + "/issue-access", bj::object{{"methods", bj::array{"passcode", "ekey"}},
                                                                  {"receiverUsername", "+233 27 410 9921"}});
        QCOMPARE(pin.status, 200);
        QCOMPARE(pin.json().at("issued"), bj::value(true));
        QVERIFY(pin.json().at("passcode").is_string());
        QVERIFY(pin.json().at("ekeyId").is_string());
        QCOMPARE(m_service->get("/hotel/rooms/room-103/records", m_admin).json().at("records").as_array().size(),
                 size_t(2));
        QCOMPARE(post(kYaa + "/issue-access", bj::object{{"methods", bj::array{"ekey"}}}).status, 400);
        QCOMPARE(json::writeJson(post(kKofi + "/issue-access", bj::object{{"methods", bj::array{"passcode"}}}).json()),
                 std::string(R"({"issued":false,"skipped":"no lock mapped to this room"})"));
        QCOMPARE(post(kNana + "/issue-access", bj::object{{"methods", bj::array{"passcode"}}}).status, 409);
    }

    // Cancel and no-show from confirmed only, a repeat under the same client
    // UUID answered as done; a cleaner changes nothing.
    void cancelNoShowAndTheCleaner()
    {
        QCOMPARE(post(kYaa + "/cancel", bj::object{}).status, 409);
        const std::string cleaner = m_service->signIn(kCleaner);
        QCOMPARE(m_service->send("POST", kNana + "/cancel", bj::object{}, cleaner).status, 403);
        QCOMPARE(m_service->send("POST", kNana + "/payment", bj::object{{"amount", 1}, {"clientUuid", "cl-1"}}, cleaner)
                     .status,
                 403);
        const bj::object noShow{{"clientUuid", "gone-nana"}};
        QCOMPARE(post(kNana + "/no-show", noShow).json().at("status"), bj::value("NO_SHOW"));
        QCOMPARE(post(kNana + "/no-show", noShow).status, 200);
        QCOMPARE(post(kNana + "/no-show", bj::object{{"clientUuid", "gone-again"}}).status, 409);
        QCOMPARE(post(kNana + "/cancel", noShow).status, 409);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestStandinHotelStay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_standin_hotel_stay.moc"
