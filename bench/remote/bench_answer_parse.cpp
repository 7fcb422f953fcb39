// What decoding ordinary answers off the interface thread costs the answers
// that are small: a screen's mix of reads (mostly a few kilobytes, a few
// larger) through the client as it is, where answers from 256 KiB are
// parsed on a thread of their own, against the same reads all parsed on the
// interface thread, as they were. Before the rounds it prints, by answer
// size, the parse alone, the time of one read parsed here and parsed on
// another thread, and the longest stall of the interface thread over the
// reads parsed here: the table the threshold was chosen from.

#include "bench_ratio.h"
#include "child_service.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "task_wait.h"

#include "core/json_writer.h"
#include "data/remote/api_client.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <memory>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace tandivo;

constexpr size_t kSizes[] = {1024,       4 * 1024,   16 * 1024,   64 * 1024,      128 * 1024,
                             256 * 1024, 512 * 1024, 1024 * 1024, 4 * 1024 * 1024};
// A screen's reads: mostly small, one of each larger size now and then.
constexpr size_t kMix[] = {1024, 4 * 1024,  1024,     16 * 1024,  4 * 1024,
                           1024, 64 * 1024, 4 * 1024, 256 * 1024, 1024};

// A list of documents of about `bytes` bytes.
std::string answerOf(size_t bytes)
{
    namespace bj = boost::json;
    std::string out = "[";
    for (int i = 0; out.size() < bytes; ++i) {
        if (i > 0)
            out += ',';
        json::writeJson(out,
                        bj::value(bj::object{{"id", "doc-" + std::to_string(i)},
                                             {"status", "PAID"},
                                             {"total", 43.13 + i},
                                             {"customer", bj::object{{"name", "Ama Owusu"}}},
                                             {"lines", bj::array{bj::object{{"qty", 2}, {"price", 12.5}}}}}));
    }
    out += "]";
    return out;
}

int startServer(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        std::map<size_t, std::string> bodies;
        for (size_t size : kSizes)
            bodies[size] = answerOf(size);
        httplib::Server server;
        // Headers and a small body go as two writes: without this each read
        // waited for the client's delayed acknowledgement (40 ms).
        server.set_tcp_nodelay(true);
        server.Get("/answer", [&bodies](const httplib::Request &req, httplib::Response &res) {
            // With a charset the server does not compress it: compression would time the server.
            res.set_content(bodies.at(std::stoul(req.get_param_value("bytes"))),
                            "application/json; charset=utf-8");
        });
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

std::unique_ptr<ApiClient> g_client;

void read(size_t bytes)
{
    const std::optional<boost::json::value> v =
        test::wait(g_client->get(QStringLiteral("/answer"), {{"bytes", QString::number(bytes)}}));
    if (!v || !v->is_array())
        std::abort();
}

void readMix(qsizetype offThreadBytes)
{
    g_client->setOffThreadParseBytes(offThreadBytes);
    for (size_t bytes : kMix)
        read(bytes);
}

void BM_MixAsTheClientIs(benchmark::State &state)
{
    for (auto _ : state)
        for (int i = 0; i < 20; ++i)
            readMix(ApiClient::defaultOffThreadParseBytes);
}

void BM_MixAllParsedHere(benchmark::State &state)
{
    for (auto _ : state)
        for (int i = 0; i < 20; ++i)
            readMix(std::numeric_limits<qsizetype>::max());
}

// Median time of one read of `bytes`, and the longest stall of this thread over the reads.
std::pair<double, qint64> timeReads(size_t bytes, qsizetype offThreadBytes)
{
    g_client->setOffThreadParseBytes(offThreadBytes);
    const int reads = bytes >= 1024 * 1024 ? 15 : 60;
    std::vector<double> ms;
    const bench::StallWatch stall;
    for (int i = 0; i < reads; ++i) {
        QElapsedTimer t;
        t.start();
        read(bytes);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], stall.longestStallMs()};
}

// Median time of a parse of the answer of `bytes` on this thread.
double timeParse(size_t bytes)
{
    const std::string body = answerOf(bytes);
    std::vector<double> ms;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(json::parse(body));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void printTable()
{
    std::printf("%10s %11s %14s %14s %18s\n", "answer", "parse", "read, parsed", "read, parsed",
                "longest stall,");
    std::printf("%10s %11s %14s %14s %18s\n", "", "alone", "here", "apart", "parsed here");
    for (size_t bytes : kSizes) {
        const double parse = timeParse(bytes);
        const auto [here, stallHere] = timeReads(bytes, std::numeric_limits<qsizetype>::max());
        const auto [apart, stallApart] = timeReads(bytes, 0);
        std::printf("%8zu K %8.3f ms %11.3f ms %11.3f ms %15lld ms\n", bytes / 1024, parse, here, apart,
                    static_cast<long long>(stallHere));
        (void)stallApart;
    }
}

constexpr int kRounds = 7;
const tandivo::bench::Pair kPair{"BM_MixAsTheClientIs", BM_MixAsTheClientIs, "BM_MixAllParsedHere",
                                 BM_MixAllParsedHere};

} // namespace

int main(int argc, char **argv)
{
    pid_t child = 0;
    const int port = startServer(&child);
    QCoreApplication app(argc, argv);
    g_client = std::make_unique<ApiClient>(QStringLiteral("http://127.0.0.1:%1").arg(port));
    readMix(0); // the connection and the first thread made before timing
    printTable();
    tandivo::bench::registerPairedRounds(kPair, kRounds, 1);
    const int rc = tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        return tandivo::bench::medianRatio(t, kPair, kRounds);
    });
    g_client.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}
