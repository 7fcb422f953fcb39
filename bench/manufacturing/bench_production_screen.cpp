// The production screen of a factory with 100,000 products in the local
// catalogue and 20,000 production runs (each with its materials), served by
// the in-process stand-in on loopback: opened until its rows, band and "New
// run" are ready, painted, closed. Against the bare work: the runs received
// whole, parsed and made into records on one thread, in paired rounds.
// Before the rounds, printed as "check" lines (worst of five tries): the time
// from opening to ready (at most 1 s) and the longest stall of the interface
// thread meanwhile, and while it closes (the runs let go); the longest stall
// over a keystroke in the new run's product picker; the longest stall over a keystroke in the quantity while a
// recipe of 200 materials is chosen (its estimate worked out again); and the
// peak memory the opening rounds added.

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "product_texts.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "data/local/reference_store.h"
#include "data/remote/api_client.h"
#include "features/manufacturing/production_screen.h"
#include "features/manufacturing/runs/new_run_sheet.h"
#include "services/catalog/catalog_provider.h"
#include "services/manufacturing/production_records.h"
#include "services/scope/app_scope.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"

#include "signed_in_rig.h"
#include "task_wait.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tandivo;
namespace bj = boost::json;

namespace {

constexpr int kRuns = 20000;
constexpr int kMaterials = 200;
constexpr int kMadeProduct = 77777; // what the big recipe makes
constexpr auto kLong = std::chrono::minutes(2);

std::string text(std::string_view head, int n)
{
    std::string out(head);
    out.append(std::to_string(n));
    return out;
}

std::string productId(int i)
{
    return text("prd_", 100000 + i);
}

std::string productName(int i)
{
    std::string out = text("Product number ", i);
    out.append(" with a longer display name");
    return out;
}

// Newest first, as the service lists them: a few drafts, some cancelled.
std::string runsAnswer()
{
    const QDate today = QDate::currentDate();
    bj::array all;
    all.reserve(kRuns);
    for (int i = kRuns; i > 0; --i) {
        const int made = (i * 37) % 5000;
        const char *status = i > kRuns - 30 ? "DRAFT" : i % 41 == 0 ? "CANCELLED" : "COMPLETED";
        const double good = 50 + i % 200;
        const double waste = i % 7;
        bj::array inputs;
        for (int m = 0; m < 3; ++m)
            inputs.push_back(bj::object{{"productId", productId(5000 + (i + m) % 3000)},
                                        {"product", bj::object{{"name", productName(5000 + (i + m) % 3000)}, {"unit", "kg"}}},
                                        {"quantity", 2.5 + m},
                                        {"unitCost", 1.25 + (i + m) % 9}});
        const QDate day = today.addDays(-(kRuns - i) / 20);
        all.push_back(bj::object{{"id", text("run-", i)},
                                 {"runNo", text("PR-", 100000 + i)},
                                 {"status", status},
                                 {"date", day.toString(Qt::ISODate).toStdString() + "T09:30:00.000"},
                                 {"productId", productId(made)},
                                 {"product", bj::object{{"name", productName(made)}}},
                                 {"recipeId", text("rec-", i % 50)},
                                 {"recipe", bj::object{{"name", text("Mix ", i % 50)}}},
                                 {"batchNo", i % 3 ? bj::value(text("B-", i)) : bj::value(nullptr)},
                                 {"notes", nullptr},
                                 {"plannedQty", good + waste},
                                 {"goodQty", good},
                                 {"wasteQty", waste},
                                 {"materialCost", 120.5 + i % 40},
                                 {"labourCost", 20},
                                 {"overheadCost", 5},
                                 {"unitCost", 2.75},
                                 {"inputs", std::move(inputs)}});
    }
    return json::writeJson(bj::value(std::move(all)));
}

// Fifty small recipes and the big one.
std::string recipesAnswer()
{
    bj::array all;
    for (int r = 0; r < 50; ++r) {
        bj::array items;
        for (int m = 0; m < 4; ++m)
            items.push_back(bj::object{{"productId", productId(5000 + r * 4 + m)},
                                       {"quantity", 1 + m},
                                       {"product", bj::object{{"costPrice", 2.5}}}});
        all.push_back(bj::object{{"id", text("rec-", r)},
                                 {"productId", productId((r * 37) % 5000)},
                                 {"name", text("Mix ", r)},
                                 {"outputQty", 10},
                                 {"product", bj::object{{"name", productName((r * 37) % 5000)}}},
                                 {"items", std::move(items)}});
    }
    bj::array items;
    for (int m = 0; m < kMaterials; ++m)
        items.push_back(bj::object{{"productId", productId(10000 + m)},
                                   {"quantity", 0.5 + m % 9},
                                   {"product", bj::object{{"costPrice", 1.5 + m % 13}}}});
    all.push_back(bj::object{{"id", "rec-big"},
                             {"productId", productId(kMadeProduct)},
                             {"name", "Big batch"},
                             {"outputQty", 40},
                             {"product", bj::object{{"name", productName(kMadeProduct)}}},
                             {"items", std::move(items)}});
    return json::writeJson(bj::value(std::move(all)));
}

struct Factory : test::SignedInRig
{
    Factory(const std::string &runs, const std::string &recipes) : test::SignedInRig(QStringLiteral("ADMIN"))
    {
        client.setTimeout(kLong);
        db::ReferenceData data;
        const std::vector<std::string> &texts = bench::productTexts();
        for (int i = 0; i < bench::productCount; ++i)
            data.products.push_back(db::CachedProductsCompanion::insert(QString::fromStdString(productId(i)),
                                                                        QString::fromStdString(texts[size_t(i)])));
        test::wait(db::ReferenceStore(database).replaceAll(std::move(data)), std::chrono::minutes(5));
        test::wait(scope.shared<catalog::CatalogProvider>().load(), std::chrono::minutes(5));
        server.reply("GET", "/settings", test::Reply::json(R"({"currency":"GHS","shopName":"Osu Bakery"})"));
        server.reply("GET", "/manufacturing/runs", test::Reply::json(runs));
        server.reply("GET", "/manufacturing/recipes", test::Reply::json(recipes));
        test::wait(scope.settings().load());
        navigator.push(new QWidget);
    }
};

// Beside a StallWatch: the most the interface thread itself ran between two
// beats (its own CPU time). A stall far longer than that is time the machine
// gave to other threads and programs, not work of the screen.
class WorkWatch
{
public:
    WorkWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = cpuUs();
            m_longestUs = std::max(m_longestUs, now - m_lastUs);
            m_lastUs = now;
        });
        m_lastUs = cpuUs();
        m_timer.start();
    }
    qint64 longestWorkMs() const { return std::max(m_longestUs, cpuUs() - m_lastUs) / 1000; }

