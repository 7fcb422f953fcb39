// The invoices answer of a busy period, about 29 MiB: 60,000 invoices of
// three lines each, served from a child process on loopback.
//
// Timed: the reports' read of "/reports/invoices" (streamed, parsed and made
// into records on a thread of its own) against the bare work on one thread:
// the same bytes received whole, parsed by Boost.JSON and made into the same
// records. The ratio is the median of the rounds' ratios.
//
// Printed as "check" lines: the longest stall of the interface thread in a
// read; then, on the reports screen (1366x768) opened on "Invoices" in the
// "Margins" layout (one block per invoice) and paged down through it, the
// longest stall of the opening and that of the switch to "Margins" and the
// scroll, over the tries, and the memory the screen added beyond the answer
// it holds. A try that stalls over the goal prints the interface
// thread's stacks sampled inside its gaps ("cause" lines).

#include "bench_ratio.h"
#include "child_service.h"
#include "event_turns.h"
#include "loop_watch.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "screen_rig.h"
#include "stall_sampler.h"
#include "task_wait.h"

#include "core/heap_reuse.h"
#include "core/json.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "data/remote/api_client.h"
#include "features/reports/loading/reports_state.h"
#include "features/reports/reports_screen.h"
#include "services/reports/reports_service.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace tandivo;
using namespace tandivo::reports;
using tandivo::test::turnUntil;
namespace bj = boost::json;

constexpr int kInvoices = 60000;
constexpr size_t kChunkBytes = 1024 * 1024;
constexpr int kScrollTries = 3;
constexpr qint64 kStallGoalMs = 50;
// Gaps of the interface thread longer than this are sampled.
constexpr double kSampledGapMs = 20;
// Scrolling stops early past this much added memory: the machine is shared.
constexpr double kMemoryGuardMb = 1500;

std::string numbered(std::string_view head, int n)
{
    std::string out(head);
    out.append(std::to_string(n));
    return out;
}

const std::string &answer()
{
    static const std::string out = [] {
        std::string s = R"({"invoices":[)";
        for (int i = 0; i < kInvoices; ++i) {
            bj::array lines;
            for (int l = 0; l < 3; ++l) {
                const int p = (i * 3 + l) % 5000;
                lines.push_back(bj::object{{"sku", numbered("SKU-", p)},
                                           {"details", numbered("Product with a longer name ", p)},
                                           {"qty", 1 + l},
                                           {"amount", 25.5 + p % 90},
                                           {"cost", 18.25 + p % 60},
                                           {"margin", 7.25 + p % 30}});
            }
            bj::object invoice{{"id", numbered("inv-", i)},
                               {"number", numbered("INV-", 100000 + i)},
                               {"date", "2026-03-14T10:15:00"},
                               {"client", numbered("Customer ", i % 5000)},
                               {"cashier", numbered("Cashier ", i % 20)},
                               {"method", "cash"},
                               {"amount", 160.5 + i % 90},
                               {"paid", 160.5 + i % 90},
                               {"due", 0},
                               {"tax", 20.86},
                               {"cost", 110.75},
                               {"margin", 49.75 + i % 30},
                               {"lines", std::move(lines)}};
            if (i > 0)
                s += ',';
            json::writeJson(s, bj::value(std::move(invoice)));
        }
        s += R"(],"totals":{"count":60000,"amount":12300000.5,"paid":12000000,"due":300000.5,)"
             R"("tax":1600000,"cost":8000000.25,"margin":4300000.25}})";
        return s;
    }();
    return out;
}

int startServer(pid_t *child)
{
    return bench::serveInChild(child, [](const auto &announce) {
        const std::string &body = answer();
        httplib::Server server;
        server.Get("/reports/invoices", [&body](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [&body](size_t offset, size_t length, httplib::DataSink &sink) {
                                         return sink.write(body.data() + offset,
                                                           std::min(length, kChunkBytes));
                                     });
        });
        server.Get("/reports/analytics", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("{}", "application/json");
        });
        server.Get("/branches", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"([{"id":"b1","name":"Accra","code":"ACC"}])", "application/json");
        });
        server.Get("/customers", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"([{"id":"c1","name":"Customer 1"}])", "application/json");
        });
        server.Get("/users", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"([{"id":"u1","name":"Cashier 1"}])", "application/json");
        });
        server.Get("/settings", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"({"currency":"GHS"})", "application/json");
        });
        server.Get("/ping", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("{}", "application/json");
        });
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

