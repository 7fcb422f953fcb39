// The accounting screen's General Ledger of 100,000 lines ("All time" on the
// cash account, about 16 MB) as a user opens it: the answer streamed from a
// server in a child process on loopback and parsed on a thread of its own,
// its lines made into table rows off the interface thread, the sheet shown
// with its table and painted. Against the bare work on one thread: the same
// bytes received whole, parsed and made into the same line records. Prints
// as "check" lines the time until the sheet shows, the longest stall of the
// interface thread over every round (the run-queue wait of a shared machine
// left out), and the peak memory a showing added; then a trial balance of 500
// accounts shown and its print page built, each without a stall.

#include "bench_ratio.h"
#include "child_service.h"
#include "loop_watch.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "signed_in_rig.h"
#include "task_wait.h"
#include "touched_canvas.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "features/accounting/accounting_screen.h"
#include "services/accounting/ledger_records.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QThread>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace tandivo;
namespace bj = boost::json;

constexpr int kLines = 100000;
constexpr int kAccounts = 500;
constexpr size_t kChunkBytes = 1024 * 1024;

std::string numbered(std::string_view head, int n, std::string_view tail = {})
{
    std::string out(head);
    out.append(std::to_string(n)).append(tail);
    return out;
}

const std::string &ledgerAnswer()
{
    static const std::string out = [] {
        std::string s = R"({"account":{"code":"1100","name":"Cash on Hand"},"openingBalance":0,"lines":[)";
        double balance = 0;
        for (int i = 0; i < kLines; ++i) {
            const bool in = i % 3 != 0;
            const double amount = 10 + (i % 97) * 1.25;
            balance += in ? amount : -amount;
            bj::object line{
                {"date", numbered("2025-", 1 + i % 12, numbered("-", 10 + i % 18, "T10:15:00.000"))},
                {"memo", numbered("Sale INV-", 100000 + i, " · Ama Owusu")},
                {"reference", numbered("INV-", 100000 + i)},
                {"debit", in ? amount : 0.0},
                {"credit", in ? 0.0 : amount},
                {"balance", balance}};
            if (i > 0)
                s += ',';
            json::writeJson(s, bj::value(std::move(line)));
        }
        s += R"(],"balance":)" + std::to_string(balance) + "}";
        return s;
    }();
    return out;
}

const std::string &trialAnswer()
{
    static const std::string out = [] {
        bj::array rows;
        double debit = 0;
        for (int i = 0; i < kAccounts; ++i) {
            const double amount = 100 + i * 3.5;
            rows.push_back(bj::object{{"code", numbered("", 1000 + i)},
                                      {"name", numbered("Account number ", i)},
                                      {"debit", i % 2 ? amount : 0.0},
                                      {"credit", i % 2 ? 0.0 : amount}});
            debit += i % 2 ? amount : 0.0;
        }
        return json::writeJson(bj::value(
            bj::object{{"accounts", std::move(rows)}, {"totalDebit", debit}, {"totalCredit", debit}}));
    }();
    return out;
}

void serveText(httplib::Server &server, const std::string &path, const std::string &body)
{
    server.Get(path, [&body](const httplib::Request &, httplib::Response &res) {
        // Not a type the server compresses: compression would time the server.
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [&body](size_t offset, size_t length, httplib::DataSink &sink) {
                                     return sink.write(body.data() + offset, std::min(length, kChunkBytes));
                                 });
    });
}

