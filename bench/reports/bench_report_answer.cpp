// The analytics answer of a shop, about 60 MB: 100,000 products (sold, in
// stock, priced, performing), 50,000 customers who bought, 60,000 payments
// of the period's documents. Served from a child process on loopback.
//
// Timed: the reports' read (streamed, parsed and made into records on a
// thread of its own, one list element at a time) against the bare work on
// one thread: the same bytes received whole, parsed by Boost.JSON and made
// into the same records. The ratio is the median of the rounds' ratios.
//
// Printed as "check" lines: the longest stall of the interface thread in a
// read; the peak memory a read added beyond the records it returns; then,
// on the reports screen (1366x768) holding that answer, the requests made
// and the longest stall while moving among the twenty reports drawn from it
// (each built and shown in turn, 100,000-row tables included), and the
// memory the screen added while doing so beyond the answer it holds; and
// "Stock Value" detailed at two tiers and "Stock Performance" in three more
// orders, each drawn again from the answer held.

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
#include "data/remote/api_client.h"
#include "features/reports/loading/reports_state.h"
#include "features/reports/reports_screen.h"
#include "services/reports/reports_service.h"
#include "shared/ui/theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>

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
namespace bj = boost::json;

// Four lists take this length (top products, stock detail, selling prices, stock performance), and
// the streamed read aborts unless two of them come back with it, so the generator and that check
// change together.
constexpr int kProducts = 100000;
constexpr int kCustomers = 50000;
constexpr int kPayments = 60000;
// The most that one call of the content provider writes. A body of 60 MB therefore goes out in
// about sixty writes, not in one.
constexpr size_t kChunkBytes = 1024 * 1024;

std::string numbered(std::string_view head, int n)
{
    std::string out(head);
    out.append(std::to_string(n));
    return out;
}

// The caller owns `first` and sets it to true before a list. The comma goes before an element, not
// after it, so the last one leaves no trailing comma to take back. The object is taken by value
// and moved on, so its members are not copied again.
void append(std::string &s, bool &first, bj::object o)
{
    if (!first)
        s += ',';
    first = false;
    json::writeJson(s, bj::value(std::move(o)));
}

// A list of `count` elements made by `make`, as the member `key`.
template <typename Make> void list(std::string &s, std::string_view key, int count, Make make)
{
    // The key is written as it stands, with no escaping, so it must hold no quote or backslash.
    // The commas between one list and the next member are the caller's to write. A count of zero
    // gives a valid empty list.
    s += '"';
    s += key;
    s += "\":[";
    bool first = true;
    for (int i = 0; i < count; ++i)
        append(s, first, make(i));
    s += ']';
}

