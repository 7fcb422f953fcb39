// The server locator: address tidying, the health probe against the stand-in
// service, the start-up choice, the stored choice, and the scan of the local
// networks over injected interface lists (only addresses in 127.0.0.0/8 are
// ever probed).
#include "platform/preferences.h"
#include "services/net/server_locator.h"

#include "closed_address.h"
#include "health_farm.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QElapsedTimer>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// The .invalid top-level domain is reserved and never resolves, so this address can be compared as
// text but cannot lead to a real server.
const QString cloud = QStringLiteral("https://cloud.invalid");

// Flattens a probe result to one text, so that a table row can state it in a single cell. An ok of
// true prints as 1, and "none" stands for no result.
QString healthText(const std::optional<ServerLocator::Health> &h)
{
    return h ? QStringLiteral("ok=%1 role=%2").arg(h->ok).arg(h->role) : QStringLiteral("none");
}

// Plays a machine whose interface list cannot be read.
class FailingInterfaces final : public platform::NetworkInterfaces
{
public:
    QList<platform::InterfaceAddress> addresses() const override { throw std::runtime_error("refused"); }
};

} // namespace

class TestServerLocator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Text without a scheme gets http, and text without a port gets 4000. An accepted address
    // loses its outer spaces and trailing slashes.
    void normalise_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tidy"); // "" for none
        QTest::newRow("bare IPv4") << "192.168.1.7"
                                   << "http://192.168.1.7:4000";
        QTest::newRow("https, trailing /") << "https://shop.example/"
                                           << "https://shop.example:4000";
        QTest::newRow("port 8080, two /") << "http://10.0.0.2:8080//"
                                          << "http://10.0.0.2:8080";
        // The scheme's own default port counts as no port, so 80 on http turns into 4000. The same
        // holds for 443 on https below, while 8080, 5000 and 8443 are kept.
        QTest::newRow("http port 80") << "http://10.0.0.2:80"
                                      << "http://10.0.0.2:4000";
        QTest::newRow("https port 443") << "https://10.0.0.2:443"
                                        << "https://10.0.0.2:4000";
        QTest::newRow("spaces around, own port") << "  shop.local:5000/ "
                                                 << "http://shop.local:5000";
        QTest::newRow("path kept") << "https://shop.local:8443/api/"
                                   << "https://shop.local:8443/api";
        QTest::newRow("spaces only") << "   "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("scheme alone") << "http://"
                                      << "";
        // The bracket of the IPv6 address is never closed, so there is no host to read.
        QTest::newRow("garbage") << "http://[::1"
                                 << "";
        // A port alone must not be completed with a scheme and taken for an address.
        QTest::newRow("no host, only a port") << ":4000"
                                              << "";
    }

    void normalise()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tidy);
        // No result is mapped to the empty text, which is how the table writes it.
        QCOMPARE(ServerLocator::normalise(typed).value_or(QString()), tidy);
        // An absent address is different from an empty one and has no place in a text column, so
        // it is checked here.
        QVERIFY(!ServerLocator::normalise(std::nullopt));
    }

    // A health result needs a 200 answer holding a JSON object whose service is "tandivo". Status
    // and body matter only to the rows with fate 0.
    void probe_data()
    {
        QTest::addColumn<int>("fate"); // 0 answer, 1 hang, 2 redirect, 3 nothing listens
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("health");
        QTest::newRow("shop") << 0 << 200 << R"({"service":"tandivo","ok":true,"role":"shop"})"
                              << "ok=1 role=shop";
        QTest::newRow("not ok") << 0 << 200 << R"({"service":"tandivo","ok":false,"role":"shop"})"
                                << "ok=0 role=shop";
        // A missing role reads as cloud, so such a server is not mistaken for a shop server.
        QTest::newRow("no role") << 0 << 200 << R"({"service":"tandivo","ok":true})"
                                 << "ok=1 role=cloud";
        // Only a JSON true counts as ok; the text "true" gives false, but the server is still
        // recognised.
        QTest::newRow("ok as text") << 0 << 200 << R"({"service":"tandivo","ok":"true","role":"cloud"})"
                                    << "ok=0 role=cloud";
        QTest::newRow("other service") << 0 << 200 << R"({"service":"other","ok":true,"role":"shop"})"
                                       << "none";
        // The body names the right service, yet the status alone rules the answer out.
        QTest::newRow("status 503") << 0 << 503 << R"({"service":"tandivo","ok":false})"
                                    << "none";
        QTest::newRow("not JSON") << 0 << 200 << "<html>router</html>"
                                  << "none";
        QTest::newRow("JSON list") << 0 << 200 << "[]"
                                   << "none";
        QTest::newRow("no answer in time") << 1 << 0 << ""
                                           << "none";
        QTest::newRow("redirect") << 2 << 302 << ""
                                  << "none";
        QTest::newRow("nothing listens") << 3 << 0 << ""
                                         << "none";
    }

    void probe()
    {
        QFETCH(int, fate);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, health);
        StandinServer server;
        if (fate == 0) {
            server.reply("GET", "/health", Reply::json(body.toStdString(), status));
        } else if (fate == 1) {
            server.reply("GET", "/health", Reply::hang());
        } else if (fate == 2) {
            // The target of the redirect is a healthy service. A probe that followed it would
            // return "ok=1 role=cloud" instead of "none", and the row would fail.
            Reply r = Reply::empty(302);
            r.headers.emplace_back("Location", "/elsewhere");
            server.reply("GET", "/health", r);
            server.reply("GET", "/elsewhere", Reply::json(R"({"service":"tandivo","ok":true})"));
        }
        const QString url = fate == 3 ? closedAddress() : server.baseUrl();
        // Only the unanswered row waits out its deadline; the others are judged
        // by what came back, never by a deadline met on a busy machine.
        const std::chrono::milliseconds deadline = fate == 1 ? 300ms : 10s;
        QCOMPARE(healthText(wait(ServerLocator::probe(url, nullptr, deadline))), health);
        server.releaseHung();
        if (fate == 0) {
            // A probe goes to addresses that may belong to anyone, so it must carry no
            // credentials. It also has no body and so declares no content type.
            const RecordedRequest r = server.requestsTo("GET", "/health").at(0);
            QVERIFY(!r.hasHeader("Authorization"));
            QVERIFY(!r.hasHeader("Content-Type"));
        }
    }

    // The time-out is a floor as well as a ceiling: a coarse timer gave up
    // after 581 ms.
    void probeWaitsItsWholeTimeOut()
    {
        StandinServer server;
        server.reply("GET", "/health", Reply::hang());
        // A coarse Qt timer may be off by about 5 percent, so 600 ms could end after 570. Whether
        // it fires early varies from one start to the next, and several rounds make a lucky pass
        // less likely.
        for (int round = 0; round < 4; ++round) {
            QElapsedTimer clock;
            clock.start();
            // No deadline is passed, so this measures the default one.
            QCOMPARE(healthText(wait(ServerLocator::probe(server.baseUrl()))), QStringLiteral("none"));
            // The elapsed time is in milliseconds, so probeTimeout has to be kept in that unit for
            // the comparison to mean anything.
            QVERIFY2(clock.elapsed() >= ServerLocator::probeTimeout.count(),
                     qPrintable(QString::number(clock.elapsed())));
        }
        server.releaseHung();
    }

    // The stored shop server is used if it gives a healthy or unhealthy answer in time; otherwise
    // the cloud address is chosen.
    void resolveAtStartUp_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("fate"); // 0 healthy, 1 "ok" false, 2 refuses, 3 hangs
        QTest::addColumn<bool>("shopUsed");
        QTest::newRow("none stored") << "" << 0 << false;
        QTest::newRow("healthy") << "shop" << 0 << true;
        // A server that reports trouble is still the shop's server, so it is preferred to the
        // cloud.
        QTest::newRow("ok false still used") << "shop" << 1 << true;
        QTest::newRow("refuses") << "shop" << 2 << false;
        QTest::newRow("no answer within 600 ms") << "shop" << 3 << false;
    }

    void resolveAtStartUp()
    {
        QFETCH(QString, stored);
        QFETCH(int, fate);
        QFETCH(bool, shopUsed);
        TestHome home;
        StandinServer server;
        // Indexed by fate, so the order here must match the numbers used in the table.
        const Reply replies[] = {Reply::json(R"({"service":"tandivo","ok":true,"role":"shop"})"),
                                 Reply::json(R"({"service":"tandivo","ok":false,"role":"shop"})"),
                                 Reply::json(R"({"error":"down"})", 500), Reply::hang()};
        server.reply("GET", "/health", replies[fate]);
        platform::SettingsPreferences preferences(home.preferencesFile());
        if (!stored.isEmpty())
            preferences.setValue(QStringLiteral("shopServerUrl"), server.baseUrl());

        ServerLocator locator(cloud, preferences);
        // Only the unanswered row waits out the real time-out; an answer must
        // count however long a busy machine takes to give it.
        if (fate != 3)
            locator.setProbeTimeout(30s);
        // Brings the stored choice into the locator, and has to come before resolve.
        locator.load();
        QCOMPARE(wait(locator.resolve()), shopUsed ? server.baseUrl() : cloud);
        server.releaseHung();
        // With nothing stored there is nothing to ask, so no probe may be sent. Otherwise one
        // resolve makes exactly one probe.
        QCOMPARE(server.countOf("GET", "/health"), stored.isEmpty() ? 0 : 1);
        // A second start-up answers the same: no answer is taken from the locator's own copy.
        if (fate != 3) {
            QCOMPARE(wait(locator.resolve()), shopUsed ? server.baseUrl() : cloud);
            QCOMPARE(locator.cloudUrl(), cloud);
        }
        // resolve never changes the stored choice.
        QCOMPARE(preferences.text(QStringLiteral("shopServerUrl")).value_or(QString()),
                 stored.isEmpty() ? QString() : server.baseUrl());
    }

    // Follows one choice through being set, read by a later locator, cleared and left blank.
    void storedChoice()
    {
        TestHome home;
        platform::SettingsPreferences preferences(home.preferencesFile());
        ServerLocator locator(cloud, preferences);
        // The address is tidied before it is kept: the spaces go, and http and port 4000 are
        // added. Memory and preferences must both hold the tidy form.
        locator.setShopServer(QStringLiteral(" 127.0.0.9 "));
        QCOMPARE(locator.shopServerUrl(), std::optional(QStringLiteral("http://127.0.0.9:4000")));
        QCOMPARE(preferences.text(QStringLiteral("shopServerUrl")),
                 std::optional(QStringLiteral("http://127.0.0.9:4000")));

        // A second locator over the same preferences plays the next start of the program.
        ServerLocator later(cloud, preferences);
        later.load();
        QCOMPARE(later.shopServerUrl(), std::optional(QStringLiteral("http://127.0.0.9:4000")));

        later.setShopServer(QStringLiteral("http://")); // not an address: back to the cloud
        QVERIFY(!later.shopServerUrl());
        // The key is removed, not left behind with an empty value.
        QVERIFY(!preferences.contains(QStringLiteral("shopServerUrl")));
        QCOMPARE(wait(later.resolve()), cloud);

        // An empty stored text must also read as no shop server, although the key exists.
        preferences.setValue(QStringLiteral("shopServerUrl"), QString());
        later.load();
        QVERIFY(!later.shopServerUrl());
    }

    void candidates()
    {
        using platform::InterfaceAddress;
        const platform::FixedNetworkInterfaces lan({{QStringLiteral("eth0"), QStringLiteral("192.168.1.7")}});
        const QStringList scan = ServerLocator::candidates(lan);
        // A network has host numbers 1 to 254, and leaving out the machine's own address makes
        // 253.
        QCOMPARE(scan.size(), 253);
        QCOMPARE(scan.front(), QStringLiteral("http://192.168.1.1:4000"));
        // Index 0 is host 1, so index 5 is host 6. Host 7 is the machine itself and is skipped,
        // which puts host 8 at index 6.
        QCOMPARE(scan[5], QStringLiteral("http://192.168.1.6:4000"));
        QCOMPARE(scan[6], QStringLiteral("http://192.168.1.8:4000"));
        QCOMPARE(scan.back(), QStringLiteral("http://192.168.1.254:4000"));
        QVERIFY(!scan.contains(QStringLiteral("http://192.168.1.7:4000")));

        // Four entries, of which two are scanned. The first is left out by its flag and the second
        // because it is IPv6. The last is a loopback address without the flag, and it is scanned;
        // the discovery test below depends on that.
        const platform::FixedNetworkInterfaces several({
            {QStringLiteral("lo"), QStringLiteral("127.0.0.1"), true},
            {QStringLiteral("eth0"), QStringLiteral("fd00::7")},
            {QStringLiteral("eth0"), QStringLiteral("10.1.2.3")},
            {QStringLiteral("wlan0"), QStringLiteral("127.0.0.7")},
        });
        const QStringList both = ServerLocator::candidates(several, 4100);
        QCOMPARE(both.size(), 2 * 253);
        QCOMPARE(both.front(), QStringLiteral("http://10.1.2.1:4100"));
        // The networks follow each other in the order of the interfaces: indexes 0 to 252 belong
        // to 10.1.2.x, so 253 is the first host of the second network.
        QCOMPARE(both[253], QStringLiteral("http://127.0.0.1:4100"));

        // A failed lookup ends in an empty list, not in an exception for the caller.
        QVERIFY(ServerLocator::candidates(FailingInterfaces()).isEmpty());
    }

    void discoverKeepsShopServers()
    {
        QList<int> hosts;
        // The farm leaves out host 7 because the scan skips the machine's own address, so the 253
        // servers match the 253 candidates.
        for (int n = 1; n <= 254; ++n)
            if (n != 7)
                hosts << n;
        // The 40 ms delay makes probes overlap. One at a time they would need about 10 seconds,
        // while 32 at a time need about 8 rounds, or 320 ms.
        HealthFarm farm(hosts, 40);
        // Hosts 3, 9 and 200 are shop servers, and 9 counts although it is not ok. Host 20 says
        // cloud, 40 has no role and so reads as cloud, and 50 is another service. The other hosts
        // answer 404.
        farm.setHealth(3, R"({"service":"tandivo","ok":true,"role":"shop"})");
        farm.setHealth(9, R"({"service":"tandivo","ok":false,"role":"shop"})");
        farm.setHealth(20, R"({"service":"tandivo","ok":true,"role":"cloud"})");
        farm.setHealth(40, R"({"service":"tandivo","ok":true})");
        farm.setHealth(50, R"({"service":"printer","role":"shop"})");
        farm.setHealth(200, R"({"service":"tandivo","ok":true,"role":"shop"})");

        const platform::FixedNetworkInterfaces machine(
            {{QStringLiteral("eth0"), QStringLiteral("127.0.0.7")}});
        // Every host answers; a long limit keeps a busy machine from losing one.
        const QStringList found = wait(ServerLocator::discover(machine, farm.port(), 5000ms));
        const QString port = QString::number(farm.port());
        // The result is in address order, whichever probe finished first.
        QCOMPARE(found, QStringList({QStringLiteral("http://127.0.0.3:") + port,
                                     QStringLiteral("http://127.0.0.9:") + port,
                                     QStringLiteral("http://127.0.0.200:") + port}));
        // The farm counts connections, so this shows that no candidate was skipped or asked twice.
        QCOMPARE(farm.requests(), 253);
        qInfo("largest number of probes in flight: %d", farm.maxInFlight());
        // The upper bound is the limit on simultaneous probes; the lower one shows that they do
        // not run one after another.
        QVERIFY2(farm.maxInFlight() <= 32 && farm.maxInFlight() > 1,
                 QByteArray::number(farm.maxInFlight()).constData());
    }
};

QTEST_GUILESS_MAIN(TestServerLocator)
#include "tst_server_locator.moc"
