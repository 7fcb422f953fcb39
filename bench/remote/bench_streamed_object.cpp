// Reading a ledger of 100,000 lines (about 27 MB, an object holding one long
// array between its other members) as the screens read long object answers:
// streamed from a server in a child process on loopback, parsed on a thread
// of its own, each line made into a record there and the other members into
// a header. Against the bare work on one thread: the same bytes received
// whole, parsed by Boost.JSON and made into the same records. Also prints, as
// "check" lines for scripts/bench, the longest stall of the interface thread
// over every round (the worst, not the median: a user meets every read), the
// peak memory a read added and how much of it went beyond the records it
// returns (the parse holds one line and one chunk at a time, whatever the
// answer's size; what is left is the list of records growing, about 32 MB on
// the first read).

#include "bench_ratio.h"
#include "child_service.h"
#include "loop_watch.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "task_wait.h"

#include "core/heap_reuse.h"
#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "data/remote/api_client.h"
#include "data/remote/streamed_object.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <malloc.h>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace tandivo;

constexpr int kLines = 100000;
constexpr size_t kChunkBytes = 1024 * 1024;

struct LedgerLine
{
    QString id;
    QString date;
    QString account;
    QString memo;
    QString reference;
    double debit = 0;
    double credit = 0;
    double balance = 0;
    QString userName;

    static LedgerLine fromJson(const boost::json::object &o)
    {
        const json::Members m(o);
        LedgerLine l;
        l.id = json::text(m, "id");
        l.date = json::text(m, "date");
        l.account = json::text(m, "account");
        l.memo = json::textOr(m, "memo", QString());
        l.reference = json::textOr(m, "reference", QString());
        l.debit = json::numberOr(m, "debit", 0);
        l.credit = json::numberOr(m, "credit", 0);
        l.balance = json::numberOr(m, "balance", 0);
        if (const boost::json::object *user = json::objectOrNull(m, "user"))
            l.userName = json::textOr(*user, "name", QString());
        return l;
    }
};

struct LedgerHeader
{
    QString account;
    double opening = 0;
    double closing = 0;
    int count = 0;

    static LedgerHeader fromJson(const boost::json::object &o)
    {
        return {json::text(o, "account"), json::numberOr(o, "openingBalance", 0),
                json::numberOr(o, "closingBalance", 0), int(json::numberOr(o, "count", 0))};
    }
};

using Ledger = StreamedObject<LedgerLine, LedgerHeader>;

// Appended, not "..." + std::string: g++ 12 warns of an overlapping copy in release.
std::string text(std::string_view head, int n, std::string_view tail = {})
{
    std::string out(head);
    out.append(std::to_string(n)).append(tail);
    return out;
}

const std::string &answer()
{
    static const std::string out = [] {
        namespace bj = boost::json;
        std::string s = R"({"account":"Cash at hand","from":"2026-01-01","to":"2026-12-31",)"
                        R"("openingBalance":1250.5,"lines":[)";
        double balance = 1250.5;
        for (int i = 0; i < kLines; ++i) {
            const bool in = i % 3 != 0;
            const double amount = 10 + (i % 97) * 1.25;
            balance += in ? amount : -amount;
            bj::object line{{"id", text("jl-", i)},
                            {"date", text("2026-03-", 1 + i % 28, "T10:15:00")},
                            {"account", in ? "Sales" : "Purchases"},
                            {"memo", text("Till sale of the day, receipt ", i)},
                            {"reference", text("INV-", i)},
                            {"debit", in ? amount : 0.0},
                            {"credit", in ? 0.0 : amount},
                            {"balance", balance},
                            {"user", bj::object{{"id", "u1"}, {"name", "Akosua Mensah"}}}};
            if (i > 0)
                s += ',';
            json::writeJson(s, bj::value(std::move(line)));
        }
        s += R"(],"closingBalance":)";
        s += std::to_string(balance);
        s += R"(,"count":)" + std::to_string(kLines) + "}";
        return s;
    }();
    return out;
}

// Serves the answer from a child process, so that neither its copy nor the
// server's work counts in this process; returns the port.
int startServer(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        const std::string &body = answer();
        httplib::Server server;
        server.Get("/cash/ledger", [&body](const httplib::Request &, httplib::Response &res) {
            // Not a type the server compresses: compression would time the server.
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [&body](size_t offset, size_t length, httplib::DataSink &sink) {
                                         return sink.write(body.data() + offset,
                                                           std::min(length, kChunkBytes));
                                     });
        });
        server.Get("/ping", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("{}", "application/json; charset=utf-8");
        });
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

