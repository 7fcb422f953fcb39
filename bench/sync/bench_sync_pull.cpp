// The pull of reference data: pullDown of an answer of 100,000 realistic
// products (about 130 MB, the service's product shape) from a server in a
// child process on loopback, against a bare incremental parse (Boost.JSON's
// stream_parser over the same 1 MiB chunks) plus a prepared insert of the
// same rows in one transaction, in paired rounds. Also prints the peak memory
// the pull added and the longest stall of the main thread during it, each
// as "check <what> <value> <most>" for scripts/bench. Prints the ratio last.
#include "bench_ratio.h"
#include "child_service.h"
#include "core/heap_reuse.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "product_texts.h"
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

#include <boost/json/serialize.hpp>
#include <boost/json/stream_parser.hpp>

#include <QCoreApplication>
#include <QSqlQuery>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tandivo;

namespace {

constexpr size_t chunkBytes = 1024 * 1024;

const std::string &pullAnswer()
{
    static const std::string text = [] {
        std::string out = R"({"products":[)";
        bool first = true;
        for (const std::string &p : bench::productTexts()) {
            if (!first)
                out += ',';
            first = false;
            out += p;
        }
        out += R"(],"customers":[],"stockItems":[]})";
        return out;
    }();
    return text;
}

// Serves the answer from a child process, so that neither its copy nor the
// server's work counts in this process; returns the port.
int startServer(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        const std::string &answer = pullAnswer();
        httplib::Server server;
        server.Get("/sync/pull", [&answer](const httplib::Request &, httplib::Response &res) {
            // Not a type the server compresses: compression would time the server.
            res.set_content_provider(answer.size(), "application/octet-stream",
                                     [&answer](size_t offset, size_t length, httplib::DataSink &sink) {
                                         return sink.write(answer.data() + offset,
                                                           std::min(length, chunkBytes));
                                     });
        });
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

int serverPort = 0;
double peakAddedMb = 0;
// The longest stall of each timed pull; the worst is checked, unlike the
// times, so that one burst of load on a shared machine does not decide.
std::vector<qint64> stallsMs;

void BM_PullDown(benchmark::State &state)
{
    test::TestHome home;
    db::AppDatabase database(db::openConnection());
    platform::SettingsPreferences preferences(home.preferencesFile());
    ApiClient client(QStringLiteral("http://127.0.0.1:%1").arg(serverPort));
    SyncEngine engine(client, database, preferences);
    test::wait(db::ReferenceStore(database).products()); // the file opened and migrated before timing
    for (auto _ : state) {
        const bench::PeakWatch peak;
        const bench::StallWatch stall;
        test::wait(engine.pullDown(std::nullopt), std::chrono::minutes(5));
        peakAddedMb = std::max(peakAddedMb, peak.peakAddedMb());
        stallsMs.push_back(stall.longestStallMs());
    }
    if (test::wait(db::ReferenceStore(database).products()).size() != bench::productCount)
        state.SkipWithError("wrong row count");
}

void BM_BareStreamParseAndInsert(benchmark::State &state)
{
    test::TestHome home;
    const QString name = QStringLiteral("bare");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(home.file(QStringLiteral("bare.sqlite")));
        db.open();
        db::execSql(db, db::CachedProducts::createStatement());
        const std::string &answer = pullAnswer();
        for (auto _ : state) {
            boost::json::stream_parser parser;
            for (size_t at = 0; at < answer.size(); at += chunkBytes)
                parser.write(answer.data() + at, std::min(chunkBytes, answer.size() - at));
            parser.finish();
            const boost::json::value v = parser.release();
            db.transaction();
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM \"cached_products\";"));
            QSqlQuery insert(db);
            insert.prepare(
                QStringLiteral("INSERT INTO \"cached_products\" (\"id\", \"json\") VALUES (?, ?)"));
            std::string text;
            for (const boost::json::value &p : v.at("products").as_array()) {
                const boost::json::string &id = p.at("id").as_string();
                text = boost::json::serialize(p);
                insert.bindValue(0, QString::fromUtf8(id.data(), qsizetype(id.size())));
                insert.bindValue(1, QString::fromUtf8(text.data(), qsizetype(text.size())));
                insert.exec();
            }
            db.commit();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

constexpr int rounds = 5;
const bench::Pair pull{"BM_PullDown", BM_PullDown, "BM_BareStreamParseAndInsert",
                       BM_BareStreamParseAndInsert};

} // namespace

int main(int argc, char **argv)
{
    // The heap as the application keeps it.
    keepFreedHeapForReuse();
    pid_t child = 0;
    serverPort = startServer(&child);
    QCoreApplication app(argc, argv);
    std::printf("answer: %d products, %.1f MB\n", bench::productCount, double(pullAnswer().size()) / 1e6);
    bench::registerPairedRounds(pull, rounds, 1);
    const int code = bench::runAndPrintRatio(argc, argv, [](const bench::Times &t) {
        const double ratio = bench::medianRatio(t, pull, rounds);
        std::printf("check pull-peak-added-mb %.1f 150\n", peakAddedMb);
        std::sort(stallsMs.begin(), stallsMs.end());
        std::printf("longest stalls (ms):");
        for (qint64 s : stallsMs)
            std::printf(" %lld", static_cast<long long>(s));
        std::printf("\ncheck pull-longest-stall-ms %lld 50\n",
                    static_cast<long long>(stallsMs.back()));
        return ratio;
    });
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return code;
}