// Built on the first call and kept for the life of the process, so the reference stays valid for
// the server's handlers. Later calls only return it.
const std::string &answer()
{
    static const std::string out = [] {
        // The enclosing objects are plain text and only the list elements are Boost.JSON values,
        // so just one element's tree exists at a time. Each text piece has to leave the braces and
        // commas right for what follows: this one ends in a comma because the "series" list comes
        // next.
        std::string s = R"({"sales":{"totalRevenue":5012345.6,"untaxedRevenue":4358561.4,"cogs":3100000.2,)"
                        R"("grossProfit":1258561.2,"margin":28.9,"orderCount":60000,"avgOrder":83.54,)"
                        R"("totalCollected":4800000,"outstanding":212345.6,)";
        // The day is padded to two digits: i = 8 gives "2026-03-09" and i = 9 gives "2026-03-10".
        // The 31 elements end at "2026-03-31".
        list(s, "series", 31, [](int i) {
            return bj::object{{"date", "2026-03-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1)},
                              {"revenue", 150000.25 + i * 333.3}};
        });
        s += ',';
        // The figures fall and start again at different lengths. Quantity runs from 500 down to 1,
        // then returns to 500 at product 500. Profit goes below zero: at i = 1499 it is 1200.25 -
        // 1499 = -298.75, so the reports also get losses to show.
        list(s, "topProducts", kProducts, [](int i) {
            return bj::object{{"name", numbered("Product ", i)},
                              {"qty", 500 - i % 500},
                              {"revenue", 9000.5 - (i % 9000)},
                              {"profit", 1200.25 - (i % 1500)}};
        });
        s += ',';
        list(s, "byCategory", 200, [](int i) {
            return bj::object{{"name", numbered("Category ", i)},
                              {"qty", 4000 + i},
                              {"revenue", 25000.5 + i},
                              {"profit", 6000.2 + i}};
        });
        s += ',';
        list(s, "bySalesperson", 20, [](int i) {
            return bj::object{{"name", numbered("Cashier ", i)},
                              {"orders", 3000 + i},
                              {"revenue", 250000.4 + i},
                              {"profit", 60000.3 + i}};
        });
        s += ',';
        list(s, "byCustomer", kCustomers, [](int i) {
            return bj::object{{"name", numbered("Customer ", i)},
                              {"orders", 1 + i % 9},
                              {"revenue", 100.4 + i % 900},
                              {"profit", 20.1 + i % 90}};
        });
        s += ',';
        // The count must not exceed the names in the array, which is indexed by i without a check.
        // The same holds for the four payment methods below.
        list(s, "byType", 3, [](int i) {
            const char *types[] = {"INVOICE", "LAYBY", "REFUND"};
            return bj::object{{"type", types[i]}, {"count", 20000}, {"total", 1670000.5}};
        });
        // Closes "sales" and opens "payments". The later pieces that begin with a brace change
        // section in the same way.
        s += R"(},"payments":{"total":4800000,)";
        list(s, "byMethod", 4, [](int i) {
            const char *methods[] = {"cash", "card", "mobile_money", "bank"};
            return bj::object{{"method", methods[i]}, {"amount", 1200000}};
        });
        s += ',';
        // There are more payments than customers, so the client's number wraps: payment 50,000 is
        // again "Customer 0", and the last 10,000 payments repeat the first 10,000 customers.
        list(s, "detail", kPayments, [](int i) {
            return bj::object{{"date", "2026-03-14T10:15:00"},
                              {"method", "cash"},
                              {"orderNo", numbered("INV-", i)},
                              {"client", numbered("Customer ", i % kCustomers)},
                              {"source", "till"},
                              {"amount", 80.5 + i % 40}};
        });
        s += R"(},"stock":{"totalUnits":2500000,"totalCost":12500000.5,"tierNames":["Wholesale","Trade"],)";
        // Every twentieth product: the last is 4,999 * 20 = 99,980, still a product of the other
        // lists. A longer list here, or fewer products, would name some that don't exist.
        list(s, "outOfStock", 5000, [](int i) {
            return bj::object{{"name", numbered("Product ", i * 20)}, {"branch", "Accra"}};
        });
        s += ',';
        list(s, "byCategory", 200, [](int i) {
            return bj::object{
                {"name", numbered("Category ", i)}, {"units", 12500 + i}, {"cost", 62500.5 + i}};
        });
        s += ',';
        // The value is worked out from the same quantity and cost as the row: 25 * 4.5 = 112.5 for
        // i = 0, and 74 * 23.5 = 1739 for i = 49. The tier keys must be spelled as in "tierNames"
        // above and as in the tier steps of moveAmongReports.
        list(s, "stockDetail", kProducts, [](int i) {
            return bj::object{{"sku", numbered("SKU-", i)},
                              {"name", numbered("Product ", i)},
                              {"category", "Food"},
                              {"qty", 25 + i % 50},
                              {"cost", 4.5 + i % 30},
                              {"retail", 6.5 + i % 30},
                              {"tiers", bj::object{{"Wholesale", 5.5 + i % 30}, {"Trade", 6 + i % 30}}},
                              {"valueCost", (25 + i % 50) * (4.5 + i % 30)}};
        });
        s += ',';
        list(s, "sellingPrices", kProducts, [](int i) {
            return bj::object{{"name", numbered("Product ", i)},
                              {"cost", 4.5 + i % 30},
                              {"retail", 6.5 + i % 30},
                              {"margin", 30.7}};
        });
        s += ',';
        list(s, "reorder", 5000, [](int i) {
            return bj::object{
                {"name", numbered("Product ", i)}, {"branch", "Accra"}, {"qty", 2}, {"reorder", 20}};
        });
        s += ',';
        // Amount repeats every 900 products and quantity every 100, so the two rank products
        // differently: product 100 has the same quantity as product 0 (100) but a lower amount
        // (800.5 against 900.5). Profit runs from 120.2 down to -28.8.
        list(s, "stockPerformance", kProducts, [](int i) {
            return bj::object{{"sku", numbered("SKU-", i)}, {"name", numbered("Product ", i)},
                              {"lastSold", "2026-03-10"},   {"onHand", 25 + i % 50},
                              {"unitCost", 4.5 + i % 30},   {"amountSold", 900.5 - i % 900},
                              {"qtySold", 100 - i % 100},   {"profit", 120.2 - i % 150},
                              {"profitPct", 13.3}};
        });
        s += R"(},"purchases":{"totalCost":3000000.5,"totalUnits":400000,"paymentsTotal":2800000,)";
        list(s, "topProducts", 20000, [](int i) {
            return bj::object{
                {"name", numbered("Product ", i)}, {"qty", 200 - i % 200}, {"cost", 900.5 - i % 900}};
        });
        s += ',';
        list(s, "supplierStatements", 500, [](int i) {
            return bj::object{{"name", numbered("Supplier ", i)},
                              {"purchased", 6000.5},
                              {"paid", 5600},
                              {"balance", 400.5}};
        });
        s += ',';
        list(s, "paymentsByMethod", 3, [](int) {
            return bj::object{{"method", "bank"}, {"amount", 933333.3}};
        });
        s += ',';
        list(s, "series", 31, [](int i) {
            return bj::object{{"date", "2026-03-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1)},
                              {"cost", 96000.5}};
        });
        s += R"(},"debtors":{"total":212345.6,)";
        list(s, "customers", 10000, [](int i) {
            return bj::object{{"name", numbered("Customer ", i)}, {"balance", 21.2 + i % 100}};
        });
        // Closes "debtors" and then the whole answer.
        s += "}}";
        return s;
    }();
    return out;
}

// The answer and a count of its requests, from a child process.
int startServer(pid_t *child)
{
    // The handlers run in the child, so what they count there is out of the parent's reach except
    // through a request. The return value is the port the child announced.
    return bench::serveInChild(child, [](const auto &announce) {
        const std::string &body = answer();
        // Counts analytics requests only. It goes up once per request, outside the content
        // provider, so the number of chunks sent doesn't change it.
        int asked = 0;
        httplib::Server server;
        server.Get("/reports/analytics", [&body, &asked](const httplib::Request &, httplib::Response &res) {
            ++asked;
            // As the full size is given, the library calls the provider again with the next offset
            // and the length still to send until the body is out. Sending less than `length` is
            // therefore allowed. The body is read in place from the static string, not copied per
            // response.
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [&body](size_t offset, size_t length, httplib::DataSink &sink) {
                                         return sink.write(body.data() + offset,
                                                           std::min(length, kChunkBytes));
                                     });
        });
        server.Get("/asked", [&asked](const httplib::Request &, httplib::Response &res) {
            res.set_content(std::to_string(asked), "application/json");
        });
        server.Get("/branches", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(R"([{"id":"b1","name":"Accra","code":"ACC"}])", "application/json");
        });
        server.Get("/ping", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("{}", "application/json");
        });
        // The system picks the port during the bind, so it can be announced only afterwards. The
        // next call then serves until the process is ended by the signal from main.
        announce(server.bind_to_any_port("127.0.0.1"));
        server.listen_after_bind();
    });
}

