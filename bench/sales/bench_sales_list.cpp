// Opening the sales list over 60,000 documents (about 55 MB, beyond the
// ordinary 32 MB answer cap): the list read from a server in a child process
// on loopback as the sales list reads it (streamed, made into records on a
// thread of its own, the tab's documents picked there too), the model reset
// and the visible rows of the list painted, against the bare work on one thread: the
// same answer received whole, parsed and made into records. Also prints the
// longest stall of the interface thread while the list opens (the worst of the
// rounds) and the peak memory it added, as "check" lines for scripts/bench.
// The table paints only the rows in view: no widget is made per row.

#include "bench_ratio.h"
#include "child_service.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "task_wait.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "data/remote/api_client.h"
#include "features/sales/list/sales_list_load.h"
#include "features/sales/list/sales_list_model.h"
#include "features/sales/list/sales_list_rules.h"
#include "services/sales/sales_documents_service.h"
#include "shared/ui/record_list_view.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace tandivo;

constexpr int kDocuments = 60000;
constexpr size_t kChunkBytes = 1024 * 1024;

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
        const char *types[] = {"INVOICE", "INVOICE", "QUOTATION", "LAYBY"};
        const char *statuses[] = {"CONFIRMED", "PAID", "PARTIALLY_PAID", "CANCELLED", "REFUNDED", "DRAFT"};
        bj::array docs;
        docs.reserve(kDocuments);
        for (int i = 0; i < kDocuments; ++i) {
            bj::value customer = nullptr;
            if (i % 7 != 0)
                customer = bj::object{{"id", text("cust-", i % 500)},
                                      {"name", text("Customer ", i % 500)},
                                      {"phone", text("+233 24 000 ", i % 500)},
                                      {"email", text("c", i % 500, "@example.com")}};
            bj::array lines;
            for (int l = 0; l < 2; ++l)
                lines.push_back(bj::object{{"id", text(text("l", i, "-"), l)},
                                           {"productId", text("p", l)},
                                           {"variantId", nullptr},
                                           {"description", text("Product ", (i + l) % 300)},
                                           {"quantity", 1 + l},
                                           {"unitPrice", 12.5 + l},
                                           {"discountPct", 0},
                                           {"taxRate", 15},
                                           {"lineTotal", (12.5 + l) * (1 + l)}});
            docs.push_back(
                bj::object{{"id", text("so-", i)},
                           {"orderNo", text("INV-", i)},
                           {"type", types[i % 4]},
                           {"status", statuses[i % 6]},
                           {"branchId", "br-accra"},
                           {"customerId", customer.is_null() ? bj::value(nullptr) : customer.at("id")},
                           {"customer", customer},
                           {"subtotal", 37.5},
                           {"taxTotal", 5.63},
                           {"total", 43.13},
                           {"amountPaid", i % 3 ? 0.0 : 43.13},
                           {"currency", "GHS"},
                           {"fxRate", 1},
                           {"createdAt", "2026-03-05T14:05:00Z"},
                           {"user", bj::object{{"id", "u1"}, {"name", "Akosua Mensah"}}},
                           {"lines", std::move(lines)}});
        }
        return json::writeJson(bj::value(std::move(docs)));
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
        server.Get("/sales-orders", [&body](const httplib::Request &, httplib::Response &res) {
            // Not a type the server compresses: compression would time the server.
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [&body](size_t offset, size_t length, httplib::DataSink &sink) {
                                         return sink.write(body.data() + offset,
                                                           std::min(length, kChunkBytes));
                                     });
        });
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

struct Fixture
{
    explicit Fixture(int port) : client(QStringLiteral("http://127.0.0.1:%1").arg(port))
    {
        client.setTimeout(std::chrono::minutes(2));
        view.setModel(&model);
        view.resize(canvas.size());
        view.show();
    }

    ApiClient client;
    sales::SalesListModel model;
    ui::RecordListView view{QStringLiteral("salesList")};
    QPixmap canvas{1334, 560};
};

std::unique_ptr<Fixture> g_fixture;
std::vector<qint64> g_stallsMs;
double g_peakAddedMb = 0;

// Bytes of the answer, taken as they come and kept whole.
QCoro::Task<QByteArray> receiveWhole(ApiClient &client)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(QStringLiteral("/sales-orders"), {}, std::move(keep));
    co_return std::move(*body);
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        const QByteArray body = test::wait(receiveWhole(f.client), std::chrono::minutes(2));
        const boost::json::value v = json::parse(body);
        QList<SalesOrder> orders = SalesDocumentsService::documentsOf(v);
        benchmark::DoNotOptimize(orders);
    }
}

void BM_OpenList(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        const bench::PeakWatch peak;
        const bench::StallWatch stall;
        // As SalesListScreen::load and showDocuments do.
        sales::LoadedDocuments loaded =
            test::wait(sales::readDocuments(f.client, QString(), QStringLiteral("INVOICE"), false),
                       std::chrono::minutes(2));
        f.model.setRecords(std::move(loaded.visible.orders));
        f.view.showRecords();
        f.view.table()->viewport()->render(&f.canvas);
        benchmark::DoNotOptimize(f.canvas);
        g_stallsMs.push_back(stall.longestStallMs());
        g_peakAddedMb = std::max(g_peakAddedMb, peak.peakAddedMb());
        state.PauseTiming();
        // As the list lets its documents go when it loads again or closes.
        releaseOffThread(f.model.records());
        f.model.setRecords({});
        releaseOffThread(std::move(loaded));
        state.ResumeTiming();
    }
}

constexpr int kRounds = 5;
const tandivo::bench::Pair kPair{"BM_OpenList", BM_OpenList, "BM_BareReceiveAndParse",
                                 BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    answer(); // made once, before the child takes a copy
    pid_t child = 0;
    const int port = startServer(&child);
    QApplication app(argc, argv);
    std::printf("answer: %d documents, %.1f MB\n", kDocuments, double(answer().size()) / 1e6);
    g_fixture = std::make_unique<Fixture>(port);
    tandivo::bench::registerPairedRounds(kPair, kRounds, 1);
    const int rc = tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        const double ratio = tandivo::bench::medianRatio(t, kPair, kRounds);
        std::sort(g_stallsMs.begin(), g_stallsMs.end());
        std::printf("longest stalls (ms):");
        for (qint64 s : g_stallsMs)
            std::printf(" %lld", static_cast<long long>(s));
        std::printf("\ncheck sales-list-peak-added-mb %.1f 400\n", g_peakAddedMb);
        std::printf("check sales-list-longest-stall-ms %lld 50\n",
                    static_cast<long long>(g_stallsMs.back()));
        return ratio;
    });
    g_fixture.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}
