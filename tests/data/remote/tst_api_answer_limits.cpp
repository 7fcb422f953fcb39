// What the REST client takes from an answer: at most its size cap, checked as
// the answer arrives, and nothing after its deadline, which never passes
// early. Deeply nested answers that are valid JSON are read.
#include "data/remote/api_client.h"

#include "core/async.h"
#include "core/json_writer.h"
#include "standin_server.h"
#include "task_wait.h"

#include <QElapsedTimer>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

enum class Outcome { Value, TooLarge, Offline, Refused };
enum class Call { Get, BulkGet, Post, Streamed };

Outcome outcomeOf(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
        return Outcome::Value;
    } catch (const AnswerTooLargeException &) {
        return Outcome::TooLarge;
    } catch (const OfflineException &) {
        return Outcome::Offline;
    } catch (const ApiException &) {
        return Outcome::Refused;
    }
}

// A refusal whose body never ends: its message first, then padding without end.
Reply endlessRefusal(std::optional<size_t> declaredLength = {})
{
    std::string chunk = "{\"error\":\"The catalogue is being rebuilt.\",\"detail\":\"";
    chunk.resize(64 * 1024, 'x');
    Reply r = Reply::endless(std::move(chunk), 0, declaredLength);
    r.status = 503;
    r.contentType = "application/json";
    return r;
}

std::exception_ptr failureOfCall(ApiClient &client, Call call, const QString &path)
{
    using namespace std::chrono_literals;
    switch (call) {
    case Call::Post:
        return failureOf(client.post(path, {{"n", 1}}), 180s);
    case Call::Streamed:
        return failureOf(client.getStreamed(path, {}, [](QByteArray) -> QCoro::Task<> { co_return; }), 180s);
    case Call::BulkGet:
        return failureOf(client.get(path, {}, ApiClient::AnswerSize::Bulk), 180s);
    case Call::Get:
        break;
    }
    return failureOf(client.get(path), 180s);
}

// A JSON text answer of exactly `size` bytes.
std::string jsonTextOf(qint64 size)
{
    // Not "\"" + std::string: g++ 12 warns of an overlapping copy at -O3.
    std::string text(size_t(size), 'a');
    text.front() = text.back() = '"';
    return text;
}

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(tandivo::test::Reply)
Q_DECLARE_METATYPE(Call)

