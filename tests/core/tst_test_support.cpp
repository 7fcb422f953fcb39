// The test harness itself: the stand-in service and the blocking task wait.
#include "data/remote/reply_deadline.h"
#include "standin_server.h"
#include "task_wait.h"

#include <QCoro/QCoroTimer>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// Sends real HTTP requests to a StandinServer and checks what the client sees and what the server
// recorded. Each test sets up its routes, runs fetch() to its end through wait(), then compares
// the Outcome, which keeps status 0 when no HTTP answer came. The last test turns to wait()
// itself, with tasks that throw or take too long.
struct Outcome
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

QCoro::Task<Outcome> fetch(QNetworkAccessManager *nam, QUrl url, QByteArray body,
                           std::chrono::milliseconds limit)
{
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    req.setRawHeader("Authorization", "Bearer t0k");
    // A null body means GET, any other POST, so {} and "[]" pick the method. The pointer lives in
    // the coroutine's frame and keeps the reply alive across the await below.
    std::unique_ptr<QNetworkReply> reply(body.isNull() ? nam->get(req) : nam->post(req, body));
    tandivo::ReceivedReply received = co_await tandivo::receiveWithin(reply.get(), limit, 1024 * 1024);
    Outcome o;
    // Any end but a finished reply is reported as a timeout, with status and body left at their
    // defaults.
    if (received.end != tandivo::ReplyEnd::Finished) {
        o.error = QNetworkReply::TimeoutError;
        co_return o;
    }
    o.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    o.error = reply->error();
    o.body = std::move(received.body);
    co_return o;
}

QCoro::Task<int> failingTask()
{
    // Suspends first, so the exception is thrown after a resume and not during the first call.
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error("boom");
}

} // namespace

class TestSupport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsRequestsAndAnswers()
    {
        StandinServer server;
        // Routes are given decoded, though the request carries /items/a%20b; rawPath and rawQuery
        // keep the encoded form.
        server.reply("POST", "/items/a b", Reply::json(R"({"ok":true})", 201));
        QNetworkAccessManager nam;
        QUrl url(server.baseUrl() + QStringLiteral("/items/a%20b?x=1%2B2&y=%3A"));
        const Outcome o = wait(fetch(&nam, url, QByteArrayLiteral(R"({"n":1})"), 5s));
        QCOMPARE(o.status, 201);
        QCOMPARE(o.body, QByteArrayLiteral(R"({"ok":true})"));
        const auto reqs = server.requestsTo("POST", "/items/a b");
        QCOMPARE(reqs.size(), size_t(1));
        QCOMPARE(reqs[0].rawPath, std::string("/items/a%20b"));
        QCOMPARE(reqs[0].rawQuery, std::string("x=1%2B2&y=%3A"));
        QCOMPARE(reqs[0].param("x"), std::string("1+2"));
        // Found in lower case, though fetch() sent it as "Authorization".
        QCOMPARE(reqs[0].header("authorization"), std::string("Bearer t0k"));
        QCOMPARE(reqs[0].body, std::string(R"({"n":1})"));
    }

    void unknownRouteIs404()
    {
        StandinServer server;
        QNetworkAccessManager nam;
        const Outcome o = wait(fetch(&nam, QUrl(server.baseUrl() + QStringLiteral("/nope")), {}, 5s));
        QCOMPARE(o.status, 404);
    }

    void dropGivesNoAnswer()
    {
        StandinServer server;
        server.reply("POST", "/push", Reply::drop());
        QNetworkAccessManager nam;
        const Outcome o = wait(fetch(&nam, QUrl(server.baseUrl() + QStringLiteral("/push")), "[]", 5s));
        QCOMPARE(o.status, 0);
        QVERIFY(o.error != QNetworkReply::NoError);
        // At least one, as the test does not hold the client to a single attempt.
        QVERIFY(server.countOf("POST", "/push") >= 1);
    }

    void hangUntilReleased()
    {
        StandinServer server;
        server.reply("GET", "/slow", Reply::hang());
        QNetworkAccessManager nam;
        const Outcome o = wait(fetch(&nam, QUrl(server.baseUrl() + QStringLiteral("/slow")), {}, 200ms));
        QCOMPARE(o.error, QNetworkReply::TimeoutError);
        // Lets the held request go before the server is destroyed at the end of the scope.
        server.releaseHung();
    }

    void delayedAnswer()
    {
        StandinServer server;
        server.reply("GET", "/d", Reply::json("{}").delayed(150));
        QNetworkAccessManager nam;
        QElapsedTimer t;
        t.start();
        const Outcome o = wait(fetch(&nam, QUrl(server.baseUrl() + QStringLiteral("/d")), {}, 5s));
        QCOMPARE(o.status, 200);
        // Ten milliseconds of slack for timers that fire slightly early.
        QVERIFY(t.elapsed() >= 140);
    }

    void waitRethrowsAndTimesOut()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, wait(failingTask()));
        auto slow = []() -> QCoro::Task<int> {
            co_await QCoro::sleepFor(500ms);
            co_return 1;
        };
        // wait() gives up after 50 ms with the task still asleep for about 450 ms more, which the
        // 700 ms below cover.
        QVERIFY_THROWS_EXCEPTION(TaskTimeout, wait(slow(), 50ms));
        // Let the abandoned task end, so that its frames are freed.
        spin(700);
    }
};

QTEST_GUILESS_MAIN(TestSupport)
#include "tst_test_support.moc"
