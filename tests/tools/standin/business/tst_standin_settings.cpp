// The stand-in's sales taxes and what its health answer calls it, and two
// built services side by side, the cloud and a shop server: once the till
// chose the shop server, its next request reaches that service.
#include "standin_process.h"

#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/net/server_locator.h"

#include "core/json.h"
#include "core/json_convert.h"

#include "task_wait.h"
#include "test_home.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;
namespace bj = boost::json;
namespace tj = tandivo::json;

namespace {

// Writes each tax as its name, with "*" added for the default, so one comparison covers names,
// order and the default flag: a list holding only a default VAT reads "VAT*".
QStringList taxes(const StandinProcess &s, const std::string &token)
{
    QStringList out;
    const bj::value list = s.get("/taxes", token).json();
    for (const bj::value &v : list.as_array()) {
        const bj::object &o = v.as_object();
        out << tj::text(o, "name") + (tj::flagOr(o, "isDefault", false) ? QStringLiteral("*") : QString());
    }
    return out;
}

// value() throws when the request brought no answer, so a service that cannot be reached fails the
// test here instead of giving an empty role.
QString roleOf(const std::optional<bj::value> &health)
{
    return tj::text(health.value().as_object(), "role");
}

} // namespace

// The tests share only the temporary folder. Each starts its own services in separate subfolders
// and stops them itself, so no data passes from one test to the next.
class TestStandinSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void taxesAreKeptAndChecked()
    {
        StandinProcess s(m_dir.filePath(QStringLiteral("taxes")));
        const std::string admin = s.signIn(kDemoAdmin);
        const std::string cashier = s.signIn(kDemoCashier);
        // Read with the cashier's token: reading the taxes is allowed to a cashier, while adding
        // one is refused below.
        QCOMPARE(taxes(s, cashier), QStringList({QStringLiteral("VAT*")}));

        // The blanks around the name are there to be trimmed; the lists below show "Levy".
        const Answer levy =
            s.send("POST", "/taxes", bj::object{{"name", " Levy "}, {"rate", 2.5}, {"isDefault", true}}, admin);
        QCOMPARE(levy.status, 201);
        const std::string id(levy.json().as_object().at("id").as_string());
        // One default: the new one takes the flag.
        QCOMPARE(taxes(s, admin), QStringList({QStringLiteral("VAT"), QStringLiteral("Levy*")}));

        struct Refused
        {
            // Printed by QVERIFY2 when a row fails, since the loop would otherwise not tell which
            // one it was.
            const char *what;
            std::string method;
            std::string path;
            bj::object body;
            std::string token;
            int status;
        };
        // Each row has one reason to be refused. "vat" clashes with the existing "VAT", so names
        // are compared without regard to case, and the rename uses Levy's id so that it collides
        // with a tax other than itself.
        const std::vector<Refused> refused{
            {"a cashier", "POST", "/taxes", {{"name", "X"}, {"rate", 1}}, cashier, 403},
            {"a blank name", "POST", "/taxes", {{"name", "  "}, {"rate", 1}}, admin, 400},
            {"a negative rate", "POST", "/taxes", {{"name", "X"}, {"rate", -1}}, admin, 400},
            {"a rate of text", "POST", "/taxes", {{"name", "X"}, {"rate", "ten"}}, admin, 400},
            {"a name in use", "POST", "/taxes", {{"name", "vat"}, {"rate", 1}}, admin, 409},
            {"a renaming onto another", "PUT", "/taxes/" + id, {{"name", "VAT"}, {"rate", 1}}, admin, 409},
            {"an unknown tax", "PUT", "/taxes/nope", {{"name", "Y"}, {"rate", 1}}, admin, 404},
            {"no token", "POST", "/taxes", {{"name", "X"}, {"rate", 1}}, "", 401},
        };
        for (const Refused &r : refused) {
            const Answer a = s.send(r.method, r.path, r.body, r.token);
            QVERIFY2(a.status == r.status, r.what);
            if (r.status != 401)
                QVERIFY2(!tj::text(a.json().as_object(), "error").isEmpty(), r.what);
        }
        // The same list as before the loop: a refused request must not add, rename or re-flag
        // anything.
        QCOMPARE(taxes(s, admin), QStringList({QStringLiteral("VAT"), QStringLiteral("Levy*")}));

        // A rate of 0 is accepted while -1 was refused, so the lower limit includes zero.
        QCOMPARE(s.send("PUT", "/taxes/" + id, bj::object{{"name", "Levy"}, {"rate", 0}, {"isDefault", false}}, admin)
                     .status,
                 200);
        // The cashier tries first, while the tax still exists, so that 403 is a matter of rights.
        // The administrator's second delete then finds nothing.
        QCOMPARE(s.del("/taxes/" + id, cashier).status, 403);
        QCOMPARE(s.del("/taxes/" + id, admin).status, 200);
        QCOMPARE(s.del("/taxes/" + id, admin).status, 404);
        // VAT has no "*": the default flag it lost to Levy does not return when Levy gives it up
        // and is deleted.
        QCOMPARE(taxes(s, admin), QStringList({QStringLiteral("VAT")}));
        // A code with "/" sent as one encoded segment reaches no other path.
        QCOMPARE(s.del("/settings/rates/US%2FD", admin).status, 404);
        QCOMPARE(s.stop(), 0);
    }

    // The locator decides which address to use and the client only sends to the one it was given.
    // Each switch therefore takes three steps in order: change the choice, pass the result of
    // resolve() to setBaseUrl, then make a request and see by its role who answered.
    void nextRequestReachesTheChosenService()
    {
        StandinProcess cloud(m_dir.filePath(QStringLiteral("cloud")), {QStringLiteral("--role"), QStringLiteral("cloud")});
        // Started without a role argument, this service calls itself "shop"; the other one has to
        // be told to be the cloud.
        StandinProcess shop(m_dir.filePath(QStringLiteral("shop")));
        TestHome home;
        platform::SettingsPreferences prefs(home.preferencesFile());
        ApiClient api(cloud.baseUrl());
        ServerLocator locator(cloud.baseUrl(), prefs);
        locator.setProbeTimeout(5000ms);
        QCOMPARE(roleOf(wait(api.get(QStringLiteral("/health")))), QStringLiteral("cloud"));

        locator.setShopServer(shop.baseUrl());
        api.setBaseUrl(wait(locator.resolve()));
        QCOMPARE(api.baseUrl(), shop.baseUrl());
        QCOMPARE(roleOf(wait(api.get(QStringLiteral("/health")))), QStringLiteral("shop"));

        // Back to the cloud: the choice goes, the next request follows.
        locator.setShopServer(std::nullopt);
        api.setBaseUrl(wait(locator.resolve()));
        QCOMPARE(roleOf(wait(api.get(QStringLiteral("/health")))), QStringLiteral("cloud"));

        // A shop server that stopped: the till falls back to the cloud.
        locator.setShopServer(shop.baseUrl());
        // Stopped after it was chosen and before resolve() runs, so the locator still holds its
        // address and must find out for itself that nothing answers there.
        QCOMPARE(shop.stop(), 0);
        api.setBaseUrl(wait(locator.resolve()));
        QCOMPARE(roleOf(wait(api.get(QStringLiteral("/health")))), QStringLiteral("cloud"));
        // Keeps the event loop running until the client has no request open, before the cloud
        // service it talks to is stopped.
        QTRY_COMPARE(api.unfinished(), 0);
        QCOMPARE(cloud.stop(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStandinSettings)
#include "tst_standin_settings.moc"
