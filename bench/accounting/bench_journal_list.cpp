// The accounting screen's Journal Entries for "All time" with 100,000
// entries (about 20 MB) as a user opens them: the list streamed from a server
// in a child process on loopback, each entry made into its row's texts on the
// parsing thread, shown as a record model and list view, then scrolled to its
// end and painted there. Against the bare work on one thread: the same bytes
// received whole, parsed and made into the same records. Prints as "check"
// lines the time until the list shows, the longest stall of the interface
// thread over every round (the run-queue wait of a shared machine left out),
// and the peak memory a showing added.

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
#include "services/accounting/journal_records.h"
#include "shared/ui/record_list_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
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

// The row count check in BM_JournalShown compares the shown list with this number, so the served
// answer and the check change together.
constexpr int kEntries = 100000;
// The most bytes handed to the socket in one write; an answer of about 20 MB therefore goes out in
// some twenty pieces, and the client has a stream to parse rather than one block.
constexpr size_t kChunkBytes = 1024 * 1024;

// Joins head, number and tail without padding. Calls nest to place two numbers in one text: the
// inner result becomes the outer tail, so i = 11 gives the date "2025-12-21T10:15:00.000".
std::string numbered(std::string_view head, int n, std::string_view tail = {})
{
    std::string out(head);
    out.append(std::to_string(n)).append(tail);
    return out;
}

// Builds the text on the first call and returns the same string from then on. The server's
// handlers keep a reference to it, so it has to stay a static and must not be changed after
// startServer.
const std::string &journalAnswer()
{
    static const std::string out = [] {
        const char *journals[] = {"Sales", "Purchases", "Cash", "General"};
        const char *sources[] = {"SALE", "GOODS_RECEIPT", "CASH_IN", "MANUAL"};
        std::string s = "[";
        for (int i = 0; i < kEntries; ++i) {
            // The same index picks journal and source type, so the two stay paired. Entry 5 gets
            // "Purchases", "GOODS_RECEIPT" and a total of 10 + 5 * 1.25 = 16.25; totals run from
            // 10 to 130 and repeat every 97 entries.
            bj::object entry{
                {"id", numbered("je-sale:so-", i)},
                {"entryNo", numbered("JE-", 100000 + i)},
                {"reference", numbered("INV-", 100000 + i)},
                {"memo", numbered("Sale INV-", 100000 + i, " · Ama Owusu")},
                {"date", numbered("2025-", 1 + i % 12, numbered("-", 10 + i % 18, "T10:15:00.000"))},
                {"journal", journals[i % 4]},
                {"sourceType", sources[i % 4]},
                {"total", 10 + (i % 97) * 1.25}};
            if (i > 0)
                s += ',';
            // Each entry is written out and dropped at once, so that only the text grows and no
            // tree of 100,000 objects is held.
            json::writeJson(s, bj::value(std::move(entry)));
        }
        s += "]";
        return s;
    }();
    return out;
}

// Both lambdas hold body by reference and run long after this returns: the string passed in must
// outlive the server.
void serveText(httplib::Server &server, const std::string &path, const std::string &body)
{
    server.Get(path, [&body](const httplib::Request &, httplib::Response &res) {
        // Not a type the server compresses: compression would time the server.
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [&body](size_t offset, size_t length, httplib::DataSink &sink) {
                                     // The library calls the provider again with a higher offset
                                     // until the whole size has been sent, so writing less than
                                     // the length asked for is allowed.
                                     return sink.write(body.data() + offset, std::min(length, kChunkBytes));
                                 });
    });
}

// Returns the port the child listens on and stores its process id for main to end it with.
int startServer(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        static const std::string accounts =
            R"([{"id":"a1","code":"1100","name":"Cash on Hand","group":"ASSET"}])";
        static const std::string small = R"({"income":[],"incomeTotal":0,"expense":[],"expenseTotal":0})";
        httplib::Server server;
        serveText(server, "/accounting/journal-entries", journalAnswer());
        serveText(server, "/accounting/accounts", accounts);
        // The screen opens on profit and loss, and every round goes back to it, so this small
        // answer is needed besides the journal.
        serveText(server, "/accounting/reports/profit-loss", small);
        // Announced before the next call, which blocks for as long as the server runs.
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

// Turns the event loop until the screen reports itself shown in the wanted view. After two minutes
// it aborts, so a load that never ends gives no figures at all.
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

// Waits until no off-thread release is running, turning the event loop meanwhile. Without it,
// freeing one round's records would compete with the next round's timed work and blur its memory
// figure.
void settle()
{
    QCoreApplication::processEvents();
    while (releasesRunning() > 0) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
}

// The sink and this coroutine share the buffer; at the end it is moved out, which spares a copy of
// the whole answer.
QCoro::Task<QByteArray> receiveWhole(ApiClient &client)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(QStringLiteral("/accounting/journal-entries"), {}, std::move(keep));
    co_return std::move(*body);
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    for (auto _ : state) {
        // Declared outside the inner block so that the bytes and the parsed tree are freed within
        // the timed part, while the records live on to be released with the clock paused.
        QList<accounting::JournalSummary> entries;
        {
            const QByteArray body = test::wait(receiveWhole(g_shop->client), std::chrono::minutes(2));
            const bj::value v = json::parse(body);
            const bj::array &all = v.as_array();
            entries.reserve(qsizetype(all.size()));
            for (const bj::value &e : all)
                entries.push_back(accounting::JournalSummary::fromJson(e.as_object()));
            benchmark::DoNotOptimize(entries);
        }
        state.PauseTiming();
        releaseOffThread(std::move(entries));
        settle();
        state.ResumeTiming();
    }
}

