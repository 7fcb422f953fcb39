// The REST client over real HTTP on loopback against the in-process stand-in
// service: addresses and headers, answers, missing answers, 401 handling and
// reads through the response cache.
#include "data/local/response_cache.h"
#include "data/remote/api_client.h"

#include "closed_address.h"
#include "core/async.h"
#include "core/json_writer.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>

#include <set>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// An empty optional becomes "none", which is not valid JSON, so a missing value cannot be confused
// with a value the server sent, such as null or "".
std::string text(const std::optional<boost::json::value> &v)
{
    return v ? json::writeJson(*v) : std::string("none");
}

// An exception_ptr can only be inspected by throwing it again. A null pointer and an exception of
// another type both give 0, so comparing the result with 401 fails for a request that succeeded as
// well as for one that failed in another way.
int statusOf(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const ApiException &a) {
        return a.statusCode();
    } catch (...) {
    }
    return 0;
}

// One request by operation name, result as text.
QCoro::Task<std::string> call(ApiClient &client, QString op, QString path)
{
    // op and path are taken by value because the coroutine runs on after its caller's arguments
    // are gone. The client is a reference and must outlive the task. An op other than the two
    // tested here falls through to a post of {"n":1}.
    if (op == QLatin1String("get"))
        co_return text(co_await client.get(path));
    if (op == QLatin1String("getText"))
        co_return (co_await client.getText(path)).toStdString();
    boost::json::object body;
    body["n"] = 1;
    co_return text(co_await client.post(path, std::move(body)));
}

// Sets the flag before the result or the exception moves on to whoever awaits it. A callback that
// still sees false has therefore run before the caller could learn the outcome. The flag must
// outlive the task.
QCoro::Task<std::string> flagWhenDone(QCoro::Task<std::string> task, bool *done)
{
    try {
        std::string out = co_await std::move(task);
        *done = true;
        co_return out;
    } catch (...) {
        *done = true;
        throw;
    }
}

// Saves run in the background: wait until the entry appears.
std::optional<db::ResponseCache::Entry> savedEntry(db::ResponseCache &cache, const QString &key)
{
    // Gives up after 300 reads, with a spin after each miss, so a save that never happens fails
    // the caller's check instead of hanging the run.
    for (int i = 0; i < 300; ++i) {
        if (auto e = wait(cache.read(key)))
            return e;
        spin(10);
    }
    return std::nullopt;
}

// Everything a cached client needs, in a temporary home.
struct CachedClient
{
    // Both callbacks capture this, so the object has to stay where it was built: in a copy they
    // would still write to the vectors of the first one.
    explicit CachedClient(const QString &baseUrl) : client(baseUrl)
    {
        client.setCache(&cache);
        client.setTimeout(5s);
        client.setOnReachability([this](bool r) { reachability.push_back(r); });
        client.setOnCacheServed([this](QDateTime t) { servedAt.push_back(t); });
    }
    // A save still running would resume after the cache is gone.
    ~CachedClient()
    {
        // The destructor's body runs before the members are destroyed, so cache and database still
        // exist while the last saves finish. If the count does not reach zero within 10 seconds,
        // qFatal ends the process rather than letting the members go with work outstanding.
        if (!QTest::qWaitFor([this] { return client.unfinished() == 0; }, 10000))
            qFatal("a request or a save still under way at the end of the test");
    }
    // Declaration order matters here: the home must exist before the connection is opened, and the
    // cache is built from the database and the clock. Destruction goes the other way round, so the
    // client goes before the cache it was given.
    TestHome home;
    db::AppDatabase database{db::openConnection()};
    // A clock set by hand gives saved entries a known time, which lets a test compare servedAt
    // with an exact value.
    ManualClock clock{QDateTime::fromSecsSinceEpoch(1700000000)};
    db::ResponseCache cache{database, 400, clock};
    ApiClient client;
    std::vector<bool> reachability;
    std::vector<QDateTime> servedAt;
};

} // namespace