int startServer(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        static const std::string accounts =
            R"([{"id":"a1","code":"1100","name":"Cash on Hand","group":"ASSET"}])";
        static const std::string small = R"({"income":[],"incomeTotal":0,"expense":[],"expenseTotal":0})";
        httplib::Server server;
        serveText(server, "/accounting/reports/general-ledger", ledgerAnswer());
        serveText(server, "/accounting/reports/trial-balance", trialAnswer());
        serveText(server, "/accounting/accounts", accounts);
        serveText(server, "/accounting/reports/profit-loss", small);
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

struct Shop : test::SignedInRig
{
    explicit Shop(int port) : test::SignedInRig(QStringLiteral("ADMIN"))
    {
        client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        client.setTimeout(std::chrono::minutes(2));
        navigator.resize(1366, 768);
    }
};

std::unique_ptr<Shop> g_shop;
accounting::AccountingScreen *g_screen = nullptr;
QPixmap *g_canvas = nullptr;
std::vector<qint64> g_stallsMs;
std::vector<qint64> g_shownMs;
double g_peakAddedMb = 0;

void waitShown(accounting::View view)
{
    QElapsedTimer waited;
    waited.start();
    while (!(g_screen->shown() && g_screen->view() == view)) {
        if (waited.elapsed() > 120000)
            std::abort();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

void choose(const char *segment, accounting::View view)
{
    g_screen->findChild<QPushButton *>(QLatin1String(segment))->click();
    waitShown(view);
}

void settle()
{
    QCoreApplication::processEvents();
    while (releasesRunning() > 0) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

QCoro::Task<QByteArray> receiveWhole(ApiClient &client)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    const ApiQuery query{{QStringLiteral("code"), QStringLiteral("1100")}};
    co_await client.getStreamed(QStringLiteral("/accounting/reports/general-ledger"), query, std::move(keep));
    co_return std::move(*body);
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    for (auto _ : state) {
        QList<accounting::LedgerLine> lines;
        {
            const QByteArray body = test::wait(receiveWhole(g_shop->client), std::chrono::minutes(2));
            const bj::value v = json::parse(body);
            const bj::array &all = v.as_object().at("lines").as_array();
            lines.reserve(qsizetype(all.size()));
            for (const bj::value &l : all)
                lines.push_back(accounting::LedgerLine::fromJson(l.as_object()));
            benchmark::DoNotOptimize(lines);
        }
        state.PauseTiming();
        releaseOffThread(std::move(lines));
        settle();
        state.ResumeTiming();
    }
}

void BM_LedgerShown(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        choose("accountingViews_pl", accounting::View::profitLoss);
        settle();
        state.ResumeTiming();
        const bench::PeakWatch peak;
        const test::LoopWatch stall;
        QElapsedTimer shown;
        shown.start();
        choose("accountingViews_gl", accounting::View::generalLedger);
        g_screen->render(g_canvas);
        g_shownMs.push_back(shown.elapsed());
        g_stallsMs.push_back(stall.longestStallMs());
        g_peakAddedMb = std::max(g_peakAddedMb, peak.peakAddedMb());
    }
}

// A trial balance of 500 accounts shown, then its print page built and handed on.
std::pair<qint64, qint64> trialBalanceStalls()
{
    choose("accountingViews_pl", accounting::View::profitLoss);
    settle();
    qint64 shownStall = 0;
    {
        const test::LoopWatch stall;
        choose("accountingViews_tb", accounting::View::trialBalance);
        g_screen->render(g_canvas);
        shownStall = stall.longestStallMs();
    }
    const test::LoopWatch stall;
    test::wait(g_screen->print());
    if (g_shop->devices.launcher.opened.isEmpty())
        std::abort();
    return {shownStall, stall.longestStallMs()};
}

constexpr int kRounds = 5;
const bench::Pair kPair{"BM_LedgerShown", BM_LedgerShown, "BM_BareReceiveAndParse", BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    ledgerAnswer();
    trialAnswer(); // made once, before the child takes a copy
    pid_t child = 0;
    const int port = startServer(&child);
    QApplication app(argc, argv);
    // Touched before anything is timed, as a window's backing store is.
    QPixmap canvas = bench::touchedCanvas(1366, 768);
    g_canvas = &canvas;
    std::printf("ledger answer: %d lines, %.1f MB\n", kLines, double(ledgerAnswer().size()) / 1e6);
    g_shop = std::make_unique<Shop>(port);
    g_screen = g_shop->open<accounting::AccountingScreen>();
    waitShown(accounting::View::profitLoss);
    g_screen->findChild<QPushButton *>(QStringLiteral("rangeChips_all"))->click();
    waitShown(accounting::View::profitLoss);
    // The first showing makes what every later one reuses (fonts, styles, the network's threads).
    choose("accountingViews_gl", accounting::View::generalLedger);
    // Named copies: clang 14 does not let a lambda capture a structured binding.
    const auto trialStalls = trialBalanceStalls();
    const qint64 trialStall = trialStalls.first;
    const qint64 printStall = trialStalls.second;
    bench::registerPairedRounds(kPair, kRounds, 1);
    const int rc = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        const double ratio = bench::medianRatio(t, kPair, kRounds);
        std::printf("ledger shown in (ms):");
        for (qint64 s : g_shownMs)
            std::printf(" %lld", static_cast<long long>(s));
        std::printf("\nlongest stalls (ms):");
        for (qint64 s : g_stallsMs)
            std::printf(" %lld", static_cast<long long>(s));
        std::printf("\ncheck ledger-100000-shown-ms %lld 1000\n",
                    static_cast<long long>(*std::max_element(g_shownMs.begin(), g_shownMs.end())));
        std::printf("check ledger-100000-longest-stall-ms %lld 50\n",
                    static_cast<long long>(*std::max_element(g_stallsMs.begin(), g_stallsMs.end())));
        std::printf("check ledger-100000-peak-added-mb %.1f 250\n", g_peakAddedMb);
        std::printf("check trial-balance-500-shown-stall-ms %lld 50\n", static_cast<long long>(trialStall));
        std::printf("check trial-balance-500-print-stall-ms %lld 50\n", static_cast<long long>(printStall));
        return ratio;
    });
    g_shop->closeTop();
    settle();
    g_shop.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}
