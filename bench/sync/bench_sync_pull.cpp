// The pull of reference data: pullDown of a 100,000-product answer (about
// 25 MB) from the stand-in service on loopback into the three cached tables,
// against a bare Boost.JSON parse of the same text plus a bare prepared
// insert of the same rows in one transaction. Prints the ratio last.
#include "bench_ratio.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include "data/local/app_database.h"
#include "data/local/cached_tables.h"
#include "data/local/reference_store.h"
#include "data/local/sql_exec.h"
#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"

#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QCoreApplication>
#include <QSqlQuery>

using namespace tandivo;

namespace {

constexpr int productCount = 100'000;

// 100,000 products of 20 fields each, about 25 MB.
const std::string &pullAnswer()
{
    static const std::string text = [] {
        std::string out = R"({"products":[)";
        char buf[512];
        for (int i = 0; i < productCount; ++i) {
            const int n = std::snprintf(
                buf, sizeof buf,
                R"(%s{"id":"prod-%06d","name":"Product number %d","sku":"SKU-%06d","barcode":"6001%09d",)"
                R"("price":%d.5,"cost":%d.25,"taxRate":15,"trackStock":true,"unit":"piece","categoryId":"cat-%d",)"
                R"("categoryName":"Category %d","active":true,"reorderLevel":5,"stock":%d,"imageUrl":null,)"
                R"("description":"A product for the benchmark, number %d","brand":"Brand %d","weight":0.5,"serialTracked":false})",
                i ? "," : "", i, i, i, i, i % 500, i % 300, i % 40, i % 40, i % 1000, i, i % 25);
            out.append(buf, size_t(n));
        }
        out += R"(],"customers":[],"stockItems":[]})";
        return out;
    }();
    return text;
}

void BM_PullDown(benchmark::State &state)
{
    test::TestHome home;
    test::StandinServer server;
    server.reply("GET", "/sync/pull", test::Reply::json(pullAnswer()));
    db::AppDatabase database(db::openConnection());
    platform::SettingsPreferences preferences(home.preferencesFile());
    ApiClient client(server.baseUrl());
    SyncEngine engine(client, database, preferences);
    test::wait(engine.pullDown(std::nullopt), std::chrono::minutes(5)); // warm-up: first-touch page faults
    for (auto _ : state)
        test::wait(engine.pullDown(std::nullopt), std::chrono::minutes(5));
    if (test::wait(db::ReferenceStore(database).products()).size() != productCount)
        state.SkipWithError("wrong row count");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pullAnswer().size()));
}
BENCHMARK(BM_PullDown)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_BareParseAndInsert(benchmark::State &state)
{
    test::TestHome home;
    const QString name = QStringLiteral("bare");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(home.file(QStringLiteral("bare.sqlite")));
        db.open();
        db::execSql(db, db::CachedProducts::createStatement());
        auto parseAndInsert = [&] {
            const boost::json::value v = boost::json::parse(pullAnswer());
            db.transaction();
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM \"cached_products\";"));
            QSqlQuery insert(db);
            insert.prepare(
                QStringLiteral("INSERT INTO \"cached_products\" (\"id\", \"json\") VALUES (?, ?)"));
            for (const boost::json::value &p : v.at("products").as_array()) {
                const boost::json::string &id = p.at("id").as_string();
                const std::string text = boost::json::serialize(p);
                insert.bindValue(0, QString::fromUtf8(id.data(), qsizetype(id.size())));
                insert.bindValue(1, QString::fromUtf8(text.data(), qsizetype(text.size())));
                insert.exec();
            }
            db.commit();
        };
        parseAndInsert(); // warm-up, as for the subject
        for (auto _ : state)
            parseAndInsert();
    }
    QSqlDatabase::removeDatabase(name);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pullAnswer().size()));
}
BENCHMARK(BM_BareParseAndInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runAndPrintRatio(argc, argv, "BM_PullDown/min_time:3.000/real_time",
                                   "BM_BareParseAndInsert/min_time:3.000/real_time");
}
