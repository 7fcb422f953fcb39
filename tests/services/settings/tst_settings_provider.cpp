// The settings holder against the in-process stand-in service, with the
// response cache of a temporary database.
#include "services/settings/settings_provider.h"

#include "data/local/app_database.h"
#include "data/local/response_cache.h"
#include "data/remote/api_client.h"

#include "core/clock.h"
#include "core/json_writer.h"

#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QSignalSpy>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// Sends a SettingsProvider's reads and saves to a local server and checks the settings it holds,
// whether they count as loaded, and how often changed was emitted. Each test builds its own
// Fixture, so no answers, cache or held settings carry over to the next. A failed load ends
// quietly, while a failed fetch or save reaches the caller; in both cases the held settings stay
// as they were. Two tests delay the first answer until after a second one, to fix which of two
// overlapping reads wins.
const std::string kRestaurant = R"({"shopName":"Chez Ama","businessType":"Restaurant","currency":"XOF"})";

// The order of the members matters, as they are built top to bottom and destroyed in reverse: the
// cache needs the database, the client the server's address, the provider the client, and the spy
// the provider.
struct Fixture
{
    TestHome home;
    StandinServer server;
    db::AppDatabase database{db::openConnection()};
    db::ResponseCache cache{database, 400};
    ApiClient client{server.baseUrl()};
    SettingsProvider provider{client};
    QSignalSpy changed{&provider, &SettingsProvider::changed};

    // Saves into the cache run in the background after a read: only the test
    // that waits for them attaches the cache.
    explicit Fixture(bool withCache = false)
    {
        // Bounds the wait for an answer, but has to stay longer than the delayed replies used
        // below, or those reads would fail instead of arriving late.
        client.setTimeout(3s);
        if (withCache)
            client.setCache(&cache);
    }
};

} // namespace