std::unique_ptr<ApiClient> g_client;
std::vector<qint64> g_stallsMs;
double g_peakAddedMb = 0;
double g_bareAddedMb = 0;
// The peak beyond what the returned records hold: what reading them cost.
double g_transientMb = 0;

double heapInUseMb()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// The last round's records freed and handed back before the next round
// reads where it starts: handed back during a read, they made what the read
// kept look smaller than it was, and its cost beyond it larger.
void letGo(Ledger ledger)
{
    releaseOffThread(std::move(ledger));
    while (releasesRunning() > 0 || returningFreedHeap()) {
        // Between rounds nobody waits for the interface to be quiet.
        hurryFreedHeapReturn();
        QThread::msleep(1);
    }
}

QCoro::Task<QByteArray> receiveWhole(ApiClient &client)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(QStringLiteral("/cash/ledger"), {}, std::move(keep));
    co_return std::move(*body);
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    for (auto _ : state) {
        const bench::PeakWatch peak;
        Ledger ledger;
        {
            const QByteArray body = test::wait(receiveWhole(*g_client), std::chrono::minutes(2));
            const boost::json::value v = json::parse(body);
            const boost::json::object &o = v.as_object();
            ledger.header = LedgerHeader::fromJson(o);
            const boost::json::array &lines = o.at("lines").as_array();
            ledger.records.reserve(qsizetype(lines.size()));
            for (const boost::json::value &l : lines)
                ledger.records.push_back(LedgerLine::fromJson(l.as_object()));
            benchmark::DoNotOptimize(ledger);
        }
        g_bareAddedMb = std::max(g_bareAddedMb, peak.peakAddedMb());
        state.PauseTiming();
        letGo(std::move(ledger));
        state.ResumeTiming();
    }
}

void BM_ReadStreamedObject(benchmark::State &state)
{
    for (auto _ : state) {
        const bench::PeakWatch peak;
        const double startInUseMb = heapInUseMb();
        // Its stall leaves out the time the thread stood ready without a core:
        // the child server and three threads of this process share two cores.
        const test::LoopWatch stall;
        Ledger ledger = test::wait(readStreamedObject<LedgerLine, LedgerHeader>(
                                       *g_client, QStringLiteral("/cash/ledger"), {}, "lines", "ledger line"),
                                   std::chrono::minutes(2));
        if (ledger.records.size() != kLines || ledger.header.count != kLines)
            std::abort();
        benchmark::DoNotOptimize(ledger);
        g_stallsMs.push_back(stall.longestStallMs());
        g_peakAddedMb = std::max(g_peakAddedMb, peak.peakAddedMb());
        // What the read keeps, by the heap in use: resident size also counts
        // what the heap kept of the read's own work for later.
        const double heldMb = heapInUseMb() - startInUseMb;
        g_transientMb = std::max(g_transientMb, peak.peakAddedMb() - heldMb);
        state.PauseTiming();
        letGo(std::move(ledger));
        state.ResumeTiming();
    }
}

constexpr int kRounds = 5;
const tandivo::bench::Pair kPair{"BM_ReadStreamedObject", BM_ReadStreamedObject, "BM_BareReceiveAndParse",
                                 BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    answer(); // made once, before the child takes a copy
    pid_t child = 0;
    const int port = startServer(&child);
    QCoreApplication app(argc, argv);
    std::printf("answer: %d lines, %.1f MB\n", kLines, double(answer().size()) / 1e6);
    g_client = std::make_unique<ApiClient>(QStringLiteral("http://127.0.0.1:%1").arg(port));
    g_client->setTimeout(std::chrono::minutes(2));
    // The network stack's first request sets up its threads and connection: not the reader's time.
    test::wait(g_client->get(QStringLiteral("/ping")));
    tandivo::bench::registerPairedRounds(kPair, kRounds, 1);
    const int rc = tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        const double ratio = tandivo::bench::medianRatio(t, kPair, kRounds);
        std::printf("peak added: streamed %.1f MB, bare %.1f MB (the records themselves included)\n",
                    g_peakAddedMb, g_bareAddedMb);
        std::printf("check object-reader-peak-added-mb %.1f 150\n", g_peakAddedMb);
        std::printf("check object-reader-peak-beyond-records-mb %.1f 48\n", g_transientMb);
        std::printf("longest stalls (ms):");
        for (qint64 s : g_stallsMs)
            std::printf(" %lld", static_cast<long long>(s));
        std::printf("\ncheck object-reader-longest-stall-ms %lld 50\n",
                    static_cast<long long>(*std::max_element(g_stallsMs.begin(), g_stallsMs.end())));
        return ratio;
    });
    g_client.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}
