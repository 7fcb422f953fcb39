// A report leaving the screen at shop scale: 60,000 invoices of three lines
// (about 29 MiB), served from a child process on loopback, on the reports
// screen (1366x768) in the "Margins" layout, one block per invoice.
//
// Timed: the print page of that report built from its blocks (letterhead,
// every row escaped, each block's totals) against a bare build of the same
// page text: every title and cell escaped into one text, with no tags and
// no totals. The ratio is the median of the rounds' ratios.
//
// Printed as "check" lines: the longest stall of the interface thread when
// the view is switched to the text view, and while it is shown and scrolled
// from top to bottom, and while "Print / Save PDF" builds the page off the
// interface thread and hands it over; the peak memory they added.

#include "bench_ratio.h"
#include "child_service.h"
#include "loop_watch.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "screen_rig.h"
#include "task_wait.h"

#include "core/heap_reuse.h"
#include "core/json.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "features/reports/blocks/report_builder.h"
#include "features/reports/loading/reports_state.h"
#include "features/reports/output/report_page.h"
#include "features/reports/output/report_sharing.h"
#include "features/reports/reports_screen.h"
#include "features/reports/views/report_view.h"
#include "services/documents/html_escape.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/wait.h>

namespace {

using namespace tandivo;
using namespace tandivo::reports;
namespace bj = boost::json;

constexpr int kInvoices = 60000;
constexpr size_t kChunkBytes = 1024 * 1024;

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
                                           {"details", numbered("Product & <longer> name ", p)},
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
        const auto json = [&server](const char *path, const char *content) {
            server.Get(path, [content](const httplib::Request &, httplib::Response &res) {
                res.set_content(content, "application/json");
            });
        };
        json("/reports/analytics", "{}");
        json("/branches", R"([{"id":"b1","name":"Accra","code":"ACC"}])");
        json("/customers", R"([{"id":"c1","name":"Customer 1"}])");
        json("/users", R"([{"id":"u1","name":"Cashier 1"}])");
        json("/settings", R"({"currency":"GHS","shopName":"Ama & Sons","city":"Accra","phone":"024 000"})");
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

Report g_report;
PageHead g_head;

void BM_PageBuild(benchmark::State &state)
{
    for (auto _ : state) {
        QString page = reportPage(g_report, g_head);
        benchmark::DoNotOptimize(page);
    }
}

// The same texts escaped one after the other into one text.
void BM_BarePageText(benchmark::State &state)
{
    for (auto _ : state) {
        QString page;
        page.reserve(qsizetype(answer().size()) * 2);
        documents::appendEscapedHtml(page, g_report.title);
        for (const ReportBlock &block : g_report.blocks) {
            documents::appendEscapedHtml(page, block.title);
            for (const ui::BlockColumn &column : block.table.columns)
                documents::appendEscapedHtml(page, column.title);
            for (const ui::BlockRow &row : block.table.rows)
                for (const ui::BlockCell &cell : row.cells)
                    documents::appendEscapedHtml(page, cell.text);
        }
        benchmark::DoNotOptimize(page);
    }
}

constexpr int kRounds = 5;
const bench::Pair kPair{"BM_PageBuild", BM_PageBuild, "BM_BarePageText", BM_BarePageText};

[[noreturn]] void failed(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stdout);
    std::abort();
}

struct Output
{
    qint64 switchStallMs = 0;
    qint64 textStallMs = 0;
    qint64 printStallMs = 0;
    double addedMb = 0;
    int blocks = 0;
    int mostCards = 0;
    int steps = 0;
    qint64 printMs = 0;
};

