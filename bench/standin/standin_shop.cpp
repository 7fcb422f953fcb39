#include "standin_shop.h"

#include "child_service.h"

#include <httplib.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace tandivo::bench {

namespace {

constexpr int kScale = 100000;
constexpr int kDocuments = 60000;

// The journey's documents: copies of the grown sales documents, put in the
// file while the stand-in is stopped.
void addDocuments(const QString &dataDir, int count)
{
    {
        // The inner braces destroy db and q before removeDatabase runs; Qt warns that the
        // connection is still in use if either outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("standin"));
        db.setDatabaseName(dataDir + QStringLiteral("/standin.sqlite"));
        if (!db.open())
            qFatal("cannot open the stand-in's store");
        QSqlQuery q(db);
        // Source rows are numbered from 0 and i % total cycles through them: with 3 documents, i =
        // 1, 2, 3, 4 copies rows 1, 2, 0, 1. json_set keeps the id inside the JSON equal to the
        // row's own id. With no sales_order rows the join is empty, so nothing is added and the
        // statement still succeeds.
        const bool ok = q.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                           "demo(k, json) AS (SELECT row_number() OVER (ORDER BY id) - 1, json FROM records "
                           "WHERE kind = 'sales_order'), "
                           "c(total) AS (SELECT count(*) FROM demo) "
                           "INSERT INTO records(kind, id, json) SELECT 'sales_order', 'so-bench-' || i, "
                           "json_set(demo.json, '$.id', 'so-bench-' || i, '$.orderNo', 'INV-B' || i) "
                           "FROM n, c, demo WHERE demo.k = n.i % c.total")
                .arg(count));
        if (!ok)
            qFatal("could not add documents: %s", qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("standin"));
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

StandinShop::StandinShop()
{
    if (qEnvironmentVariableIsEmpty("TANDIVO_BUILD_DIR"))
        qputenv("TANDIVO_BUILD_DIR", TANDIVO_BUILD_DIR_PATH);
    const QStringList grow{QStringLiteral("--demo-scale"), QString::number(kScale)};
    const QString kept = qEnvironmentVariable("TANDIVO_STANDIN_STORE");
    const QString keptFile = kept + QStringLiteral("/standin-%1.sqlite").arg(kScale);
    const QString storeFile = m_dir.filePath(QStringLiteral("standin.sqlite"));
    // The copy fails when no kept file exists yet, so the first run with a kept folder grows the
    // store too. The scale in the file name stops a store of another scale being taken.
    if (kept.isEmpty() || !QFile::copy(keptFile, storeFile)) {
        {
            test::StandinProcess growing(m_dir.path(), grow, std::chrono::minutes(30));
            growing.stop();
        }
        addDocuments(m_dir.path(), kDocuments);
        // Copied after the documents are added and before the second process opens the store, so a
        // later run can skip both growing and adding.
        if (!kept.isEmpty() && QDir().mkpath(kept))
            QFile::copy(storeFile, keptFile);
    }
    m_process = std::make_unique<test::StandinProcess>(m_dir.path(), grow, std::chrono::minutes(10));
    m_token = m_process->signIn(test::kDemoAdmin);
    std::printf("stand-in: %d products, %d more sales documents, %.0f MB resident after its start\n", kScale,
                kDocuments, residentMb());
}

StandinShop::~StandinShop()
{
    if (m_process)
        m_process->stop();
}

FetchTimes StandinShop::fetch(const std::string &pathAndQuery) const
{
    httplib::Client client("127.0.0.1", m_process->port());
    client.set_read_timeout(300, 0);
    FetchTimes t;
    const Clock::time_point start = Clock::now();
    bool first = true;
    const httplib::Result r =
        client.Get(pathAndQuery, {{"Authorization", "Bearer " + m_token}}, [&](const char *, size_t length) {
            // Marks the first chunk of the body, not the headers; an empty body leaves firstByteMs
            // at its initial value.
            if (first) {
                t.firstByteMs = msSince(start);
                first = false;
            }
            t.bytes += length;
            return true;
        });
    t.wholeMs = msSince(start);
    // Status 0 means that no HTTP response was obtained.
    t.status = r ? r->status : 0;
    return t;
}

double StandinShop::residentMb() const
{
    std::ifstream status("/proc/" + std::to_string(m_process->processId()) + "/status");
    // The kernel gives VmRSS in kB and stod stops at the unit, so "204800 kB" becomes 200 MB.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

std::string StandinShop::lastDays(int days)
{
    const QDate today = QDate::currentDate();
    // Today counts as one of the days: 30 goes back 29 days, and 1 gives today alone.
    return "from=" + today.addDays(1 - days).toString(Qt::ISODate).toStdString() +
           "T00:00:00.000&to=" + today.toString(Qt::ISODate).toStdString() + "T23:59:59.999";
}

std::string StandinShop::lastDaysPlain(int days)
{
    const QDate today = QDate::currentDate();
    // The analytics benchmark cuts the last 10 characters off this string as today's date, so "to"
    // must stay last and in ISO form.
    return "from=" + today.addDays(1 - days).toString(Qt::ISODate).toStdString() +
           "&to=" + today.toString(Qt::ISODate).toStdString();
}

BareServer::BareServer(size_t bytes)
{
    pid_t child = 0;
    m_port = serveInChild(&child, [bytes](const auto &announce) {
        const std::string body(bytes, 'x');
        httplib::Server server;
        server.Get("/bare", [&body](const httplib::Request &, httplib::Response &res) {
            res.set_chunked_content_provider("application/json",
                                             [&body](size_t offset, httplib::DataSink &sink) {
                                                 if (offset >= body.size()) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 // A body of 150000 bytes goes out as 65536, 65536
                                                 // and 18928; the next call finds the offset at the
                                                 // end and finishes the response.
                                                 const size_t n = std::min<size_t>(64 * 1024, body.size() - offset);
                                                 return sink.write(body.data() + offset, n);
                                             });
        });
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
    m_child = child;
}

// The child serves until it is killed, and waitpid then reaps it so that no zombie remains.
BareServer::~BareServer()
{
    ::kill(m_child, SIGKILL);
    ::waitpid(m_child, nullptr, 0);
}

double BareServer::fetchMs() const
{
    httplib::Client client("127.0.0.1", m_port);
    const Clock::time_point start = Clock::now();
    size_t got = 0;
    client.Get("/bare", [&got](const char *, size_t length) {
        got += length;
        return true;
    });
    return msSince(start);
}

} // namespace tandivo::bench