// Global because the benchmark functions receive nothing but their state. main creates it once the
// server's port is known and lets it go before the application object is destroyed.
std::unique_ptr<ApiClient> g_client;
std::vector<qint64> g_stallsMs;
// The largest value over the rounds. It starts at zero, so a round whose peak is below what it
// holds leaves it unchanged.
double g_transientMb = 0;

// Both sides of the pair send this same ask. The server doesn't look at the query and answers any
// period with the same bytes.
const AnalyticsAsk kAsk{
    {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(18, 0))}, std::nullopt};

// The buffer is shared because the sink is moved into the client while this coroutine still needs
// the bytes once the stream has ended. They are then moved out to the caller.
QCoro::Task<QByteArray> receiveWhole(ApiClient &client)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(QStringLiteral("/reports/analytics"), analyticsQuery(kAsk), std::move(keep));
    co_return std::move(*body);
}

// The answer freed and the heap handed back before the next round: a walk
// of the heap left running would hold up that round's reads, and what it
// handed back would count against that round's memory.
void letGo(std::shared_ptr<const AnalyticsAnswer> a)
{
    // Callers move their pointer in, so no reference stays behind with them to keep the records
    // alive past this point.
    releaseOffThread(std::move(a));
    // Sleeping here turns no events, so the wait ends only when both the releases and the heap's
    // return finish without this thread's event loop. Callers pause the benchmark's clock first.
    while (releasesRunning() > 0 || returningFreedHeap())
        QThread::msleep(1);
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    for (auto _ : state) {
        // Declared outside the inner block so that only the records outlive it. The received bytes
        // and the parsed tree are destroyed at the block's end while the clock still runs, which
        // makes freeing them part of the bare work.
        std::shared_ptr<const AnalyticsAnswer> read;
        {
            const QByteArray body = test::wait(receiveWhole(*g_client), std::chrono::minutes(2));
            const bj::value v = json::parse(body);
            read = std::make_shared<const AnalyticsAnswer>(AnalyticsAnswer::fromJson(v.as_object()));
            benchmark::DoNotOptimize(read);
        }
        state.PauseTiming();
        letGo(std::move(read));
        state.ResumeTiming();
    }
}