class TestApiAnswerLimits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sizeCap_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<qint64>("cap"); // 0: the client's own
        QTest::addColumn<Call>("call");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message"); // of a refusal as too large
        const Call ordinary = Call::Get;
        const qint64 small = qint64(64) * 1024;
        const qint64 medium = qint64(8) * 1024 * 1024;
        const QString over64k = QStringLiteral("The server's answer is larger than 64 KB.");
        // A captive portal streaming a page without end, also to a post, and
        // a declared body of 500 MB sent slowly: all end long before the
        // deadline, and little more than the cap ever leaves the server.
        const Reply endless = Reply::endless(std::string(64 * 1024, 'x'));
        const QString over8m = QStringLiteral("The server's answer is larger than 8 MB.");
        QTest::newRow("endless 200 stream") << endless << medium << ordinary << Outcome::TooLarge << over8m;
        QTest::newRow("endless answer to a post")
            << endless << medium << Call::Post << Outcome::TooLarge << over8m;
        QTest::newRow("declared 500 MB")
            << Reply::endless(std::string(1024, 'x'), 50, size_t(500) * 1000 * 1000) << qint64(0) << ordinary
            << Outcome::TooLarge << QStringLiteral("The server's answer is larger than 32 MB.");
        QTest::newRow("exactly the cap")
            << Reply::json(jsonTextOf(small)) << small << ordinary << Outcome::Value << QString();
        QTest::newRow("one byte over the cap")
            << Reply::json(jsonTextOf(small + 1)) << small << ordinary << Outcome::TooLarge << over64k;
        QTest::newRow("refusal over the cap")
            << Reply::json(jsonTextOf(small + 1), 500) << small << ordinary << Outcome::Refused << QString();
        QTest::newRow("bulk read beyond the ordinary cap")
            << Reply::json(jsonTextOf(4 * small)) << small << Call::BulkGet << Outcome::Value << QString();
    }
    void sizeCap()
    {
        QFETCH(Reply, reply);
        QFETCH(qint64, cap);
        QFETCH(Call, call);
        QFETCH(Outcome, outcome);
        QFETCH(QString, message);
        StandinServer server;
        server.reply("GET", "/big", reply);
        server.reply("POST", "/big", reply);
        ApiClient client(server.baseUrl());
        // Far beyond what the answers take even on a loaded machine: the cap,
        // not the deadline, must end them.
        client.setTimeout(120s);
        if (cap > 0)
            client.setMaxAnswerBytes(cap);
        std::vector<bool> reach;
        client.setOnReachability([&](bool r) { reach.push_back(r); });
        const std::exception_ptr e = failureOfCall(client, call, QStringLiteral("/big"));
        QCOMPARE(outcomeOf(e), outcome);
        QCOMPARE(reach, std::vector<bool>{true}); // the service answered
        if (outcome == Outcome::TooLarge) {
            QCOMPARE(describeException(e), message);
            // Beyond the cap only what the sockets' buffers hold was sent:
            // the client read no faster than it took the answer in.
            const qint64 expectedCap = cap > 0 ? cap : ApiClient::defaultMaxAnswerBytes;
            QVERIFY2(server.streamedBytes() < size_t(expectedCap + 24 * 1024 * 1024),
                     qPrintable(QString::number(server.streamedBytes())));
        }
    }

    // A refusal is read only as far as its first 64 KiB, whatever follows
    // (a refused pull came with 500 MB), and its message still comes from them.
    void refusalKeepsOnlyItsStart_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<Call>("call");
        QTest::newRow("endless, to a get") << endlessRefusal() << Call::Get;
        QTest::newRow("endless, to a post") << endlessRefusal() << Call::Post;
        QTest::newRow("endless, to a bulk get") << endlessRefusal() << Call::BulkGet;
        QTest::newRow("endless, to a streamed get") << endlessRefusal() << Call::Streamed;
        QTest::newRow("declared 500 MB, to a streamed get")
            << endlessRefusal(size_t(500) * 1000 * 1000) << Call::Streamed;
        QTest::newRow("declared 500 MB, to a get") << endlessRefusal(size_t(500) * 1000 * 1000) << Call::Get;
    }
    void refusalKeepsOnlyItsStart()
    {
        QFETCH(Reply, reply);
        QFETCH(Call, call);
        StandinServer server;
        server.reply("GET", "/refused", reply);
        server.reply("POST", "/refused", reply);
        ApiClient client(server.baseUrl());
        client.setTimeout(120s);
        std::vector<bool> reach;
        client.setOnReachability([&](bool r) { reach.push_back(r); });
        const std::exception_ptr e = failureOfCall(client, call, QStringLiteral("/refused"));
        QCOMPARE(outcomeOf(e), Outcome::Refused);
        QCOMPARE(reach, std::vector<bool>{true});
        try {
            std::rethrow_exception(e);
        } catch (const ApiException &refusal) {
            QCOMPARE(refusal.statusCode(), 503);
            QCOMPARE(refusal.friendlyMessage(), QStringLiteral("The catalogue is being rebuilt."));
            QVERIFY2(refusal.body().size() <= refusalKeepBytes,
                     qPrintable(QString::number(refusal.body().size())));
        }
        // Beyond the kept start only what the sockets' buffers hold was sent.
        QVERIFY2(server.streamedBytes() < size_t(24 * 1024 * 1024),
                 qPrintable(QString::number(server.streamedBytes())));
        QTRY_COMPARE(client.unfinished(), 0);
    }

    // The total deadline ends a request whatever it is doing, and never
    // before it is due (a coarse timer ended them up to 5 % early).
    void deadlineEndsEveryUnfinishedRequest_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("never answers") << Reply::hang();
        QTest::newRow("trickles without end") << Reply::endless("x", 20);
        QTest::newRow("declared body never completed") << Reply::endless("x", 50, 1000);
    }
    void deadlineEndsEveryUnfinishedRequest()
    {
        QFETCH(Reply, reply);
        StandinServer server;
        server.reply("GET", "/slow", reply);
        ApiClient client(server.baseUrl());
        constexpr auto timeout = 300ms;
        client.setTimeout(timeout);
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer clock;
            clock.start();
            QCOMPARE(outcomeOf(failureOf(client.get(QStringLiteral("/slow")), 10s)), Outcome::Offline);
            QVERIFY2(clock.elapsed() >= timeout.count(), qPrintable(QString::number(clock.elapsed())));
        }
        server.releaseHung();
    }

    void deeplyNestedAnswersAreRead()
    {
        StandinServer server;
        const std::string deep = std::string(100, '[') + "1" + std::string(100, ']');
        server.reply("GET", "/deep", Reply::json("{\"a\":" + deep + "}"));
        server.reply("POST", "/deep", Reply::json(R"({"error":"Refused","detail":)" + deep + "}", 409));
        ApiClient client(server.baseUrl());
        const std::optional<boost::json::value> v = wait(client.get(QStringLiteral("/deep")));
        QVERIFY(v);
        QCOMPARE(json::writeJson(v->as_object().at("a")), deep);
        try {
            wait(client.post(QStringLiteral("/deep"), {}));
            QFAIL("no refusal");
        } catch (const ApiException &e) {
            QCOMPARE(e.friendlyMessage(), QStringLiteral("Refused"));
        }
    }
};

QTEST_GUILESS_MAIN(TestApiAnswerLimits)
#include "tst_api_answer_limits.moc"
