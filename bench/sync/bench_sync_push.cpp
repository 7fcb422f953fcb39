// The outbox upload: pushPending of 10,000 pending rows to the stand-in
// service on loopback (100 requests, each reply's verdicts written back),
// against a bare client posting the same 100 request bodies one after
// another. Prints the ratio last.
#include "bench_ratio.h"
#include "standin_server.h"
#include "sync_push_store.h"
#include "task_wait.h"
#include "test_home.h"

#include "core/json_writer.h"
#include "data/local/app_database.h"
#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_wire.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroNetworkReply>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>

using namespace tandivo;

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

// Puts back 10,000 pending rows, in one transaction.
void refillOutbox(db::AppDatabase &database)
{
    test::wait(database.withConnection<bool>([](QSqlDatabase &c) {
        c.transaction();
        QSqlQuery(c).exec(QStringLiteral("DELETE FROM \"outbox_items\""));
        QSqlQuery q(c);
        q.prepare(QStringLiteral(
            "INSERT INTO \"outbox_items\" (\"client_uuid\", \"entity\", \"payload_json\") VALUES (?, ?, ?)"));
        for (int i = 0; i < rowCount; ++i) {
            q.bindValue(0, uuidOf(i));
            q.bindValue(1, QStringLiteral("sales_order"));
            q.bindValue(2, payloadOf(i));
            q.exec();
        }
        return c.commit();
    }));
}

void BM_PushPending(benchmark::State &state)
{
    test::TestHome home;
    test::StandinServer server;
    test::PushStore store;
    store.install(server);
    db::AppDatabase database(db::openConnection());
    platform::SettingsPreferences preferences(home.preferencesFile());
    ApiClient client(server.baseUrl());
    SyncEngine engine(client, database, preferences);
    for (auto _ : state) {
        state.PauseTiming();
        store.clear();
        refillOutbox(database);
        state.ResumeTiming();
        if (test::wait(engine.pushPending(), std::chrono::minutes(5)) != rowCount)
            state.SkipWithError("not every row was accepted");
    }
    if (store.size() != size_t(rowCount) || test::wait(engine.pendingCount()) != 0)
        state.SkipWithError("wrong end state");
}
BENCHMARK(BM_PushPending)->Unit(benchmark::kMillisecond)->UseRealTime();

QCoro::Task<> postAll(QNetworkAccessManager *nam, QUrl url, const QList<QByteArray> *bodies)
{
    for (const QByteArray &body : *bodies) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(nam->post(request, body));
        co_await qCoro(reply.get()).waitForFinished(std::chrono::seconds(20));
        benchmark::DoNotOptimize(reply->readAll());
    }
}

void BM_BarePosts(benchmark::State &state)
{
    test::StandinServer server;
    test::PushStore store;
    store.install(server);
    // The same 100 bodies that the upload sends.
    QList<QByteArray> bodies;
    for (int from = 0; from < rowCount; from += 100) {
        QList<db::OutboxItem> rows;
        for (int i = from; i < from + 100; ++i)
            rows.append(db::OutboxItem{uuidOf(i), QStringLiteral("sales_order"), payloadOf(i)});
        bodies.append(json::toJsonBytes(sync::pushBody(rows, uuidOf(999999))));
    }
    QNetworkAccessManager nam;
    const QUrl url(server.baseUrl() + QStringLiteral("/sync/push"));
    for (auto _ : state) {
        state.PauseTiming();
        store.clear();
        state.ResumeTiming();
        test::wait(postAll(&nam, url, &bodies), std::chrono::minutes(5));
    }
    if (store.size() != size_t(rowCount))
        state.SkipWithError("wrong end state");
}
BENCHMARK(BM_BarePosts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runAndPrintRatio(argc, argv, "BM_PushPending/real_time", "BM_BarePosts/real_time");
}
