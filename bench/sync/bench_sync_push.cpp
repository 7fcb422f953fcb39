// The outbox upload of 10,000 pending rows in 100 requests, in paired rounds:
//   pushPending: reads the pending rows, posts each batch's body, reads the
//     reply's verdicts, writes them back in one transaction per batch, prunes;
//   bare client: the same necessary work done the plain way: one select of
//     the pending rows' ids and stored texts, each body joined from those
//     texts, posted by a bare QNetworkAccessManager, the reply parsed for the
//     accepted ids, which are marked sent by one prepared UPDATE in one
//     transaction per batch. Both reach the database through its worker.
// The service runs in a child process and each side is timed by this
// process's CPU time (all its threads), so that the figures are the client's
// own work per document: neither the service's work nor a wait on the line
// counts on either side. Before the rounds, one upload prints the peak
// memory it adds and the longest stall of the main thread's event loop
// meanwhile. Prints the ratio last.
#include "bench_ratio.h"
#include "child_service.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "standin_server.h"
#include "sync_push_store.h"
#include "task_wait.h"
#include "test_home.h"

#include "core/json.h"
#include "data/local/app_database.h"
#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"

#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>

#include <QCoro/QCoroNetworkReply>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tandivo;
namespace bj = boost::json;

namespace {

constexpr int rowCount = 10'000;

QString uuidOf(int i)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
}

QString payloadOf(int i)
{
    return QStringLiteral(R"({"type":"INVOICE","number":%1,"customerId":"cust-%2","lines":[)"
                          R"({"productId":"prod-%3","quantity":2,"unitPrice":12.5,"total":25.0},)"
                          R"({"productId":"prod-%4","quantity":1,"unitPrice":7.25,"total":7.25}],)"
                          R"("total":32.25,"payments":[{"method":"CASH","amount":40.0}],"clientUuid":"%5"})")
        .arg(i)
        .arg(i % 300)
        .arg(i % 1000)
        .arg((i * 7) % 1000)
        .arg(uuidOf(i));
}

// The service keeps every document, so each run sends documents of its own.
int nextFirstDocument = 0;
int takeDocuments()
{
    const int first = nextFirstDocument;
    nextFirstDocument += rowCount;
    return first;
}

// Puts back 10,000 pending rows from `first` on, in one transaction.
void refillOutbox(db::AppDatabase &database, int first)
{
    test::wait(database.withConnection<bool>([first](QSqlDatabase &c) {
        c.transaction();
        QSqlQuery(c).exec(QStringLiteral("DELETE FROM \"outbox_items\""));
        QSqlQuery q(c);
        q.prepare(QStringLiteral(
            "INSERT INTO \"outbox_items\" (\"client_uuid\", \"entity\", \"payload_json\") VALUES (?, ?, ?)"));
        for (int i = first; i < first + rowCount; ++i) {
            q.bindValue(0, uuidOf(i));
            q.bindValue(1, QStringLiteral("sales_order"));
            q.bindValue(2, payloadOf(i));
            q.exec();
        }
        return c.commit();
    }));
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QString serviceUrl;

// The application's upload path against the service, on a database of its own.
struct PushClient
{
    test::TestHome home;
    db::AppDatabase database{db::openConnection()};
    platform::SettingsPreferences preferences{home.preferencesFile()};
    ApiClient client{serviceUrl};
    SyncEngine engine{client, database, preferences};
};

void BM_PushPending(benchmark::State &state)
{
    PushClient push;
    SyncEngine &engine = push.engine;
    for (auto _ : state) {
        refillOutbox(push.database, takeDocuments());
        const double start = processCpuSeconds();
        const int accepted = test::wait(engine.pushPending(), std::chrono::minutes(5));
        state.SetIterationTime(processCpuSeconds() - start);
        if (accepted != rowCount)
            state.SkipWithError("not every row was accepted");
    }
    if (test::wait(engine.pendingCount()) != 0)
        state.SkipWithError("wrong end state");
}

// The stored texts of the pending rows, oldest first.
QCoro::Task<QList<QByteArray>> bareSelect(db::AppDatabase *database)
{
    return database->withConnection<QList<QByteArray>>([](QSqlDatabase &c) {
        QList<QByteArray> payloads;
        QSqlQuery q(c);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT CAST(\"payload_json\" AS BLOB) FROM \"outbox_items\" WHERE "
                              "\"synced\" = 0 AND \"attempts\" < 5 ORDER BY \"created_at\" ASC"));
        while (q.next())
            payloads.push_back(q.value(0).toByteArray());
        return payloads;
    });
}