private:
    static qint64 cpuUs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    }
    QTimer m_timer;
    qint64 m_lastUs = 0;
    qint64 m_longestUs = 0;
};

std::unique_ptr<Factory> g_factory;
QPixmap *g_canvas = nullptr;

void waitFor(const std::function<bool()> &ready, const char *what)
{
    QElapsedTimer waited;
    waited.start();
    while (!ready()) {
        if (waited.elapsed() > 120000) {
            std::fprintf(stderr, "waited two minutes for %s\n", what);
            std::abort();
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
        // As the application's own loop does (and QTest::qWait): what went
        // deleteLater goes now, not all at once when the screen closes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool ready(manufacturing::ProductionScreen *screen, const QPushButton *newRun)
{
    return screen->runs().size() == kRuns && newRun->isEnabled();
}

struct Opening
{
    qint64 readyMs = 0;
    qint64 stallMs = 0;
    qint64 closeStallMs = 0;
    qint64 workMs = 0; // the most the interface thread ran between two beats while opening
};

// Opened until ready, painted and closed; what it took when asked.
void openRound(Opening *worst)
{
    Factory &f = *g_factory;
    const bench::StallWatch watch;
    const WorkWatch work;
    QElapsedTimer took;
    took.start();
    auto *screen = f.open<manufacturing::ProductionScreen>();
    auto *newRun = screen->findChild<QPushButton *>(QStringLiteral("newRun"));
    waitFor([screen, newRun] { return ready(screen, newRun); }, "the production screen");
    f.navigator.render(g_canvas);
    if (worst) {
        worst->readyMs = std::max(worst->readyMs, took.elapsed());
        worst->stallMs = std::max(worst->stallMs, watch.longestStallMs());
        worst->workMs = std::max(worst->workMs, work.longestWorkMs());
    }
    const bench::StallWatch closing;
    f.closeTop();
    QCoreApplication::processEvents();
    while (releasesRunning() > 0) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
    if (worst)
        worst->closeStallMs = std::max(worst->closeStallMs, closing.longestStallMs());
}

void BM_OpenProductionScreen(benchmark::State &state)
{
    for (auto _ : state)
        openRound(nullptr);
}

QCoro::Task<QByteArray> receiveWhole(ApiClient &client, QString path)
{
    auto body = std::make_shared<QByteArray>();
    BodySink keep = [body](QByteArray chunk) -> QCoro::Task<> {
        body->append(chunk);
        co_return;
    };
    co_await client.getStreamed(path, {}, std::move(keep));
    co_return std::move(*body);
}

void BM_BareReceiveAndParse(benchmark::State &state)
{
    ApiClient &client = g_factory->client;
    for (auto _ : state) {
        const bj::value all = json::parse(test::wait(receiveWhole(client, QStringLiteral("/manufacturing/runs")), kLong));
        QList<ProductionRun> runs;
        runs.reserve(qsizetype(all.as_array().size()));
        for (const bj::value &r : all.as_array())
            runs.append(ProductionRun::fromJson(r.as_object()));
        benchmark::DoNotOptimize(runs);
    }
}

// The new run sheet over the screen's products and recipes, its picker ready.
manufacturing::NewRunSheet *openNewRun(manufacturing::ProductionScreen *screen)
{
    auto *sheet = new manufacturing::NewRunSheet(screen, ProductionService(g_factory->client, g_factory->engine), screen->products(), screen->recipes());
    sheet->open();
    auto *picker = sheet->findChild<SearchPickerField *>(QStringLiteral("runProduct"));
    picker->lineEdit()->setFocus();
    // Down opens the rows once the products are ready.
    waitFor(
        [picker] {
            if (picker->rowList() && picker->rowList()->isVisible())
                return true;
            QTest::keyClick(picker->lineEdit(), Qt::Key_Down);
            QTest::qWait(20);
            return false;
        },
        "the product picker");
    return sheet;
}

// The longest stall over a keystroke in the product picker ("number 4" and a
// digit: about 1,100 names hold it), worst of `tries`.
qint64 pickerKeystrokes(SearchPickerField *picker, int tries)
{
    qint64 worst = 0;
    for (int i = 0; i < tries; ++i) {
        const int digit = 1 + i % 9;
        const QString query = QStringLiteral("number 4%1").arg(digit);
        picker->lineEdit()->setText(QStringLiteral("number 4"));
        const bench::StallWatch watch;
        QTest::keyClick(picker->lineEdit(), Qt::Key(Qt::Key_0 + digit));
        waitFor(
            [&] {
                const PickRowList *rows = picker->rowList();
                return rows && rows->isVisible() && !rows->rows().isEmpty() &&
                       rows->rows().first().title.contains(query);
            },
            "the picker's rows");
        worst = std::max(worst, watch.longestStallMs());
    }
    return worst;
}

// The longest stall over a keystroke in the good units while the recipe of
// 200 materials is chosen, worst of `tries`.
qint64 estimateKeystrokes(manufacturing::NewRunSheet *sheet, int tries)
{
    auto *picker = sheet->findChild<SearchPickerField *>(QStringLiteral("runProduct"));
    picker->lineEdit()->setText(QStringLiteral("number 77777 "));
    QTest::keyClick(picker->lineEdit(), Qt::Key_W);
    waitFor([picker] { return picker->rowList() && picker->rowList()->rows().size() == 1; }, "the made product");
    QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
    waitFor([sheet] { return sheet->offered().size() == 1; }, "the big recipe offered");
    sheet->findChild<QComboBox *>(QStringLiteral("runRecipe"))->setCurrentIndex(0);
    auto *good = sheet->findChild<QLineEdit *>(QStringLiteral("runGood"));
    good->setFocus();
    qint64 worst = 0;
    for (int i = 0; i < tries; ++i) {
        good->clear();
        const double before = sheet->estimate();
        const bench::StallWatch watch;
        QTest::keyClick(good, Qt::Key(Qt::Key_1 + i % 9));
        waitFor([&] { return sheet->estimate() != before; }, "the estimate");
        QCoreApplication::processEvents();
        worst = std::max(worst, watch.longestStallMs());
    }
    return worst;
}

constexpr int kRounds = 5;
const bench::Pair kPair{"BM_OpenProductionScreen", BM_OpenProductionScreen, "BM_BareReceiveAndParse",
                        BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::string runs = runsAnswer();
    std::printf("answers: %d runs, %.1f MB; %d products in the catalogue\n", kRuns, double(runs.size()) / 1e6,
                bench::productCount);
    g_factory = std::make_unique<Factory>(runs, recipesAnswer());
    QPixmap canvas(1366, 768);
    g_canvas = &canvas;
    g_factory->navigator.activateWindow();
    (void)QTest::qWaitForWindowActive(&g_factory->navigator);

    // The first round makes what every later one reuses (fonts, styles).
    openRound(nullptr);
    Opening opening;
    double peakMb = 0;
    {
        const bench::PeakWatch peak;
        for (int i = 0; i < 5; ++i)
            openRound(&opening);
        peakMb = peak.peakAddedMb();
    }

    // For comparison: the longest stall while the runs are only received and
    // parsed on this thread is all parse; while waiting between chunks it is
    // what a busy machine takes from the thread.
    qint64 bareStall = 0;
    for (int i = 0; i < 5; ++i) {
        const bench::StallWatch watch;
        test::wait(receiveWhole(g_factory->client, QStringLiteral("/manufacturing/runs")), kLong);
        bareStall = std::max(bareStall, watch.longestStallMs());
    }

    auto *screen = g_factory->open<manufacturing::ProductionScreen>();
    auto *newRun = screen->findChild<QPushButton *>(QStringLiteral("newRun"));
    waitFor([screen, newRun] { return ready(screen, newRun); }, "the production screen");
    manufacturing::NewRunSheet *sheet = openNewRun(screen);
    auto *picker = sheet->findChild<SearchPickerField *>(QStringLiteral("runProduct"));
    pickerKeystrokes(picker, 3); // warm: the list made, fonts
    const qint64 pickerStall = pickerKeystrokes(picker, 5);
    const qint64 estimateStall = estimateKeystrokes(sheet, 5);
    const QString estimate = sheet->findChild<QLabel *>(QStringLiteral("estimateText"))->text();
    sheet->reject();
    g_factory->closeTop();
    QCoreApplication::processEvents();

    std::printf("production screen over %d runs and %d products: ready in %lld ms, longest stall %lld ms opening, %lld ms closing, "
                "%lld ms over a picker keystroke, %lld ms over a keystroke with %d materials estimated; peak added "
                "%.1f MB over five openings; %lld ms receiving the runs alone\nthe interface thread's own longest work "
                "between two beats while opening: %lld ms\nestimate reads \"%s\"\n",
                kRuns, bench::productCount, static_cast<long long>(opening.readyMs),
                static_cast<long long>(opening.stallMs), static_cast<long long>(opening.closeStallMs),
                static_cast<long long>(pickerStall),
                static_cast<long long>(estimateStall), kMaterials, peakMb, static_cast<long long>(bareStall),
                static_cast<long long>(opening.workMs), qPrintable(estimate));
    bench::registerPairedRounds(kPair, kRounds, 3);
    const int code = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check production-ready-ms %lld 1000\n", static_cast<long long>(opening.readyMs));
        std::printf("check production-open-stall-ms %lld 50\n", static_cast<long long>(opening.stallMs));
        std::printf("check production-close-stall-ms %lld 50\n", static_cast<long long>(opening.closeStallMs));
        std::printf("check production-picker-keystroke-stall-ms %lld 50\n", static_cast<long long>(pickerStall));
        std::printf("check production-estimate-keystroke-stall-ms %lld 50\n", static_cast<long long>(estimateStall));
        std::printf("check production-peak-added-mb %.1f 300\n", peakMb);
        return bench::medianRatio(t, kPair, kRounds);
    });
    g_factory.reset();
    return code;
}