std::unique_ptr<ApiClient> g_client;
std::vector<qint64> g_stallsMs;

const InvoicesAsk kAsk{
    {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(18, 0))},
    std::nullopt,
    std::nullopt,
    std::nullopt,
    std::nullopt};

QCoro::Task<QByteArray> receiveWhole(ApiClient &client)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(QStringLiteral("/reports/invoices"), invoicesQuery(kAsk), std::move(keep));
    co_return std::move(*body);
}

void letGo(std::shared_ptr<const InvoicesAnswer> a)
{
    releaseOffThread(std::move(a));
    while (releasesRunning() > 0 || returningFreedHeap()) {
        // Between rounds nobody waits for the interface to be quiet.
        hurryFreedHeapReturn();
        QThread::msleep(1);
    }
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    for (auto _ : state) {
        std::shared_ptr<const InvoicesAnswer> read;
        {
            const QByteArray body = test::wait(receiveWhole(*g_client), std::chrono::minutes(2));
            const bj::value v = json::parse(body);
            read = std::make_shared<const InvoicesAnswer>(InvoicesAnswer::fromJson(v.as_object()));
            benchmark::DoNotOptimize(read);
        }
        state.PauseTiming();
        letGo(std::move(read));
        state.ResumeTiming();
    }
}

void BM_ReadStreamedOffThread(benchmark::State &state)
{
    ReportsService service(*g_client);
    for (auto _ : state) {
        const test::LoopWatch stall;
        std::shared_ptr<const InvoicesAnswer> read =
            test::wait(service.invoices(kAsk), std::chrono::minutes(2));
        if (read->invoices.size() != kInvoices || read->invoices.back().lines.size() != 3)
            std::abort();
        g_stallsMs.push_back(stall.longestStallMs());
        state.PauseTiming();
        letGo(std::move(read));
        state.ResumeTiming();
    }
}

constexpr int kRounds = 5;
const bench::Pair kPair{"BM_ReadStreamedOffThread", BM_ReadStreamedOffThread, "BM_BareReceiveAndParse",
                        BM_BareReceiveAndParse};

[[noreturn]] void failed(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stdout);
    std::abort();
}

// Tells the sampler each turn of the interface thread.
class Heartbeat
{
public:
    explicit Heartbeat(test::StallSampler &sampler) : m_sampler(sampler)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_sampler.turned(); });
        m_sampler.turned();
        m_sampler.startStep();
        m_timer.start();
    }

private:
    test::StallSampler &m_sampler;
    QTimer m_timer;
};

void turnFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The user's pointer moving over a widget, as before any click on it: the
// input that the application's heap return waits out. The screen is
// opened and its layout chosen through their calls, not by clicks.
void pointerOver(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Page Down, as the user pages through the report.
void pageDown(QWidget *view)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
}

struct Scrolling
{
    qint64 openStallMs = 0;
    qint64 layoutStallMs = 0;
    qint64 scrollStallMs = 0;
    double heldMb = 0;
    double addedMb = 0;
    int steps = 0;
    bool guarded = false;
};

