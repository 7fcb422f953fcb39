// The stand-in service's offers and vouchers, as the built service answers
// them: what the back office saves is what the till reads.

#include "standin_process.h"

#include "core/json.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Builds a ten percent offer on everything, where only the name and the start and end times vary.
// It always asks for active to be true, which offersReachTheTill() relies on when it changes a
// stopped offer.
bj::object offer(std::string_view name, std::string_view from, std::string_view to)
{
    return bj::object{
        {"name", name},          {"kind", "PERCENT_OFF"},     {"scope", "ALL"},         {"value", 10.0},
        {"buyQty", nullptr},     {"freeQty", nullptr},        {"bundlePrice", nullptr}, {"minSpend", nullptr},
        {"categoryId", nullptr}, {"productIds", bj::array{}}, {"startsAt", from},       {"endsAt", to},
        {"active", true}};
}

// Keeps the order of the answer, so comparing two lists checks the order as well as which offers
// are there.
QStringList namesOf(const Answer &a)
{
    QStringList out;
    // Held in a local because the loop walks by reference into the parsed value, which must
    // outlive it.
    const bj::value list = a.json();
    for (const bj::value &v : list.as_array())
        out << json::toQString(v.as_object().at("name").as_string());
    return out;
}

} // namespace

// All slots share one running service, so what one slot creates is still there for the next. QTest
// runs them in the order they are declared, and some checks depend on that.
class TestStandinPromotions : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed first, while the directory it was given still
    // exists.
    std::unique_ptr<StandinProcess> m_service;
    // Token used for creating, changing and stopping offers and for issuing and voiding vouchers;
    // the cashier's token reads the active offers and checks and redeems vouchers.
    std::string m_admin;
    std::string m_cashier;
    QStringList m_demo; // the demo offers the stand-in starts with

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
        m_cashier = m_service->signIn(kDemoCashier);
        m_demo = namesOf(m_service->get("/promotions", m_admin));
        // Every demo offer must be active at the start, since later checks use m_demo as the
        // beginning of both the full and the active list.
        QCOMPARE(namesOf(m_service->get("/promotions/active", m_cashier)), m_demo);
    }

    void offersReachTheTill()
    {
        StandinProcess &s = *m_service;
        const Answer made =
            s.send("POST", "/promotions",
                   offer("Now", "2020-01-01T00:00:00.000Z", "2099-01-01T00:00:00.000Z"), m_admin);
        QCOMPARE(made.status, 201);
        const std::string id(made.json().as_object().at("id").as_string());
        QCOMPARE(s.send("POST", "/promotions",
                        offer("Later", "2098-01-01T00:00:00.000Z", "2099-01-01T00:00:00.000Z"), m_admin)
                     .status,
                 201);
        // The cashier gets 403 even though "x" and "y" are not times: the role decides the answer,
        // not the body.
        QCOMPARE(s.send("POST", "/promotions", offer("Any", "x", "y"), m_cashier).status, 403);
        // "Now" runs from 2020 to 2099 and shows up at the till; "Later" starts in 2098 and
        // appears only in the full list below.
        QCOMPARE(namesOf(s.get("/promotions/active", m_cashier)), m_demo + QStringList{"Now"});
        QCOMPARE(namesOf(s.get("/promotions", m_admin)), (m_demo + QStringList{"Now", "Later"}));

        // Stopped: kept in the list, gone from the till, and a change does not restart it.
        QCOMPARE(s.del("/promotions/" + id, m_admin).status, 200);
        QCOMPARE(namesOf(s.get("/promotions/active", m_cashier)), m_demo);
        QCOMPARE(s.send("PUT", "/promotions/" + id,
                        offer("Now again", "2020-01-01T00:00:00.000Z", "2099-01-01T00:00:00.000Z"), m_admin)
                     .status,
                 200);
        // New offers follow the demo ones, so the index equal to the demo count is the first one
        // created here. With two demo offers at 0 and 1, it would be 2.
        const bj::object changed =
            s.get("/promotions", m_admin).json().as_array().at(m_demo.size()).as_object();
        QCOMPARE(changed.at("name").as_string(), "Now again");
        // The PUT body said active true, yet the offer stays stopped.
        QCOMPARE(changed.at("active").as_bool(), false);
        QCOMPARE(changed.at("running").as_bool(), false);
        QCOMPARE(s.del("/promotions/nope", m_admin).status, 404);
    }

    void vouchersIssueAndVoid()
    {
        StandinProcess &s = *m_service;
        const Answer issued = s.send(
            "POST", "/vouchers",
            bj::object{{"kind", "BALANCE"}, {"value", 50.0}, {"percentOff", false}, {"count", 3}}, m_admin);
        QCOMPARE(issued.status, 201);
        const bj::array made = issued.json().as_array();
        QCOMPARE(made.size(), size_t(3));
        QVERIFY(made[0].as_object().at("code") != made[1].as_object().at("code"));
        const std::string id(made[0].as_object().at("id").as_string());
        QCOMPARE(s.send("POST", "/vouchers/" + id + "/void", bj::object{}, m_admin).status, 200);
        // Voiding is not repeatable: the second call on the same voucher is refused with 400.
        QCOMPARE(s.send("POST", "/vouchers/" + id + "/void", bj::object{}, m_admin).status, 400);
        int ready = 0;
        int cancelled = 0;
        // Counts over the whole voucher list, so this needs a service that starts with no ready or
        // cancelled vouchers and must run before vouchersSpentAtTheTill() issues more. Three
        // issued less one voided leaves 2 ready and 1 cancelled.
        const bj::value vouchers = s.get("/vouchers", m_admin).json();
        for (const bj::value &v : vouchers.as_array()) {
            const auto state = v.as_object().at("state").as_string();
            ready += state == "ready";
            cancelled += state == "cancelled";
        }
        QCOMPARE(ready, 2);
        QCOMPARE(cancelled, 1);
        QCOMPARE(s.send("POST", "/vouchers", bj::object{{"kind", "BALANCE"}, {"value", 5.0}, {"count", 201}},
                        m_admin)
                     .status,
                 400);
    }

    // The till's check against the amount still to pay, and the spend after
    // the sale: a gift card loses what was spent, a discount code is finished.
    void vouchersSpentAtTheTill()
    {
        StandinProcess &s = *m_service;
        // Takes the body by value so it can add the count. A count of 1 makes the first element of
        // the answer the only voucher, and its code is returned.
        const auto issue = [&](bj::object body) {
            body["count"] = 1;
            return std::string(s.send("POST", "/vouchers", body, m_admin)
                                   .json()
                                   .as_array()[0]
                                   .as_object()
                                   .at("code")
                                   .as_string());
        };
        // Asks what a voucher is worth against a basket total. Asking spends nothing: the gift
        // card below is asked about twice and can still be redeemed in full for that amount.
        const auto worth = [&](const std::string &code, const std::string &basket) {
            return s.get("/vouchers/" + code + "?basket=" + basket, m_cashier).json().as_object();
        };
        const std::string gift = issue({{"kind", "BALANCE"}, {"value", 20.0}, {"percentOff", false}});
        // The card holds 20 but only 15 is to be paid, so its worth is capped at 15.
        QCOMPARE(worth(gift, "15.00").at("worth").to_number<double>(), 15.0);
        QVERIFY(worth(gift, "15.00").at("refusal").is_null());
        QCOMPARE(
            s.send("POST", "/vouchers/" + gift + "/redeem", bj::object{{"amount", 15.0}}, m_cashier).status,
            200);
        // 20 less the 15 spent leaves 5, now below the basket of 15, so the balance is the limit.
        QCOMPARE(worth(gift, "15.00").at("worth").to_number<double>(), 5.0);
        // 10 is more than the 5 left, and the whole redemption is refused rather than partly
        // taken.
        QCOMPARE(
            s.send("POST", "/vouchers/" + gift + "/redeem", bj::object{{"amount", 10.0}}, m_cashier).status,
            400);

        const std::string code = issue({{"kind", "DISCOUNT"}, {"value", 10.0}, {"percentOff", true}});
        // With percentOff set, the value is a rate: 10 percent of 45.50 is 4.55.
        QCOMPARE(worth(code, "45.50").at("worth").to_number<double>(), 4.55);
        QCOMPARE(
            s.send("POST", "/vouchers/" + code + "/redeem", bj::object{{"amount", 4.55}}, m_cashier).status,
            200);
        // A used code is still found and answered with a refusal to show, unlike the unknown code
        // below, which gives 404.
        QCOMPARE(worth(code, "45.50").at("refusal").as_string(), "This voucher has been used up.");
        QCOMPARE(s.get("/vouchers/NOPE?basket=1.00", m_cashier).status, 404);
    }

    // Runs after the last test slot, and also checks that the service stops with result 0.
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }
};

QTEST_GUILESS_MAIN(TestStandinPromotions)
#include "tst_standin_promotions.moc"