class TestSettingsProvider : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadReplacesTheDefaults()
    {
        Fixture f;
        // A new provider already holds usable defaults, so isLoaded() is what tells them apart
        // from settings that were really read.
        QCOMPARE(f.provider.settings(), BusinessSettings());
        QVERIFY(!f.provider.isLoaded());
        f.server.reply("GET", "/settings", Reply::json(kRestaurant));
        wait(f.provider.load());
        QVERIFY(f.provider.isLoaded());
        QCOMPARE(f.provider.settings().shopName, QStringLiteral("Chez Ama"));
        QCOMPARE(f.provider.settings().currency, QStringLiteral("XOF"));
        // The answer spells the type "Restaurant" with a capital letter and must still count as
        // one.
        QVERIFY(f.provider.settings().isRestaurant());
        QCOMPARE(f.changed.count(), 1);
    }

    void aFailedLoadKeepsWhatWasThere_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // "drop": no answer
        // The shopName in this row and the next is valid, but one field of the wrong kind refuses
        // the whole answer: "New" must not appear in the held settings.
        QTest::newRow("phone a number") << 200 << R"({"shopName":"New","phone":233})";
        QTest::newRow("adImages not a list") << 200 << R"({"shopName":"New","adImages":"a.png"})";
        QTest::newRow("not an object") << 200 << R"(["shopName"])";
        QTest::newRow("not JSON") << 200 << "shopName=New";
        QTest::newRow("refusal") << 500 << R"({"error":"down"})";
        // The status of 0 is not used; the body "drop" makes the test choose a reply that never
        // answers.
        QTest::newRow("no answer, nothing saved") << 0 << "drop";
    }

    void aFailedLoadKeepsWhatWasThere()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        // Runs each bad answer from both starting states, defaults and loaded settings, with a new
        // Fixture each time.
        for (bool loadedBefore : {false, true}) {
            Fixture f;
            BusinessSettings before;
            if (loadedBefore) {
                f.server.reply("GET", "/settings", Reply::json(kRestaurant));
                wait(f.provider.load());
                before = f.provider.settings();
                // Forgets the signal of the successful load above, so the count of 0 at the end
                // covers the failing reads alone.
                f.changed.clear();
            }
            // Set after the good load, so that it answers both the load and the fetch below.
            f.server.reply("GET", "/settings",
                           body == QLatin1String("drop") ? Reply::drop()
                                                         : Reply::json(body.toStdString(), status));
            wait(f.provider.load()); // never fails
            QCOMPARE(f.provider.settings(), before);
            QCOMPARE(f.provider.isLoaded(), loadedBefore);
            // A form that must read them first is told why it could not.
            QVERIFY(failureOf(f.provider.fetch()));
            QCOMPARE(f.provider.settings(), before);
            QCOMPARE(f.provider.isLoaded(), loadedBefore);
            QCOMPARE(f.changed.count(), 0);
        }
    }

    void aFetchThatLostToANewerLoadStillGivesWhatItRead()
    {
        Fixture f;
        // The counter sits behind a shared pointer so that copies of the handler share one count,
        // and is atomic in case requests are handled on another thread. Request 1 is answered
        // late, later ones at once.
        f.server.route("GET", "/settings",
                       [n = std::make_shared<std::atomic<int>>(0)](const RecordedRequest &) {
                           return ++*n == 1 ? Reply::json(R"({"shopName":"First"})").delayed(300)
                                            : Reply::json(R"({"shopName":"Second"})");
                       });
        auto first = f.provider.fetch();
        // Waits until the server has the first request before starting the second; otherwise they
        // could arrive in the other order and the wrong one would be delayed.
        QVERIFY(QTest::qWaitFor([&] { return f.server.countOf("GET", "/settings") == 1; }, 5000));
        wait(f.provider.load());
        // The caller gets what its own request read, "First", even though the provider goes on
        // holding the newer "Second".
        QCOMPARE(wait(std::move(first)).shopName, QStringLiteral("First"));
        QCOMPARE(f.provider.settings().shopName, QStringLiteral("Second"));
    }

    void withoutAnAnswerTheSavedOneIsUsed()
    {
        Fixture f(true);
        f.client.setUserId(QStringLiteral("u1"));
        f.server.reply("GET", "/settings", Reply::json(kRestaurant));
        wait(f.provider.load());
        const QString key = f.client.cacheKey(QStringLiteral("/settings"), {});
        // The answer is saved in the background, so the test polls until it can be read back.
        // Dropping the server's answer before that could leave nothing to fall back on.
        QVERIFY(QTest::qWaitFor([&] { return wait(f.cache.read(key)).has_value(); }, 5000));

        // A second provider starts from defaults, so "Chez Ama" can reach it through the client's
        // cache but not from the first provider's memory.
        SettingsProvider fresh(f.client);
        f.server.reply("GET", "/settings", Reply::drop());
        wait(fresh.load());
        QCOMPARE(fresh.settings().shopName, QStringLiteral("Chez Ama"));
    }

    void aStaleLoadIsDropped()
    {
        Fixture f;
        f.server.route("GET", "/settings",
                       [n = std::make_shared<std::atomic<int>>(0)](const RecordedRequest &) {
                           return ++*n == 1 ? Reply::json(R"({"businessType":"hotel"})").delayed(300)
                                            : Reply::json(R"({"businessType":"retail"})");
                       });
        auto first = f.provider.load();
        QVERIFY(QTest::qWaitFor([&] { return f.server.countOf("GET", "/settings") == 1; }, 5000));
        wait(f.provider.load());
        // The late "hotel" answer is awaited as well, so the checks below run after it has had its
        // chance to overwrite "retail".
        wait(std::move(first));
        QCOMPARE(f.provider.settings().businessType, std::optional<QString>(QStringLiteral("retail")));
        // Two loads finished but one signal is expected: the dropped answer must not announce a
        // change.
        QCOMPARE(f.changed.count(), 1);
    }

    void saveTakesTheServicesAnswer()
    {
        Fixture f;
        // The answer differs from what is sent ("Ama Stores Ltd" against "Ama Stores"), which
        // shows whether the provider keeps the reply or its own input.
        f.server.reply("PUT", "/settings",
                       Reply::json(R"({"shopName":"Ama Stores Ltd","currency":"GHS","tenantSlug":"ama"})"));
        BusinessSettings s;
        s.shopName = QStringLiteral("Ama Stores");
        const BusinessSettings stored = wait(f.provider.save(s));
        // A save is enough to count as loaded, as no load came before it.
        QVERIFY(f.provider.isLoaded());
        QCOMPARE(stored.shopName, QStringLiteral("Ama Stores Ltd"));
        QCOMPARE(f.provider.settings(), stored);
        QCOMPARE(f.changed.count(), 1);
        const auto sent = f.server.requestsTo("PUT", "/settings");
        QCOMPARE(sent.size(), size_t(1));
        // The expected body comes from s, the settings handed in, and not from the stored ones
        // that came back.
        QCOMPARE(QString::fromStdString(sent[0].body), json::toJsonText(s.toJson()));
    }

    void aFailedSaveReachesTheCallerAndKeepsTheSettings_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("refusal") << "refuse";
        // This reply is no refusal, but its shopName is a number, so the save must count as failed
        // although the service accepted the request.
        QTest::newRow("wrong kind") << R"({"shopName":7})";
    }

    void aFailedSaveReachesTheCallerAndKeepsTheSettings()
    {
        QFETCH(QString, answer);
        Fixture f;
        f.server.reply("PUT", "/settings",
                       answer == QLatin1String("refuse") ? Reply::json(R"({"error":"No."})", 403)
                                                         : Reply::json(answer.toStdString()));
        BusinessSettings s;
        s.shopName = QStringLiteral("Other");
        QVERIFY(failureOf(f.provider.save(s)));
        QCOMPARE(f.provider.settings(), BusinessSettings());
        QVERIFY(!f.provider.isLoaded());
        QCOMPARE(f.changed.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSettingsProvider)
#include "tst_settings_provider.moc"