// One try: the screen opened on the invoices in "Margins", then paged down
// for a few seconds, then dragged to the end.
Scrolling scrollMargins(const QString &base, test::StallSampler &sampler, int tryNumber)
{
    Scrolling s;
    test::ScreenRig rig;
    rig.client.setBaseUrl(base);
    rig.client.setTimeout(std::chrono::minutes(2));
    rig.navigator.resize(1366, 768);
    rig.navigator.show();
    const long beforeKb = bench::statusKb("VmRSS");
    ReportsScreen *screen = nullptr;
    const auto shown = [&screen] {
        return turnUntil([screen] { return !screen->state().isLoading() && screen->isReportShown(); },
                         120000);
    };
    const std::string step = "margins_try" + std::to_string(tryNumber);
    {
        const Heartbeat beat(sampler);
        const test::LoopWatch stall;
        pointerOver(&rig.navigator);
        screen = rig.open<ReportsScreen>(QStringLiteral("invoices"));
        if (!shown())
            failed("the invoices were not shown");
        turnFor(100);
        s.openStallMs = stall.longestStallMs();
        if (s.openStallMs > kStallGoalMs)
            sampler.report(step + "_opened");
    }
    s.heldMb = double(bench::statusKb("VmRSS") - beforeKb) / 1024.0;
    const bench::PeakWatch peak;
    {
        const Heartbeat beat(sampler);
        const test::LoopWatch stall;
        pointerOver(screen);
        screen->state().setInvoiceLayout(InvoiceLayout::margins);
        if (!shown())
            failed("the margins were not shown");
        turnFor(100);
        s.layoutStallMs = stall.longestStallMs();
        if (s.layoutStallMs > kStallGoalMs)
            sampler.report(step + "_shown");
    }
    const Heartbeat beat(sampler);
    const test::LoopWatch stall;
    auto *view = screen->findChild<QAbstractScrollArea *>(QStringLiteral("reportGraphical"));
    if (!view)
        failed("no graphical view");
    QScrollBar *bar = view->verticalScrollBar();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 6000) {
        pageDown(view);
        turnFor(16);
        ++s.steps;
        if (double(bench::statusKb("VmRSS") - beforeKb) / 1024.0 > kMemoryGuardMb) {
            s.guarded = true;
            break;
        }
    }
    // Then the scroll bar dragged to the end.
    pointerOver(bar);
    bar->setValue(bar->maximum());
    turnFor(200);
    s.scrollStallMs = stall.longestStallMs();
    if (s.scrollStallMs > kStallGoalMs)
        sampler.report(step + "_scrolled");
    s.addedMb = peak.peakAddedMb();
    rig.closeTop();
    turnFor(200);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    keepFreedHeapForReuse(); // as the application's start does
    answer();                // made once, before the child takes a copy
    pid_t child = 0;
    const int port = startServer(&child);
    QApplication app(argc, argv);
    // As the application's start does: the freed heap is handed back only
    // while the interface is quiet, never in the middle of a scroll.
    watchInterfaceForHeapReturn();
    ui::applyTheme(app);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    std::printf("answer: %.1f MiB\n", double(answer().size()) / (1024.0 * 1024.0));
    g_client = std::make_unique<ApiClient>(base);
    g_client->setTimeout(std::chrono::minutes(2));
    test::wait(g_client->get(QStringLiteral("/ping")));
    tandivo::bench::registerPairedRounds(kPair, kRounds, 1);
    test::StallSampler sampler(kSampledGapMs);
    const int rc =
        tandivo::bench::runAndPrintRatio(argc, argv, [&base, &sampler](const tandivo::bench::Times &t) {
            const double ratio = tandivo::bench::medianRatio(t, kPair, kRounds);
            std::printf("longest stalls of a read (ms):");
            for (qint64 s : g_stallsMs)
                std::printf(" %lld", static_cast<long long>(s));
            std::printf("\ncheck invoices-read-stall-ms %lld 50\n",
                        static_cast<long long>(*std::max_element(g_stallsMs.begin(), g_stallsMs.end())));
            qint64 worstOpen = 0;
            qint64 worstStall = 0;
            double worstAdded = 0;
            for (int i = 0; i < kScrollTries; ++i) {
                const Scrolling s = scrollMargins(base, sampler, i + 1);
                std::printf(
                    "margins try %d: opening stalled %lld ms, holds %.1f MB; margins shown with a stall of "
                    "%lld ms; %d pages scrolled, longest stall %lld ms, peak added %.1f MB%s\n",
                    i + 1, static_cast<long long>(s.openStallMs), s.heldMb,
                    static_cast<long long>(s.layoutStallMs), s.steps, static_cast<long long>(s.scrollStallMs),
                    s.addedMb, s.guarded ? " (stopped at the memory guard)" : "");
                worstOpen = std::max(worstOpen, s.openStallMs);
                worstStall = std::max({worstStall, s.layoutStallMs, s.scrollStallMs});
                worstAdded = std::max(worstAdded, s.addedMb);
            }
            std::printf("check invoices-open-stall-ms %lld 50\n", static_cast<long long>(worstOpen));
            std::printf("check invoices-margins-scroll-stall-ms %lld 50\n",
                        static_cast<long long>(worstStall));
            std::printf("check invoices-margins-peak-added-mb %.1f 400\n", worstAdded);
            return ratio;
        });
    g_client.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}