// QTest runs each private slot as a test, and a slot whose name ends in _data first fills the rows
// for the slot it is named after. Each test starts its own server, so the recorded requests and
// their counts belong to that test or row alone.
class TestApiClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sendsHeadersAndEncodedAddress()
    {
        StandinServer server;
        server.reply("GET", "^/items/.*", Reply::json(R"({"ok":true})"));
        // The base address ends in a slash and the paths begin with one. The recorded path below
        // has a single slash, so the client has to join the two without doubling it.
        ApiClient client(server.baseUrl() + QStringLiteral("/"));
        client.setToken(QStringLiteral("t0k"));
        // The slash inside the argument must become %2F, or "a/b c" would turn into two path
        // segments. In the query the plus must become %2B, since servers commonly read a bare plus
        // as a space.
        const auto v = wait(client.get(apiPath(u"/items/%1", {QStringLiteral("a/b c")}),
                                       {{"q", "1+2:3"}, {"when", "2024-01-01T00:00:00Z"}}));
        QCOMPARE(text(v), std::string(R"({"ok":true})"));

        // With the token cleared the Authorization header must disappear altogether, not stay with
        // an empty value. This path also brings its own query, which has to arrive as a query and
        // not as an escaped part of the path.
        client.setToken(std::nullopt);
        wait(client.get(QStringLiteral("/items/x?own=1")));

        const auto reqs = server.requests();
        QCOMPARE(reqs.size(), size_t(2));
        QCOMPARE(reqs[0].rawPath, std::string("/items/a%2Fb%20c"));
        QCOMPARE(reqs[0].rawQuery, std::string("q=1%2B2%3A3&when=2024-01-01T00%3A00%3A00Z"));
        QCOMPARE(reqs[0].header("Content-Type"), std::string("application/json"));
        QCOMPARE(reqs[0].header("Authorization"), std::string("Bearer t0k"));
        QCOMPARE(reqs[1].rawQuery, std::string("own=1"));
        QCOMPARE(reqs[1].header("Content-Type"), std::string("application/json"));
        QVERIFY(!reqs[1].hasHeader("Authorization"));
    }

    // Only the token says who is asking: a cookie the service sets is never
    // sent back, before or after sign-out.
    void cookiesAreNeitherKeptNorSent()
    {
        StandinServer server;
        // One cookie lasts for the session and the other has a Max-Age, so both the passing and
        // the lasting kind are offered to the client.
        server.reply("POST", "/auth/login",
                     Reply::json(R"({"token":"t1"})")
                         .withHeader("Set-Cookie", "session=s3cret; Path=/")
                         .withHeader("Set-Cookie", "tracker=1; Path=/; Max-Age=3600"));
        server.setFallback([](const RecordedRequest &) { return Reply::json("{}"); });
        ApiClient client(server.baseUrl());
        wait(client.post(QStringLiteral("/auth/login"), {}));
        client.setToken(QStringLiteral("t1"));
        wait(client.get(QStringLiteral("/me")));
        wait(client.put(QStringLiteral("/me"), {}));
        client.setToken(std::nullopt);
        wait(client.get(QStringLiteral("/health")));

        // Beside the transport's own headers, the content type and the token.
        const std::set<std::string> transport = {
            "host",       "content-length", "connection",  "accept-encoding", "accept-language",
            "user-agent", "remote_addr",    "remote_port", "local_addr",      "local_port"};
        const auto reqs = server.requests();
        QCOMPARE(reqs.size(), size_t(4));
        // The requests are, in order, login, two calls with the token, and one after sign-out, so
        // indexes 1 and 2 are those that carry authorization.
        for (size_t i = 0; i < reqs.size(); ++i) {
            QStringList own;
            // Names are lower-cased because HTTP header names ignore case. A cookie header is not
            // in the transport set, so it would land in own and break the comparison below.
            for (const auto &[name, value] : reqs[i].headers) {
                const QString lower = QString::fromStdString(name).toLower();
                if (!transport.count(lower.toStdString()))
                    own << lower;
            }
            own.sort();
            const bool signedIn = i == 1 || i == 2;
            const QStringList expected =
                signedIn ? QStringList{"authorization", "content-type"} : QStringList{"content-type"};
            QCOMPARE(own, expected);
        }
    }

    void methodsAndBodies_data()
    {
        // The body column holds the exact text expected on the wire, and op picks the client call.
        // For the delete without a payload the expected body is empty, not "{}" or "null".
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::newRow("post") << "post"
                              << "POST"
                              << "/orders"
                              << R"({"n":1.5,"s":"x"})";
        QTest::newRow("put") << "put"
                             << "PUT"
                             << "/orders/1"
                             << R"({"n":1.5,"s":"x"})";
        QTest::newRow("delete with body") << "delete"
                                          << "DELETE"
                                          << "/orders/1"
                                          << R"({"n":1.5,"s":"x"})";
        QTest::newRow("delete without body") << "deleteBare"
                                             << "DELETE"
                                             << "/orders/1"
                                             << "";
        QTest::newRow("post of an array") << "postArray"
                                          << "POST"
                                          << "/sync/push"
                                          << R"([{"n":1.5,"s":"x"}])";
    }
    void methodsAndBodies()
    {
        QFETCH(QString, op);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        StandinServer server;
        // Echoing the method shows that the answer's body comes back to the caller for each kind
        // of call, DELETE included.
        server.setFallback(
            [](const RecordedRequest &r) { return Reply::json("{\"echo\":\"" + r.method + "\"}"); });
        ApiClient client(server.baseUrl());
        // Boost.JSON objects keep insertion order, so n is written before s. The bodies in the
        // rows depend on that order because they are compared as text.
        const boost::json::object payload{{"n", 1.5}, {"s", "x"}};
        std::optional<boost::json::value> v;
        // The last branch serves the postArray row: it wraps the payload in a one-element array,
        // so the top level of the body is an array instead of an object.
        if (op == "post")
            v = wait(client.post(path, payload));
        else if (op == "put")
            v = wait(client.put(path, payload));
        else if (op == "delete")
            v = wait(client.del(path, payload));
        else if (op == "deleteBare")
            v = wait(client.del(path));
        else
            v = wait(client.post(path, boost::json::array{payload}));
        QCOMPARE(text(v), "{\"echo\":\"" + method.toStdString() + "\"}");
        const auto reqs = server.requests();
        QCOMPARE(reqs.size(), size_t(1));
        QCOMPARE(reqs[0].method, method.toStdString());
        QCOMPARE(reqs[0].path, path.toStdString());
        QCOMPARE(reqs[0].body, body.toStdString());
    }

    void emptyAnswersGiveNone_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("contentType");
        QTest::newRow("204") << 204 << "";
        QTest::newRow("200 empty JSON") << 200 << "application/json";
        QTest::newRow("201 empty text") << 201 << "text/plain";
    }
    void emptyAnswersGiveNone()
    {
        QFETCH(int, status);
        QFETCH(QString, contentType);
        StandinServer server;
        Reply r = Reply::empty(status);
        r.contentType = contentType.toStdString();
        server.setFallback([r](const RecordedRequest &) { return r; });
        ApiClient client(server.baseUrl());
        // An empty body means "no value" even when the content type promises JSON; parsing it
        // would fail. getText has no optional to leave empty and gives an empty string. QString()
        // also equals an empty string that is not null, so the last check does not tell those two
        // apart.
        QVERIFY(!wait(client.get(QStringLiteral("/a"))));
        QVERIFY(!wait(client.post(QStringLiteral("/a"), {})));
        QVERIFY(!wait(client.del(QStringLiteral("/a"))));
        QCOMPARE(wait(client.getText(QStringLiteral("/a"))), QString());
    }

    void successThatIsNotJsonIsFormatError()
    {
        StandinServer server;
        // The status is 200 and the content type says JSON while the body is HTML, so the failure
        // can come from the parse alone.
        server.setFallback([](const RecordedRequest &) { return Reply::json("<html>maintenance</html>"); });
        ApiClient client(server.baseUrl());
        std::vector<bool> reach;
        client.setOnReachability([&](bool r) { reach.push_back(r); });
        QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(client.get(QStringLiteral("/a"))));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(client.post(QStringLiteral("/a"), {})));
        // getText does not parse, so the same body that fails above is returned as it is.
        QCOMPARE(wait(client.getText(QStringLiteral("/a"))), QStringLiteral("<html>maintenance</html>"));
        // Reachability is about getting an answer, not about understanding it: the two calls that
        // threw report true just like the one that succeeded.
        QCOMPARE(reach, (std::vector<bool>{true, true, true}));
    }

    void bodyDecodedByCharset()
    {
        StandinServer server;
        // The byte E9 is é in ISO-8859-1, and the charset in the content type is what tells the
        // client to read it that way.
        server.reply("GET", "/latin", Reply::text("caf\xE9", "text/plain; charset=iso-8859-1"));
        server.reply("GET", "/json", Reply::text("{\"name\":\"caf\xC3\xA9\"}", "application/json"));
        // Without a charset the body is read as UTF-8, where é is the two bytes C3 A9. A lone E9
        // opens a three-byte sequence, and the quote that follows cannot continue it, so the text
        // is malformed.
        server.reply("GET", "/broken", Reply::text("{\"name\":\"caf\xE9\"}", "application/json"));
        ApiClient client(server.baseUrl());
        QCOMPARE(wait(client.getText(QStringLiteral("/latin"))), QStringLiteral("café"));
        QCOMPARE(text(wait(client.get(QStringLiteral("/json")))), std::string("{\"name\":\"caf\xC3\xA9\"}"));
        QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(client.get(QStringLiteral("/broken"))));
        // Malformed text is an error for getText too, although no JSON is parsed: the decoding
        // itself fails instead of putting replacement characters in the text.
        QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(client.getText(QStringLiteral("/broken"))));
    }

    void refusalIsApiException()
    {
        StandinServer server;
        server.reply("POST", "/orders",
                     Reply::json(R"({"error":{"fieldErrors":{"qty":["Too many"]}}})", 400));
        ApiClient client(server.baseUrl());
        std::vector<bool> reach;
        client.setOnReachability([&](bool r) { reach.push_back(r); });
        // Caught by hand rather than with the throws macro because the exception's contents are
        // checked as well. The friendly message is put together from the field's name and its
        // text, "qty" and "Too many", while body() keeps the raw answer.
        try {
            wait(client.post(QStringLiteral("/orders"), {}));
            QFAIL("no exception");
        } catch (const ApiException &e) {
            QCOMPARE(e.statusCode(), 400);
            QCOMPARE(e.friendlyMessage(), QStringLiteral("qty: Too many"));
            QCOMPARE(e.body(), QStringLiteral(R"({"error":{"fieldErrors":{"qty":["Too many"]}}})"));
        }
        // A refusal is still an answer, so the server counts as reachable.
        QCOMPARE(reach, std::vector<bool>{true});
    }

    void noAnswerIsOffline_data()
    {
        // The how column picks the failure. "hang" and "drop" are behaviours of the server,
        // "closed" swaps the base address, and "host" swaps the path.
        QTest::addColumn<QString>("how");
        QTest::newRow("never answers, shortened deadline") << "hang";
        QTest::newRow("drops the connection") << "drop";
        QTest::newRow("nothing listens") << "closed";
        QTest::newRow("path that would change the host") << "host";
    }
    void noAnswerIsOffline()
    {
        QFETCH(QString, how);
        StandinServer server;
        server.reply("GET", "/slow", Reply::hang());
        server.reply("GET", "/gone", Reply::drop());
        ApiClient client(how == "closed" ? closedAddress() : server.baseUrl());
        client.setToken(QStringLiteral("secret"));
        // The client's own deadline must pass well before the 10 seconds given to wait below, so
        // that the hanging row ends in an OfflineException from the client.
        client.setTimeout(300ms);
        std::vector<bool> reach;
        client.setOnReachability([&](bool r) { reach.push_back(r); });
        QString path = how == "hang" ? QStringLiteral("/slow") : QStringLiteral("/gone");
        // Glued straight onto the base address, this path would turn the real host and port into
        // user information, and the host would be read from what follows the @. It names this same
        // server, so a request that did go out would show up in the count below.
        if (how == "host")
            path = QStringLiteral("@127.0.0.1:%1/x").arg(server.port());
        try {
            wait(client.get(path), 10s);
            QFAIL("the request was answered");
        } catch (const OfflineException &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("No connection to the server."));
        }
        // One failed request gives exactly one report, also for the row in which nothing is sent.
        QCOMPARE(reach, std::vector<bool>{false});
        if (how == "host")
            QCOMPARE(server.requests().size(), size_t(0));
    }

    // Qt sends a request again when the line drops before any answer; a POST
    // may already have been carried out, so it goes once and fails instead.
    void postIsNeverSentTwiceOnADroppedLine_data()
    {
        // The sent column is the exact number of times the server should see the request. PUT puts
        // the same state in place again when repeated, so a second sending is acceptable there.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("sent");
        QTest::newRow("post goes once") << QByteArray("POST") << 1;
        QTest::newRow("put may be sent again") << QByteArray("PUT") << 2;
    }
    void postIsNeverSentTwiceOnADroppedLine()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, sent);
        StandinServer server;
        server.reply(method.toStdString(), "/gone", Reply::drop());
        ApiClient client(server.baseUrl());
        client.setTimeout(5s);
        const boost::json::object payload{{"n", 1}};
        try {
            if (method == "POST")
                wait(client.post(QStringLiteral("/gone"), payload), 10s);
            else
                wait(client.put(QStringLiteral("/gone"), payload), 10s);
            QFAIL("the request was answered");
        } catch (const OfflineException &) {
        }
        // Counts what reached the server, not what the client reports: both rows end in the same
        // OfflineException. The loop then checks that a repeated request carries its full body
        // again.
        QCOMPARE(int(server.requests().size()), sent);
        for (const auto &r : server.requests())
            QCOMPARE(r.body, std::string(R"({"n":1})"));
    }

    void selfSignedTlsIsNoAnswer()
    {
        TestHome home;
        const QString cert = home.file(QStringLiteral("cert.pem"));
        const QString key = home.file(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out",
                       cert});
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);

        StandinServer server(StandinServer::Options{cert.toStdString(), key.toStdString()});
        server.reply("GET", "/a", Reply::json("{}"));
        // Guards the meaning of the test: over plain HTTP there would be no certificate to refuse.
        QVERIFY(server.baseUrl().startsWith(QStringLiteral("https://")));
        ApiClient client(server.baseUrl());
        client.setToken(QStringLiteral("secret"));
        std::vector<bool> reach;
        client.setOnReachability([&](bool r) { reach.push_back(r); });
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(client.get(QStringLiteral("/a")), 30s));
        QCOMPARE(reach, std::vector<bool>{false});
        // The handshake fails before any HTTP is sent, so the server records no request and the
        // token does not leave the client.
        QCOMPARE(server.countOf("GET", "/a"), 0);
    }

    void unauthorizedSignsOutFirst_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("get") << "get";
        QTest::newRow("getText") << "getText";
        QTest::newRow("post") << "post";
    }
    void unauthorizedSignsOutFirst()
    {
        QFETCH(QString, op);
        StandinServer server;
        server.setFallback([](const RecordedRequest &) { return Reply::empty(401); });
        ApiClient client(server.baseUrl());
        client.setToken(QStringLiteral("t1"));
        bool done = false;
        // Holds the value of done at each call of the handler. The expected {false} therefore says
        // two things: the handler ran once, and it ran before the awaiting side saw the failure.
        std::vector<bool> doneWhenCalled;
        client.setOnUnauthorized([&] { doneWhenCalled.push_back(done); });
        const std::exception_ptr e = failureOf(flagWhenDone(call(client, op, QStringLiteral("/me")), &done));
        QCOMPARE(statusOf(e), 401);
        QCOMPARE(describeException(e), QStringLiteral("Session expired. Please log in again."));
        QCOMPARE(doneWhenCalled, std::vector<bool>{false});
    }

    void unauthorizedOnlyForTheCurrentToken_data()
    {
        // A 401 signs out when the token it was sent with is still the current one, which is true
        // in the first row alone. In the others the answer says nothing about the present session,
        // so it must not end it.
        QTest::addColumn<QString>("tokenSent");
        QTest::addColumn<QString>("tokenAtAnswer");
        QTest::addColumn<int>("signOuts");
        QTest::newRow("current token") << "t1"
                                       << "t1" << 1;
        QTest::newRow("sent without a token") << QString() << "t2" << 0;
        QTest::newRow("token replaced meanwhile") << "t1"
                                                  << "t2" << 0;
        QTest::newRow("signed out meanwhile") << "t1" << QString() << 0;
    }
    void unauthorizedOnlyForTheCurrentToken()
    {
        QFETCH(QString, tokenSent);
        QFETCH(QString, tokenAtAnswer);
        QFETCH(int, signOuts);
        StandinServer server;
        // The delay keeps the answer back until the token has been swapped below.
        server.setFallback([](const RecordedRequest &) { return Reply::empty(401).delayed(150); });
        ApiClient client(server.baseUrl());
        // A null QString in a row stands for "no token", as a column cannot hold an optional here.
        auto asToken = [](const QString &t) { return t.isNull() ? std::nullopt : std::optional<QString>(t); };
        client.setToken(asToken(tokenSent));
        int calls = 0;
        client.setOnUnauthorized([&] { ++calls; });
        // A QCoro task starts running when it is called, not when it is awaited, so the request
        // leaves with the first token before the next line replaces it. The caller gets its 401 in
        // each row; only the handler's calls differ.
        QCoro::Task<std::optional<boost::json::value>> pending = client.get(QStringLiteral("/me"));
        client.setToken(asToken(tokenAtAnswer)); // while the request is under way
        QCOMPARE(statusOf(failureOf(std::move(pending))), 401);
        QCOMPARE(calls, signOuts);
    }

    void readsAreSavedBelowTwoMebibytes()
    {
        StandinServer server;
        // The limit is exclusive: a body of exactly this many bytes is not saved, one byte less
        // is.
        const int limit = int(ApiClient::maxCachedBodyBytes);
        // A JSON text of `size` bytes ("text" + std::string makes g++ 12 warn at -O3).
        auto bodyOf = [](int size) {
            // Builds a JSON string whose quotes count towards the size: size 5 gives "aaa" with
            // its two quotes. The text is plain ASCII, so its length in characters, checked below,
            // equals its length in bytes.
            std::string body(size_t(size), 'a');
            body.front() = body.back() = '"';
            return body;
        };
        server.reply("GET", "/big", Reply::json(bodyOf(limit)));
        server.reply("GET", "/almost", Reply::json(bodyOf(limit - 1)));
        CachedClient c(server.baseUrl());
        // A body too large to save still reaches the caller whole.
        QVERIFY(wait(c.client.get(QStringLiteral("/big"))).has_value());
        QVERIFY(wait(c.client.get(QStringLiteral("/almost"))).has_value());
        // Saves run in order: once the second is there, the first would be too.
        const auto saved = savedEntry(c.cache, QStringLiteral("/almost"));
        QVERIFY(saved);
        QCOMPARE(saved->body.size(), qsizetype(limit - 1));
        QVERIFY(!wait(c.cache.read(QStringLiteral("/big"))));
    }

    void offlineReadIsServedFromTheCache()
    {
        StandinServer server;
        server.reply("GET", "/sync/pull", Reply::json(R"({"products":[1]})"));
        server.reply("GET", "/empty", Reply::empty(204));
        CachedClient c(server.baseUrl());
        const ApiQuery branch{{"branchId", "b 1"}};
        QCOMPARE(text(wait(c.client.get(QStringLiteral("/sync/pull"), branch))),
                 std::string(R"({"products":[1]})"));
        wait(c.client.get(QStringLiteral("/empty")));
        // Waits for both saves before the server is swapped. The key is the path plus the encoded
        // query, so the space in "b 1" appears as %20.
        QVERIFY(savedEntry(c.cache, QStringLiteral("/sync/pull?branchId=b%201")));
        QVERIFY(savedEntry(c.cache, QStringLiteral("/empty")));
        // Drops the reports of the two successful reads, so the vector compared below holds just
        // what the offline read adds.
        c.reachability.clear();

        // Another server (a shop server that is down) shares the entries.
        c.client.setBaseUrl(closedAddress());
        QCOMPARE(text(wait(c.client.get(QStringLiteral("/sync/pull"), branch))),
                 std::string(R"({"products":[1]})"));
        // The time handed to the callback is when the entry was saved, taken from the hand-set
        // clock. Reachability still reports false, although the caller gets a value.
        QCOMPARE(c.servedAt, std::vector<QDateTime>{QDateTime::fromSecsSinceEpoch(1700000000)});
        QCOMPARE(c.reachability, std::vector<bool>{false});
        // The saved 204 comes back as "no value" instead of an OfflineException, so a saved empty
        // answer differs from having nothing saved.
        QVERIFY(!wait(c.client.get(QStringLiteral("/empty"))));
        // Nothing saved for another branch, and getText never uses the cache.
        QVERIFY_THROWS_EXCEPTION(OfflineException,
                                 wait(c.client.get(QStringLiteral("/sync/pull"), {{"branchId", "b2"}})));
        QVERIFY_THROWS_EXCEPTION(OfflineException,
                                 wait(c.client.getText(QStringLiteral("/sync/pull?branchId=b%201"))));
        // One report each for /sync/pull and /empty. The two reads that failed in between must not
        // add any.
        QCOMPARE(c.servedAt.size(), size_t(2));
    }

    void refusalsAreNeverServedFromTheCache()
    {
        StandinServer server;
        server.reply("GET", "/p", Reply::json(R"({"error":"Not here"})", 404));
        server.reply("GET", "/bad", Reply::json("not json"));
        CachedClient c(server.baseUrl());
        // The entries are put in by hand under the keys these paths have when no user is set, so a
        // wrong fallback to the cache would find something to return.
        wait(c.cache.save(QStringLiteral("/p"), QStringLiteral("[1]")));
        wait(c.cache.save(QStringLiteral("/bad"), QStringLiteral("[1]")));
        // A 404 and an unreadable body are both answers from a server that is up. Old data in
        // their place would hide what the server said, so both errors go to the caller.
        QCOMPARE(statusOf(failureOf(c.client.get(QStringLiteral("/p")))), 404);
        QVERIFY_THROWS_EXCEPTION(json::FormatError, wait(c.client.get(QStringLiteral("/bad"))));
        QVERIFY(c.servedAt.empty());
    }

    void unfinishedCountsRequestsUntilTheirSavesEnd()
    {
        StandinServer server;
        server.reply("GET", "/slow", Reply::json(R"(["saved"])").delayed(200));
        server.reply("POST", "/slow", Reply::json("{}").delayed(200));
        CachedClient c(server.baseUrl());
        // The database is held, so the read's save cannot end before it is let go.
        QSemaphore gate;
        auto held = c.database.withConnection<bool>([&gate](QSqlDatabase &) {
            gate.acquire();
            return true;
        });
        // A failed check returns from the test early. This guard then opens the gate before c is
        // destroyed; otherwise the destructor would wait for a save that cannot end, and stop the
        // whole run.
        auto letGo = qScopeGuard([&gate] { gate.release(); });
        auto read = c.client.get(QStringLiteral("/slow"));
        auto write = c.client.post(QStringLiteral("/slow"), {});
        // Both tasks have started by now, so they count before either is awaited.
        QCOMPARE(c.client.unfinished(), 2);
        wait(std::move(write));
        QVERIFY(wait(std::move(read)).has_value());
        // The post is not saved and ends with its answer. The read has already given its value to
        // the caller but still counts, because its save is waiting for the held database.
        QCOMPARE(c.client.unfinished(), 1);
        // Dismissed first, so that the gate is released once and not again when the guard goes out
        // of scope.
        letGo.dismiss();
        gate.release();
        wait(std::move(held));
        // The save ends some time after the database is let go, so the count is polled while
        // events run instead of being read once.
        QTRY_COMPARE(c.client.unfinished(), 0);
        QVERIFY(wait(c.cache.read(QStringLiteral("/slow"))));

        // Failures end too: a refusal, and no answer at all.
        server.reply("GET", "/slow", Reply::json(R"({"error":"gone"})", 404));
        QCOMPARE(statusOf(failureOf(c.client.getText(QStringLiteral("/slow")))), 404);
        // getText has no save to wait for, so the count is back at zero as soon as the failure
        // arrives.
        QCOMPARE(c.client.unfinished(), 0);
        c.client.setBaseUrl(closedAddress());
        QVERIFY(failureOf(c.client.post(QStringLiteral("/slow"), {})));
        QCOMPARE(c.client.unfinished(), 0);
    }

    void savedAnswersBelongToOneUser()
    {
        StandinServer server;
        server.reply("GET", "/customers", Reply::json(R"(["mine"])"));
        CachedClient c(server.baseUrl());
        // The id contains a slash on purpose. It is escaped to %2F in the key, so the first plain
        // slash marks where the path begins and an id cannot pass for part of a path.
        c.client.setUserId(QStringLiteral("user/a"));
        QCOMPARE(c.client.cacheKey(QStringLiteral("/customers"), {{"q", "x y"}}),
                 "user%2Fa/customers?q=x%20y");
        wait(c.client.get(QStringLiteral("/customers")));
        QVERIFY(savedEntry(c.cache, QStringLiteral("user%2Fa/customers")));

        c.client.setBaseUrl(closedAddress());
        c.client.setUserId(QStringLiteral("user-b"));
        // The entry from the first user is still stored, but the second user's key differs, so the
        // read finds nothing and ends as offline.
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(c.client.get(QStringLiteral("/customers"))));
        c.client.setUserId(std::nullopt);
        // Without a user the key is the bare path, which matches no entry saved for a user.
        QCOMPARE(c.client.cacheKey(QStringLiteral("/customers"), {}), "/customers");
        QVERIFY_THROWS_EXCEPTION(OfflineException, wait(c.client.get(QStringLiteral("/customers"))));
        // Going back to the first user finds the entry again: changing the user hides the others'
        // entries and does not delete them.
        c.client.setUserId(QStringLiteral("user/a"));
        QCOMPARE(text(wait(c.client.get(QStringLiteral("/customers")))), std::string(R"(["mine"])"));
    }
};

// Creates a QCoreApplication, which gives the event loop that networking and timers need without
// requiring a display.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
