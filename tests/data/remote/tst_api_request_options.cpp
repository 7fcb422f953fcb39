// What one request may ask beside the client's settings, for plain and
// streamed reads alike: a redacting read saves nothing of the named fields
// (the cache table is read to show it) and serves the rest offline; a
// never-cached read is neither saved nor served; a longer deadline outlives
// the ordinary one.
#include "data/local/response_cache.h"
#include "data/remote/api_client.h"

#include "closed_address.h"
#include "core/json_writer.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QSqlQuery>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// The PIN is in reservations, inside a nested room and a list of keys, and
// at the top; "doorPasscodes" is another field and stays.
const std::string kWithPins =
    R"({"reservations":[{"id":"r1","doorPasscode":"482913","room":{"number":"12","doorPasscode":"482913"},)"
    R"("keys":[{"kind":"card"},{"doorPasscode":"482913","kind":"pin"}]},{"id":"r2","doorPasscode":null}],)"
    R"("doorPasscode":"482913","doorPasscodes":2})";
const std::string kWithoutPins =
    R"({"reservations":[{"id":"r1","room":{"number":"12"},"keys":[{"kind":"card"},{"kind":"pin"}]},)"
    R"({"id":"r2"}],"doorPasscodes":2})";

std::string text(const std::optional<boost::json::value> &v)
{
    return v ? json::writeJson(*v) : std::string("none");
}

// Everything a cached client needs, in a temporary home.
struct CachedClient
{
    explicit CachedClient(const QString &baseUrl) : client(baseUrl)
    {
        client.setCache(&cache);
        client.setTimeout(5s);
        client.setOnCacheServed([this](QDateTime t) { servedAt.push_back(t); });
    }
    ~CachedClient()
    {
        if (!QTest::qWaitFor([this] { return client.unfinished() == 0; }, 10000))
            qFatal("a request or a save still under way at the end of the test");
    }

    // The rows of the cache table as they are stored: key, body.
    std::vector<std::pair<QString, QString>> rows()
    {
        // Saves run in the background: once none is under way, all are in.
        if (!QTest::qWaitFor([this] { return client.unfinished() == 0; }, 10000))
            qFatal("a save still under way");
        return wait(database.withConnection<std::vector<std::pair<QString, QString>>>([](QSqlDatabase &db) {
            std::vector<std::pair<QString, QString>> out;
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT key, body FROM cached_responses"));
            while (q.next())
                out.emplace_back(q.value(0).toString(), q.value(1).toString());
            return out;
        }));
    }

    TestHome home;
    db::AppDatabase database{db::openConnection()};
    ManualClock clock{QDateTime::fromSecsSinceEpoch(1700000000)};
    db::ResponseCache cache{database, 400, clock};
    ApiClient client;
    std::vector<QDateTime> servedAt;
};

// A read by the plain or the streamed path, the answer as text.
QCoro::Task<std::string> read(ApiClient &client, QString how, QString path, RequestOptions options)
{
    if (how == QLatin1String("plain")) {
        std::optional<boost::json::value> v = co_await client.get(path, {}, std::move(options));
        co_return text(v);
    }
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(path, {}, std::move(keep), std::move(options));
    co_return body->isEmpty() ? std::string("none") : text(json::parse(*body));
}

void addPaths()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("plain") << "plain";
    QTest::newRow("streamed") << "streamed";
}

} // namespace

class TestApiRequestOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aRedactingReadSavesNoNamedField_data() { addPaths(); }
    void aRedactingReadSavesNoNamedField()
    {
        QFETCH(QString, how);
        StandinServer server;
        server.reply("GET", "/hotel/reservations", Reply::json(kWithPins));
        CachedClient c(server.baseUrl());
        RequestOptions options;
        options.redactedFields = {"doorPasscode"};
        // The caller gets the answer whole.
        QCOMPARE(wait(read(c.client, how, QStringLiteral("/hotel/reservations"), options)),
                 text(json::parse(kWithPins)));

        const auto rows = c.rows();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].first, QStringLiteral("/hotel/reservations"));
        QVERIFY(!rows[0].second.contains(QStringLiteral("482913")));
        QVERIFY(!rows[0].second.contains(QStringLiteral("\"doorPasscode\"")));

        // Offline, the rest is served.
        c.client.setBaseUrl(closedAddress());
        QCOMPARE(wait(read(c.client, how, QStringLiteral("/hotel/reservations"), options)), kWithoutPins);
        QCOMPARE(c.servedAt.size(), size_t(1));
    }

    // Redacting needs the answer read as JSON: what cannot be is not saved.
    void aRedactedAnswerThatIsNotJsonIsNotSaved()
    {
        StandinServer server;
        server.reply("GET", "/doors", Reply::text("PIN 482913", "text/plain"));
        CachedClient c(server.baseUrl());
        RequestOptions options;
        options.redactedFields = {"doorPasscode"};
        auto ignore = [](QByteArray) -> QCoro::Task<> { co_return; };
        wait(c.client.getStreamed(QStringLiteral("/doors"), {}, ignore, options));
        QVERIFY(c.rows().empty());
    }

    void aNeverCachedReadIsNeitherSavedNorServed_data() { addPaths(); }
    void aNeverCachedReadIsNeitherSavedNorServed()
    {
        QFETCH(QString, how);
        StandinServer server;
        server.reply("GET", "/hotel/keys", Reply::json(kWithPins));
        server.reply("GET", "/hotel/rooms", Reply::json(R"(["12"])"));
        CachedClient c(server.baseUrl());
        RequestOptions never;
        never.neverCached = true;
        // An answer saved before (by an ordinary read of the same key) is not served either.
        wait(c.cache.save(QStringLiteral("/hotel/rooms"), QStringLiteral(R"(["old"])")));
        QCOMPARE(wait(read(c.client, how, QStringLiteral("/hotel/keys"), never)),
                 text(json::parse(kWithPins)));
        QCOMPARE(wait(read(c.client, how, QStringLiteral("/hotel/rooms"), never)), std::string(R"(["12"])"));
        const auto rows = c.rows();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].second, QStringLiteral(R"(["old"])"));

        c.client.setBaseUrl(closedAddress());
        for (const QString &path : {QStringLiteral("/hotel/keys"), QStringLiteral("/hotel/rooms")})
            QVERIFY_THROWS_EXCEPTION(OfflineException, wait(read(c.client, how, path, never)));
        QVERIFY(c.servedAt.empty());
        // An ordinary read of the same key is still served.
        QCOMPARE(wait(read(c.client, how, QStringLiteral("/hotel/rooms"), {})), std::string(R"(["old"])"));
    }

    void aLongerDeadlineOutlivesTheOrdinaryOne_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("plain read") << "plain";
        QTest::newRow("streamed read") << "streamed";
        QTest::newRow("post") << "post";
    }
    void aLongerDeadlineOutlivesTheOrdinaryOne()
    {
        QFETCH(QString, how);
        StandinServer server;
        server.reply("GET", "/ledger/rebuild", Reply::json(R"({"done":true})").delayed(800));
        server.reply("POST", "/ledger/rebuild", Reply::json(R"({"done":true})").delayed(800));
        ApiClient client(server.baseUrl());
        client.setTimeout(200ms);
        RequestOptions longer;
        longer.deadline = 10s;
        auto run = [&](RequestOptions options) -> QCoro::Task<std::string> {
            if (how == QLatin1String("post"))
                return [](ApiClient &c, RequestOptions o) -> QCoro::Task<std::string> {
                    std::optional<boost::json::value> v =
                        co_await c.post(QStringLiteral("/ledger/rebuild"), {}, std::move(o));
                    co_return text(v);
                }(client, std::move(options));
            return read(client, how, QStringLiteral("/ledger/rebuild"), std::move(options));
        };
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(run({}), 10s));
        QCOMPARE(wait(run(longer), 20s), std::string(R"({"done":true})"));
        // The client's own deadline is left as it was.
        QCOMPARE(client.timeout(), 200ms);
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(run({}), 10s));
    }
};

QTEST_GUILESS_MAIN(TestApiRequestOptions)
#include "tst_api_request_options.moc"