void BM_JournalShown(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Leaves the journal first, untimed, so that the timed click really has to switch views.
        choose("accountingViews_pl", accounting::View::profitLoss);
        settle();
        state.ResumeTiming();
        const bench::PeakWatch peak;
        const test::LoopWatch stall;
        QElapsedTimer shown;
        shown.start();
        choose("accountingViews_entries", accounting::View::entries);
        g_screen->render(g_canvas);
        // Taken after the first paint but before the scroll: the shown time leaves out the jump to
        // the end, while the stall and peak figures below include it.
        g_shownMs.push_back(shown.elapsed());
        auto *list = g_screen->findChild<ui::RecordListView *>(QStringLiteral("journalList"));
        // A missing or short list would give a flattering time, so it ends the run instead.
        if (!list || list->table()->model()->rowCount() != kEntries)
            std::abort();
        list->table()->scrollToBottom();
        list->table()->viewport()->render(g_canvas);
        g_stallsMs.push_back(stall.longestStallMs());
        g_peakAddedMb = std::max(g_peakAddedMb, peak.peakAddedMb());
    }
}

constexpr int kRounds = 5;
const bench::Pair kPair{"BM_JournalShown", BM_JournalShown, "BM_BareReceiveAndParse", BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    journalAnswer(); // made once, before the child takes a copy
    pid_t child = 0;
    // Started ahead of QApplication, so the child inherits none of the application's state or
    // threads.
    const int port = startServer(&child);
    QApplication app(argc, argv);
    // Touched before anything is timed, as a window's backing store is.
    QPixmap canvas = bench::touchedCanvas(1366, 768);
    g_canvas = &canvas;
    std::printf("journal answer: %d entries, %.1f MB\n", kEntries, double(journalAnswer().size()) / 1e6);
    g_shop = std::make_unique<Shop>(port);
    g_screen = g_shop->open<accounting::AccountingScreen>();
    waitShown(accounting::View::profitLoss);
    // Chosen while profit and loss is up, so that the range is already "All time" when the journal
    // is first opened.
    g_screen->findChild<QPushButton *>(QStringLiteral("rangeChips_all"))->click();
    waitShown(accounting::View::profitLoss);
    // The first showing makes what every later one reuses (fonts, styles, the network's threads).
    choose("accountingViews_entries", accounting::View::entries);
    bench::registerPairedRounds(kPair, kRounds, 1);
    const int rc = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        const double ratio = bench::medianRatio(t, kPair, kRounds);
        std::printf("journal shown in (ms):");
        for (qint64 s : g_shownMs)
            std::printf(" %lld", static_cast<long long>(s));
        std::printf("\nlongest stalls (ms):");
        for (qint64 s : g_stallsMs)
            std::printf(" %lld", static_cast<long long>(s));
        // Each check line gives a name, the worst value over the rounds and its limit. The maximum
        // is dereferenced directly, so at least one round must have run.
        std::printf("\ncheck journal-100000-shown-ms %lld 1500\n",
                    static_cast<long long>(*std::max_element(g_shownMs.begin(), g_shownMs.end())));
        std::printf("check journal-100000-longest-stall-ms %lld 50\n",
                    static_cast<long long>(*std::max_element(g_stallsMs.begin(), g_stallsMs.end())));
        std::printf("check journal-100000-peak-added-mb %.1f 250\n", g_peakAddedMb);
        return ratio;
    });
    // The screen closes and its releases finish while the event loop can still turn; the client
    // goes next, and the server it talks to is stopped last.
    g_shop->closeTop();
    settle();
    g_shop.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}
