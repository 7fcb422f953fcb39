// Ordinary answers are decoded off the interface thread once they are
// large: a slow, large answer leaves the interface its heartbeat, whichever
// call reads it; what the decode finds (an error, a character set, nothing)
// reaches the caller as it does for a small answer; each await gets its own
// answer when a large and a small one cross.
#include "data/remote/api_client.h"

#include "core/json_writer.h"
#include "standin_server.h"
#include "task_wait.h"

#include <QTest>

#include <algorithm>
#include <limits>
#include <optional>

#include <time.h>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// About 9 MB of purchase documents: what the purchasing screen read whole.
std::string largeAnswer(int n = 30000)
{
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out += ',';
        const std::string id = std::to_string(i);
        out.append(R"({"id":"po-)")
            .append(id)
            .append(R"(","supplierId":"s-)")
            .append(std::to_string(i % 5000));
        out.append(R"(","status":"RECEIVED","total":1234.5,"lines":[)");
        for (int l = 0; l < 3; ++l)
            out.append(l ? "," : "")
                .append(R"({"productId":"p)")
                .append(std::to_string(l))
                .append(R"(","qty":2,"unitCost":12.25,"description":"Bag of rice 25 kg"})");
        out.append("]}");
    }
    out += "]";
    return out;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

QCoro::Task<std::optional<boost::json::value>> call(ApiClient &client, QString op)
{
    if (op == QLatin1String("get"))
        co_return co_await client.get(QStringLiteral("/purchases"));
    if (op == QLatin1String("put"))
        co_return co_await client.put(QStringLiteral("/purchases"), {});
    co_return co_await client.post(QStringLiteral("/purchases"), {});
}

} // namespace

class TestApiOffThreadParse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aLargeAnswerLeavesTheHeartbeat_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("get") << "get";
        QTest::newRow("post") << "post";
        QTest::newRow("put") << "put";
    }
    void aLargeAnswerLeavesTheHeartbeat()
    {
        QFETCH(QString, op);
        static const std::string answer = largeAnswer();
        StandinServer server;
        const Reply slow = Reply::slowly(answer, 256 * 1024, 2);
        server.setFallback([slow](const RecordedRequest &) { return slow; });
        ApiClient client(server.baseUrl());
        client.setTimeout(60s);

        // What the same parse costs the thread that runs it (its own time,
        // as the stall leaves out the waits for a core).
        const double parseStart = threadCpuMs();
        QVERIFY(json::parse(answer).is_array());
        const qint64 parseMs = qint64(threadCpuMs() - parseStart);

        // The interface thread's own time over the call, not the wall clock's:
        // on a busy machine the thread also waits for a core, parse or not.
        // A parse made here costs every try; a busy machine's noise does not,
        // so the best of three tries is what is judged.
        const qint64 bound = std::max<qint64>(50, parseMs / 2);
        qint64 hereMs = std::numeric_limits<qint64>::max();
        for (int attempt = 0; attempt < 3 && hereMs >= bound; ++attempt) {
            std::optional<boost::json::value> value;
            const double hereStart = threadCpuMs();
            value = wait(call(client, op), 60s);
            hereMs = std::min(hereMs, qint64(threadCpuMs() - hereStart));
            QVERIFY(value && value->is_array());
            QCOMPARE(value->as_array().size(), size_t(30000));
            QCOMPARE(value->as_array().back().at("id"), boost::json::value("po-29999"));
        }
        QVERIFY2(hereMs < bound, qPrintable(QStringLiteral("here %1 ms, parse %2 ms").arg(hereMs).arg(parseMs)));
    }

    // Whatever the size, the decode's outcome reaches the caller unchanged.
    void decodedOffThreadAsHere_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("expected"); // "FormatError", or the value written back
        QTest::newRow("not JSON") << QByteArray("<html>maintenance</html>") << QByteArray("application/json")
                                  << "FormatError";
        QTest::newRow("malformed UTF-8")
            << QByteArray("{\"name\":\"caf\xE9\"}") << QByteArray("application/json") << "FormatError";
        QTest::newRow("Latin-1") << QByteArray("{\"name\":\"caf\xE9\"}")
                                 << QByteArray("application/json; charset=iso-8859-1")
                                 << QString::fromUtf8("{\"name\":\"café\"}");
        QTest::newRow("a byte-order mark")
            << QByteArray("\xEF\xBB\xBF[1]") << QByteArray("application/json") << "[1]";
        QTest::newRow("empty") << QByteArray() << QByteArray("application/json") << "none";
    }
    void decodedOffThreadAsHere()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, expected);
        StandinServer server;
        Reply r = Reply::text(body.toStdString(), contentType.toStdString());
        server.setFallback([r](const RecordedRequest &) { return r; });
        for (qsizetype offThreadBytes : {qsizetype(0), ApiClient::defaultOffThreadParseBytes}) {
            ApiClient client(server.baseUrl());
            client.setOffThreadParseBytes(offThreadBytes);
            for (const QString &op : {QStringLiteral("get"), QStringLiteral("post")}) {
                QString got;
                try {
                    const std::optional<boost::json::value> v = wait(call(client, op));
                    got = v ? QString::fromStdString(json::writeJson(*v)) : QStringLiteral("none");
                } catch (const json::FormatError &) {
                    got = QStringLiteral("FormatError");
                }
                QCOMPARE(got, expected);
            }
        }
    }

    // A large answer asked first and a small one asked after: each await
    // gets its own, though the small one is decoded first.
    void crossingAnswersReachTheirOwnAwait()
    {
        StandinServer server;
        static const std::string large = largeAnswer(5000);
        server.reply("GET", "/large", Reply::json(large));
        server.reply("GET", "/small", Reply::json(R"({"small":true})").delayed(20));
        ApiClient client(server.baseUrl());
        client.setOffThreadParseBytes(1024);
        auto first = client.get(QStringLiteral("/large"));
        auto second = client.get(QStringLiteral("/small"));
        const std::optional<boost::json::value> small = wait(std::move(second));
        const std::optional<boost::json::value> big = wait(std::move(first));
        QCOMPARE(json::writeJson(*small), std::string(R"({"small":true})"));
        QCOMPARE(big->as_array().size(), size_t(5000));
    }
};

QTEST_GUILESS_MAIN(TestApiOffThreadParse)
#include "tst_api_off_thread_parse.moc"