QCoro::Task<bool> bareMarkSent(db::AppDatabase *database, QList<QString> uuids)
{
    return database->withConnection<bool>([uuids = std::move(uuids)](QSqlDatabase &c) {
        c.transaction();
        QSqlQuery q(c);
        q.prepare(QStringLiteral("UPDATE \"outbox_items\" SET \"synced\" = 1 WHERE \"client_uuid\" = ?"));
        for (const QString &uuid : uuids) {
            q.bindValue(0, uuid);
            q.exec();
        }
        return c.commit();
    });
}

QCoro::Task<int> postAll(QNetworkAccessManager *nam, QUrl url, db::AppDatabase *database)
{
    const QList<QByteArray> rows = co_await bareSelect(database);
    const QByteArray head = R"({"entity":"sales_order","deviceId":"bench-device","payload":)";
    int accepted = 0;
    for (qsizetype from = 0; from < rows.size(); from += 100) {
        QByteArray body = "[";
        for (qsizetype i = from; i < std::min(from + 100, rows.size()); ++i) {
            if (i > from)
                body += ',';
            body += head;
            body += rows[i];
            body += '}';
        }
        body += ']';
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(nam->post(request, body));
        co_await qCoro(reply.get()).waitForFinished(std::chrono::seconds(20));
        const QByteArray answer = reply->readAll();
        const bj::value verdicts = bj::parse(std::string_view(answer.constData(), size_t(answer.size())));
        QList<QString> sent;
        for (const bj::value &r : verdicts.at("results").as_array()) {
            const bj::object &o = r.as_object();
            const bj::string_view status = o.at("status").as_string();
            if (status == "applied" || status == "duplicate-skipped")
                sent.push_back(QString::fromUtf8(o.at("clientUuid").as_string().data(),
                                                 qsizetype(o.at("clientUuid").as_string().size())));
        }
        accepted += int(sent.size());
        co_await bareMarkSent(database, std::move(sent));
    }
    co_return accepted;
}

void BM_BarePosts(benchmark::State &state)
{
    test::TestHome home;
    db::AppDatabase database(db::openConnection());
    QNetworkAccessManager nam;
    const QUrl url(serviceUrl + QStringLiteral("/sync/push"));
    for (auto _ : state) {
        refillOutbox(database, takeDocuments());
        const double start = processCpuSeconds();
        const int accepted = test::wait(postAll(&nam, url, &database), std::chrono::minutes(5));
        state.SetIterationTime(processCpuSeconds() - start);
        if (accepted != rowCount)
            state.SkipWithError("not every row was accepted");
    }
}

// Runs the service in a child process; returns its port.
int startService(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        test::StandinServer server;
        test::PushStore store;
        store.install(server);
        announce(server.port());
        for (;;)
            ::pause();
    });
}

struct PushWatch
{
    double peakAddedMb = 0;
    qint64 longestStallMs = 0;
};

PushWatch watchOnePush()
{
    PushClient push;
    refillOutbox(push.database, takeDocuments());
    PushWatch out;
    const bench::PeakWatch peak;
    const bench::StallWatch stall;
    if (test::wait(push.engine.pushPending(), std::chrono::minutes(5)) != rowCount)
        std::abort();
    out.peakAddedMb = peak.peakAddedMb();
    out.longestStallMs = stall.longestStallMs();
    return out;
}

constexpr int rounds = 7;
const bench::Pair push{"BM_PushPending", BM_PushPending, "BM_BarePosts", BM_BarePosts};

} // namespace

int main(int argc, char **argv)
{
    pid_t child = 0;
    const int port = startService(&child);
    QCoreApplication app(argc, argv);
    serviceUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const PushWatch watched = watchOnePush();
    std::printf("upload of %d documents: %.1f MB peak added\n", rowCount, watched.peakAddedMb);
    bench::registerPairedRounds(push, rounds, 1, true);
    const int code = bench::runAndPrintRatio(argc, argv, [&watched](const bench::Times &t) {
        std::vector<double> subject, baseline;
        for (int r = 0; r < rounds; ++r) {
            subject.push_back(bench::timeOf(t, "BM_PushPending/" + std::to_string(r)));
            baseline.push_back(bench::timeOf(t, "BM_BarePosts/" + std::to_string(r)));
        }
        std::sort(subject.begin(), subject.end());
        std::sort(baseline.begin(), baseline.end());
        std::printf("client CPU per document (median): %.1f us pushPending, %.1f us bare posts\n",
                    subject[rounds / 2] / 1e3 / rowCount, baseline[rounds / 2] / 1e3 / rowCount);
        std::printf("check push-longest-stall-ms %lld 50\n", static_cast<long long>(watched.longestStallMs));
        return bench::medianRatio(t, push, rounds);
    });
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return code;
}