void BM_ReadStreamedOffThread(benchmark::State &state)
{
    // Made once, before the loop, so its construction is not timed.
    ReportsService service(*g_client);
    for (auto _ : state) {
        // The peak watch, the memory baseline and the stall watch all start before the read, so
        // its first allocations and its first turn are counted.
        const bench::PeakWatch peak;
        const long startKb = bench::statusKb("VmRSS");
        const test::LoopWatch stall;
        std::shared_ptr<const AnalyticsAnswer> read =
            test::wait(service.analytics(kAsk), std::chrono::minutes(2));
        // An answer cut short would look like a fast read. One list from the first section and one
        // from a later section must be complete, or the run stops.
        if (read->sales.topProducts.size() != kProducts || read->stock.stockPerformance.size() != kProducts)
            std::abort();
        // Stall and peak are both taken before the heap is returned and the records are released:
        // that work is the benchmark's own and would otherwise count against the read.
        g_stallsMs.push_back(stall.longestStallMs());
        const double peakMb = peak.peakAddedMb();
        state.PauseTiming();
        // What the read freed on its way (kept by the heap for reuse) is not what it holds.
        returnFreedHeap();
        // Resident memory after the freed heap went back, less the baseline, is what the records
        // hold. With a peak of 180 MB added and 150 MB held, the read needed 30 MB on the way.
        const double heldMb = double(bench::statusKb("VmRSS") - startKb) / 1024.0;
        g_transientMb = std::max(g_transientMb, peakMb - heldMb);
        letGo(std::move(read));
        state.ResumeTiming();
    }
}

// Given both to the registration and to the median, which must agree on the number of rounds.
constexpr int kRounds = 5;
const bench::Pair kPair{"BM_ReadStreamedOffThread", BM_ReadStreamedOffThread, "BM_BareReceiveAndParse",
                        BM_BareReceiveAndParse};

// What moving among the reports did.
struct Moving
{
    int requests = 0;
    // From before the screen is created until its first report is shown, loading included. The
    // next field covers only the picks made after that.
    qint64 openStallMs = 0;
    qint64 longestStallMs = 0;
    // The id of the report that gave the longest stall.
    QString slowest;
    double heldMb = 0;
    double movingAddedMb = 0;
    // "Stock Value" detailed at each tier, "Stock Performance" in each order.
    qint64 stockFiltersStallMs = 0;
    // The name of the step, which may be a tier or an order and not just a report.
    QString stockSlowest;
};