// The screen opened on the invoices in "Margins"; the text view shown and
// scrolled a page at a time for a few seconds, then to the end; then the
// page printed. Its report is kept for the timed rounds.
Output drive(const QString &base)
{
    Output out;
    test::ScreenRig rig;
    rig.clock.fixed = QDateTime(QDate(2026, 3, 31), QTime(18, 0));
    rig.client.setBaseUrl(base);
    rig.client.setTimeout(std::chrono::minutes(2));
    test::wait(rig.scope.settings().load());
    rig.navigator.resize(1366, 768);
    rig.navigator.show();
    auto *screen = rig.open<ReportsScreen>(std::optional<QString>(QStringLiteral("invoices")));
    const auto shown = [&screen] {
        return QTest::qWaitFor([screen] { return !screen->state().isLoading() && screen->isReportShown(); },
                               120000);
    };
    if (!shown())
        failed("the invoices were not shown");
    screen->state().setInvoiceLayout(InvoiceLayout::margins);
    if (!shown())
        failed("the margins were not shown");
    QTest::qWait(100);
    // The report of the other layout is freed, and the heap walked, before
    // the switch is watched: a cost of the layout change, not of the switch.
    if (!QTest::qWaitFor([] { return releasesRunning() == 0 && !returningFreedHeap(); }, 60000))
        failed("the last report was not freed");

    const bench::PeakWatch peak;
    {
        std::optional<test::LoopWatch> switching(std::in_place);
        screen->findChild<QAbstractButton *>(QStringLiteral("reportViewSwitch"))->click();
        if (!shown())
            failed("the text view was not shown");
        QTest::qWait(100);
        out.switchStallMs = switching->longestStallMs();
        switching.reset();
        const test::LoopWatch stall;
        auto *view = screen->findChild<ReportView *>(QStringLiteral("reportText"));
        if (!view || !view->isVisible())
            failed("no text view");
        out.blocks = view->blockCount();
        QScrollBar *bar = view->verticalScrollBar();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 6000) {
            bar->setValue(bar->value() + view->viewport()->height());
            QTest::qWait(16);
            out.mostCards = std::max(out.mostCards, view->cardCount());
            ++out.steps;
        }
        bar->setValue(bar->maximum());
        QTest::qWait(200);
        out.mostCards = std::max(out.mostCards, view->cardCount());
        out.textStallMs = std::max(stall.longestStallMs(), out.switchStallMs);
    }
    {
        const test::LoopWatch stall;
        QElapsedTimer clock;
        clock.start();
        screen->sharing().print();
        if (!QTest::qWaitFor([&] { return !screen->sharing().isBusy(); }, 120000) ||
            rig.devices.launcher.opened.size() != 1)
            failed("the page was not printed");
        out.printMs = clock.elapsed();
        QTest::qWait(100);
        out.printStallMs = stall.longestStallMs();
    }
    out.addedMb = peak.peakAddedMb();
    // Its blocks held, as the bare text reads them: the rounds time the page, not the blocks' making.
    const Report built = buildReport(screen->state().inputs());
    g_report = {built.title, {}, std::nullopt};
    for (int i = 0; i < blockCount(built); ++i)
        g_report.blocks.append(blockAt(built, i));
    g_head = {letterheadOf(rig.scope.settings().settings()), screen->state().rangeLabel(), rig.clock.now()};
    rig.closeTop();
    QTest::qWait(200);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    answer(); // made once, before the child takes a copy
    pid_t child = 0;
    const int port = startServer(&child);
    QApplication app(argc, argv);
    ui::applyTheme(app);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    std::printf("answer: %.1f MiB\n", double(answer().size()) / (1024.0 * 1024.0));
    const Output o = drive(base);
    std::printf("text view: %d blocks, shown with a longest stall of %lld ms; %d pages scrolled, at most %d "
                "blocks made "
                "at once, longest stall %lld ms\n",
                o.blocks, static_cast<long long>(o.switchStallMs), o.steps, o.mostCards,
                static_cast<long long>(o.textStallMs));
    std::printf("print: page built and handed over in %lld ms, longest stall %lld ms; peak added %.1f MB\n",
                static_cast<long long>(o.printMs), static_cast<long long>(o.printStallMs), o.addedMb);
    std::printf("page: %.1f MiB of text\n",
                double(reportPage(g_report, g_head).size()) * 2 / (1024.0 * 1024.0));
    tandivo::bench::registerPairedRounds(kPair, kRounds, 1);
    const int rc = tandivo::bench::runAndPrintRatio(argc, argv, [&o](const tandivo::bench::Times &t) {
        const double ratio = tandivo::bench::medianRatio(t, kPair, kRounds);
        std::printf("check output-text-switch-stall-ms %lld 50\n", static_cast<long long>(o.switchStallMs));
        std::printf("check output-text-view-stall-ms %lld 50\n", static_cast<long long>(o.textStallMs));
        std::printf("check output-print-stall-ms %lld 50\n", static_cast<long long>(o.printStallMs));
        std::printf("check output-peak-added-mb %.1f 600\n", o.addedMb);
        return ratio;
    });
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}
