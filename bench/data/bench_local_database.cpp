// The local database's costs: saving and reading response-cache entries, and
// replacing 100,000 cached products in one transaction through AppDatabase
// (worker thread, row builders and checks) against a bare prepared-statement
// insert through the same SQLite driver, in paired rounds by the wall clock
// (the replacement runs on the database's worker thread). Prints the ratio of
// the two last.
#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "task_wait.h"

#include "data/local/app_database.h"
#include "data/local/reference_store.h"
#include "data/local/response_cache.h"
#include "data/local/sql_exec.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tandivo;
using namespace tandivo::db;

namespace {

// Sizes the list from productRows and is what the check in BM_ReplaceProducts compares against, so
// both follow when it changes.
constexpr int productCount = 100'000;

// Made on the first call and shared by every database here; QTemporaryDir deletes the folder when
// the static is destroyed at exit. Each user opens a file name of its own, so no benchmark meets
// another's rows.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Built once and handed out by reference, so both sides of the ratio store the same ids and texts.
QList<std::pair<QString, QString>> &productRows()
{
    static QList<std::pair<QString, QString>> rows = [] {
        QList<std::pair<QString, QString>> out;
        out.reserve(productCount);
        for (int i = 0; i < productCount; ++i) {
            // Row 7 gets the id "prod-000007", the price 7.5 (the ".5" is fixed text after %3) and
            // the barcode "6001000000007"; row 507 has the price 7.5 again.
            const QString id = QStringLiteral("prod-%1").arg(i, 6, 10, QLatin1Char('0'));
            out.append(
                {id, QStringLiteral(
                         "{\"id\":\"%1\",\"name\":\"Product %2\",\"price\":%3.5,\"barcode\":\"6001%4\","
                         "\"trackStock\":true,\"taxRate\":15}")
                         .arg(id)
                         .arg(i)
                         .arg(i % 500)
                         .arg(i, 9, 10, QLatin1Char('0'))});
        }
        return out;
    }();
    return rows;
}

// Each save is waited for before the next starts, so the time is that of one save from call to
// finish. Paths repeat after 1,000 saves, so a longer run saves paths it has saved before.
void BM_CacheSave(benchmark::State &state)
{
    AppDatabase db(openConnectionAt(folder().filePath(QStringLiteral("cache-save.sqlite"))));
    ResponseCache cache(db);
    const QString body = QString(1024, QLatin1Char('x'));
    int i = 0;
    for (auto _ : state)
        test::wait(cache.save(QStringLiteral("/products?page=%1").arg(i++ % 1000), body));
}
// Wall clock, because the calling thread mostly waits while the database's worker does the work.
BENCHMARK(BM_CacheSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The 400 entries are saved before the clock starts, and the reads cycle through the same 400
// paths, so each read asks for a path already saved. The two counts must stay equal.
void BM_CacheRead(benchmark::State &state)
{
    AppDatabase db(openConnectionAt(folder().filePath(QStringLiteral("cache-read.sqlite"))));
    ResponseCache cache(db);
    const QString body = QString(1024, QLatin1Char('x'));
    for (int i = 0; i < 400; ++i)
        test::wait(cache.save(QStringLiteral("/products?page=%1").arg(i), body));
    int i = 0;
    for (auto _ : state) {
        auto entry = test::wait(cache.read(QStringLiteral("/products?page=%1").arg(i++ % 400)));
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_CacheRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The companions are made once, before the loop; each pass hands the same set to replaceAll, so
// the table should hold 100,000 rows after any number of passes.
void BM_ReplaceProducts(benchmark::State &state)
{
    AppDatabase db(openConnectionAt(folder().filePath(QStringLiteral("replace.sqlite"))));
    ReferenceData data;
    data.products.reserve(productCount);
    for (const auto &[id, json] : productRows())
        data.products.append(CachedProductsCompanion::insert(id, json));
    for (auto _ : state)
        test::wait(ReferenceStore(db).replaceAll(data), std::chrono::minutes(5));
    // Counted after the loop, where the clock has stopped; a wrong count turns the result into an
    // error instead of a time.
    if (test::wait(ReferenceStore(db).products()).size() != productCount)
        state.SkipWithError("wrong row count");
}

void BM_BarePreparedInsert(benchmark::State &state)
{
    const QString name = QStringLiteral("bare");
    {
        // This handle and the queries on it live in a block of their own, because Qt wants none
        // left when a connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(folder().filePath(QStringLiteral("bare.sqlite")));
        db.open();
        execSql(db, CachedProducts::createStatement());
        const auto &rows = productRows();
        for (auto _ : state) {
            // One transaction around the delete and all the inserts, as in the replacement
            // measured. Without it SQLite would commit after every row and the baseline would be
            // far slower.
            db.transaction();
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM \"cached_products\";"));
            QSqlQuery insert(db);
            // Prepared once per pass; the row loop then just binds two values and runs the
            // statement.
            insert.prepare(
                QStringLiteral("INSERT INTO \"cached_products\" (\"id\", \"json\") VALUES (?, ?)"));
            for (const auto &[id, json] : rows) {
                insert.bindValue(0, id);
                insert.bindValue(1, json);
                insert.exec();
            }
            db.commit();
        }
    }
    // Frees the name, so that the next round can add a connection under it again.
    QSqlDatabase::removeDatabase(name);
}

constexpr int rounds = 7;
// The measured side comes first and the baseline second; main registers the rounds and takes the
// median ratio from this same pair.
const bench::Pair replace{"BM_ReplaceProducts", BM_ReplaceProducts, "BM_BarePreparedInsert",
                          BM_BarePreparedInsert};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    {
        AppDatabase db(openConnectionAt(folder().filePath(QStringLiteral("watched.sqlite"))));
        ReferenceData data;
        data.products.reserve(productCount);
        for (const auto &[id, json] : productRows())
            data.products.append(CachedProductsCompanion::insert(id, json));
        // The companions are ready before the watch begins, so it covers the replacement alone.
        // The data is used once here and can be moved; the block then closes this database before
        // the rounds.
        bench::printWatched("replacing 100,000 products", [&] {
            test::wait(ReferenceStore(db).replaceAll(std::move(data)), std::chrono::minutes(5));
        });
    }
    bench::registerPairedRounds(replace, rounds, 1);
    return bench::runAndPrintRatio(
        argc, argv, [](const bench::Times &t) { return bench::medianRatio(t, replace, rounds); });
}