// Asks with a blocking client of its own, apart from the screen's. Asking doesn't raise the count,
// so the difference of two calls is the analytics requests made between them. A failed request
// gives -1.
int analyticsAsked(const QString &base)
{
    httplib::Client c(base.toStdString());
    const httplib::Result r = c.Get("/asked");
    return r ? std::stoi(r->body) : -1;
}

Moving moveAmongReports(const QString &base)
{
    Moving m;
    const QStringList reports{
        "sales_summary",   "sales_analysis",     "product_sales",     "category_sales",
        "salesperson",     "customer_sales",     "doc_type",          "payments_summary",
        "payments_method", "stock_qty",          "stock_value",       "selling_prices",
        "reorder",         "out_of_stock",       "stock_performance", "purchases_summary",
        "top_purchased",   "supplier_statement", "purchase_payments", "debtors"};
    test::ScreenRig rig;
    // The rig has its own client, separate from g_client, so the address and the long timeout are
    // set again here.
    rig.client.setBaseUrl(base);
    rig.client.setTimeout(std::chrono::minutes(2));
    rig.navigator.resize(1366, 768);
    rig.navigator.show();
    // The window painted once, as the application's is before the reports
    // open: its first paint is not the screen's opening.
    if (!QTest::qWaitForWindowExposed(&rig.navigator))
        std::abort();
    QTest::qWait(100);
    // Taken after the first paint, so the bare window's memory is not counted as the screen's.
    const long beforeKb = bench::statusKb("VmRSS");
    ReportsScreen *screen = nullptr;
    // True once loading has ended and the report is on show, false after two minutes. The pointer
    // is captured by reference because it is still null here; call this only after the screen is
    // opened. Events are turned while it waits, which lets the stall watches see the interface
    // thread at work.
    const auto shown = [&screen] {
        return QTest::qWaitFor([screen] { return !screen->state().isLoading() && screen->isReportShown(); },
                               120000);
    };
    {
        const test::LoopWatch stall;
        screen = rig.open<ReportsScreen>(std::nullopt);
        if (!shown())
            std::abort();
        m.openStallMs = stall.longestStallMs();
    }
    QTest::qWait(200);
    m.heldMb = double(bench::statusKb("VmRSS") - beforeKb) / 1024.0;
    // Read after the first load, so the requests of the opening are left out of the difference.
    const int askedBefore = analyticsAsked(base);
    // Started with the answer already in memory, so the peak shows only what moving adds to it.
    const bench::PeakWatch peak;
    // Twice round: the second time every report has been built before.
    for (int round = 0; round < 2; ++round) {
        for (const QString &id : reports) {
            // A new watch for each report, so a stall can be put down to the report being picked.
            const test::LoopWatch stall;
            screen->state().pick(id);
            if (!shown())
                std::abort();
            // Work left for the turns just after the report is shown, such as painting, still
            // falls within this report's watch.
            QTest::qWait(20);
            if (stall.longestStallMs() > m.longestStallMs) {
                m.longestStallMs = stall.longestStallMs();
                m.slowest = id;
            }
        }
    }
    // Taken before the steps below, so the tiers and orders add nothing to this figure.
    m.movingAddedMb = peak.peakAddedMb();
    // The 100,000 products valued at another tier, their performance in another order.
    const std::vector<std::pair<QString, std::function<void()>>> steps{
        {"stock_value", [&] { screen->state().pick(QStringLiteral("stock_value")); }},
        {"detailed", [&] { screen->state().setDetail(DetailLevel::detailed); }},
        {"Wholesale", [&] { screen->state().setPriceTier(QStringLiteral("Wholesale")); }},
        {"Trade", [&] { screen->state().setPriceTier(QStringLiteral("Trade")); }},
        {"stock_performance", [&] { screen->state().pick(QStringLiteral("stock_performance")); }},
        {"slow", [&] { screen->state().setPerformanceOrder(PerformanceOrder::slow); }},
        {"qty", [&] { screen->state().setPerformanceOrder(PerformanceOrder::qty); }},
        {"amount", [&] { screen->state().setPerformanceOrder(PerformanceOrder::amount); }},
    };
    for (const auto &[name, step] : steps) {
        const test::LoopWatch stall;
        step();
        if (!shown())
            std::abort();
        QTest::qWait(20);
        if (stall.longestStallMs() > m.stockFiltersStallMs) {
            m.stockFiltersStallMs = stall.longestStallMs();
            m.stockSlowest = name;
        }
    }
    // Undoes the "detailed" step before the requests are counted, so a request made by this change
    // would count too.
    screen->state().setDetail(DetailLevel::summary);
    m.requests = analyticsAsked(base) - askedBefore;
    rig.closeTop();
    // Gives the events of the closing time to run while the rig still exists.
    QTest::qWait(200);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedHeapForReuse(); // as the application's start does
    answer();                // made once, before the child takes a copy
    pid_t child = 0;
    // The child is started before the application object is made, so it inherits no Qt application
    // from the parent.
    const int port = startServer(&child);
    QApplication app(argc, argv);
    ui::applyTheme(app);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    std::printf("answer: %.1f MB\n", double(answer().size()) / 1e6);
    g_client = std::make_unique<ApiClient>(base);
    g_client->setTimeout(std::chrono::minutes(2));
    // A first small request, waited for, so that the setup of a first exchange with the server
    // doesn't fall into the first timed round.
    test::wait(g_client->get(QStringLiteral("/ping")));
    tandivo::bench::registerPairedRounds(kPair, kRounds, 1);
    // Needs the rounds to be over: it reads the stalls and the peak they gathered. The child must
    // still be serving, because the screen's measurements load the answer again.
    const int rc = tandivo::bench::runAndPrintRatio(argc, argv, [&base](const tandivo::bench::Times &t) {
        const double ratio = tandivo::bench::medianRatio(t, kPair, kRounds);
        std::printf("longest stalls of a read (ms):");
        for (qint64 s : g_stallsMs)
            std::printf(" %lld", static_cast<long long>(s));
        // A check line holds a name, the measured value and its goal: "12 50" at the end means 12
        // ms measured against a goal of 50.
        std::printf("\ncheck report-answer-read-stall-ms %lld 50\n",
                    static_cast<long long>(*std::max_element(g_stallsMs.begin(), g_stallsMs.end())));
        std::printf("check report-answer-peak-beyond-records-mb %.1f 64\n", g_transientMb);
        const Moving m = moveAmongReports(base);
        std::printf("reports screen: holds %.1f MB once loaded; opening stalled %lld ms at most\n", m.heldMb,
                    static_cast<long long>(m.openStallMs));
        std::printf("moving among 20 reports twice: longest stall %lld ms (%s), peak added %.1f MB\n",
                    static_cast<long long>(m.longestStallMs), qPrintable(m.slowest), m.movingAddedMb);
        std::printf("stock value's tiers and performance's orders: longest stall %lld ms (%s)\n",
                    static_cast<long long>(m.stockFiltersStallMs), qPrintable(m.stockSlowest));
        // The goal is zero because the reports are meant to be drawn from the answer already held,
        // in both passes and in all the tier and order steps.
        std::printf("check reports-moving-requests %d 0\n", m.requests);
        std::printf("check reports-stock-filters-stall-ms %lld 50\n",
                    static_cast<long long>(m.stockFiltersStallMs));
        std::printf("check reports-moving-stall-ms %lld 50\n", static_cast<long long>(m.longestStallMs));
        std::printf("check reports-opening-stall-ms %lld 50\n", static_cast<long long>(m.openStallMs));
        std::printf("check reports-moving-peak-added-mb %.1f 200\n", m.movingAddedMb);
        return ratio;
    });
    // The client goes first, while its server and the application object still exist. The child is
    // then ended and waited for, so it doesn't outlive the benchmark.
    g_client.reset();
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return rc;
}
