// The rentals screen of a hire shop with 100,000 products in the local
// catalogue (one in a hundred hired out), 20,000 rental orders and 50,000
// customers, served by the in-process stand-in on loopback: opened until its
// rows are ready, painted, closed. Against the bare work: the customers and
// the orders received whole, parsed and made into records on one thread, in
// paired rounds.
// Before the rounds, printed as "check" lines (worst of five tries): the
// longest stall of the interface thread while opening; while closing (the
// records let go); while the status filter goes to "Out" and back; over a
// keystroke in the booking form's customer picker; and while 20 lines ask
// for their availability at once (the dates changed).

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "product_texts.h"

#include "core/async.h"
#include "core/json.h"
#include "core/json_writer.h"
#include "core/off_thread.h"
#include "data/local/reference_store.h"
#include "data/remote/api_client.h"
#include "features/rentals/booking/rental_form_dialog.h"
#include "features/rentals/rental_screen.h"
#include "services/rentals/rental_dates.h"
#include "services/catalog/catalog_provider.h"
#include "services/rentals/rental_order.h"
#include "services/scope/app_scope.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"

#include "signed_in_rig.h"
#include "task_wait.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QApplication>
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
using namespace tandivo::rentals;
namespace bj = boost::json;

namespace {

constexpr int kOrders = 20000;
constexpr int kCustomers = 50000;
constexpr int kLines = 20;
constexpr int kRentEvery = 100; // one product in this many is hired out
constexpr auto kLong = std::chrono::minutes(2);

std::string text(std::string_view head, int n)
{
    std::string out(head);
    out.append(std::to_string(n));
    return out;
}

std::string customerName(int i)
{
    return text("Customer number ", i) + " of the hire shop";
}

// Newest first, as the service lists them; those of `status` alone when it is given.
std::string ordersAnswer(std::string_view status = {})
{
    const QDate today = QDate::currentDate();
    static const char *const statuses[] = {"RESERVED", "PICKED_UP", "RETURNED", "CANCELLED"};
    bj::array all;
    all.reserve(kOrders);
    for (int i = kOrders; i > 0; --i) {
        const QDate out = today.addDays(-(kOrders - i) / 20);
        bj::array lines;
        for (int l = 0; l < 2; ++l)
            lines.push_back(bj::object{{"quantity", std::to_string(1 + (i + l) % 5)},
                                       {"description", text("Canopy tent size ", (i + l) % kLines)},
                                       {"days", "3"},
                                       {"lineTotal", 750 + l}});
        if (!status.empty() && status != statuses[i % 4])
            continue;
        bj::object order{{"id", text("rent-", i)},
                         {"orderNo", text("RO-", 100000 + i)},
                         {"status", statuses[i % 4]},
                         {"overdue", i % 17 == 0},
                         {"pickupDate", out.toString(Qt::ISODate).toStdString() + "T09:00:00.000Z"},
                         {"returnDate", out.addDays(3).toString(Qt::ISODate).toStdString() + "T09:00:00.000Z"},
                         {"lines", std::move(lines)},
                         {"total", 1501},
                         {"deposit", 200}};
        if (i % 5)
            order["customer"] = bj::object{{"name", customerName(i % kCustomers)}};
        else
            order["customer"] = nullptr;
        all.push_back(std::move(order));
    }
    return json::writeJson(bj::value(std::move(all)));
}

std::string customersAnswer()
{
    bj::array all;
    all.reserve(kCustomers);
    for (int i = 0; i < kCustomers; ++i)
        all.push_back(bj::object{{"id", text("c-", i)},
                                 {"name", customerName(i)},
                                 {"phone", text("024 ", 1000000 + i)}});
    return json::writeJson(bj::value(std::move(all)));
}

std::string productId(int i)
{
    return text("prd_", 100000 + i);
}

// The catalogue's text of product i, hired out when i is a multiple of kRentEvery.
QString productText(int i)
{
    const std::string &plain = bench::productTexts()[size_t(i)];
    if (i % kRentEvery)
        return QString::fromStdString(plain);
    bj::object o = json::parse(plain).as_object();
    o["canRent"] = true;
    o["rentalPricePerDay"] = 250;
    o["rentalUnits"] = 40;
    return QString::fromStdString(json::writeJson(bj::value(std::move(o))));
}

struct HireShop : test::SignedInRig
{
    HireShop(const std::string &orders, const std::string &customers)
        : test::SignedInRig(QStringLiteral("ADMIN")), picked(ordersAnswer("PICKED_UP"))
    {
        client.setTimeout(kLong);
        db::ReferenceData data;
        for (int i = 0; i < bench::productCount; ++i)
            data.products.push_back(
                db::CachedProductsCompanion::insert(QString::fromStdString(productId(i)), productText(i)));
        test::wait(db::ReferenceStore(database).replaceAll(std::move(data)), std::chrono::minutes(5));
        test::wait(scope.shared<catalog::CatalogProvider>().load(), std::chrono::minutes(5));
        server.reply("GET", "/settings", test::Reply::json(R"({"currency":"GHS","businessType":"Rental"})"));
        server.route("GET", "/rentals", [&orders, this](const test::RecordedRequest &r) {
            return test::Reply::json(r.param("status") == "PICKED_UP" ? picked : orders);
        });
        server.reply("GET", "/customers", test::Reply::json(customers));
        server.reply("GET", "/rentals/availability", test::Reply::json(R"({"available":40})"));
        test::wait(scope.settings().load());
        navigator.push(new QWidget);
    }

    const std::string picked; // the answer to the "Out" chip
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

std::unique_ptr<HireShop> g_shop;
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

bool ready(RentalScreen *screen)
{
    return screen->orders().size() == kOrders && screen->customers().size() == kCustomers;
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
    HireShop &s = *g_shop;
    const bench::StallWatch watch;
    const WorkWatch work;
    QElapsedTimer took;
    took.start();
    auto *screen = s.open<RentalScreen>();
    waitFor([screen] { return ready(screen); }, "the rentals screen");
    s.navigator.render(g_canvas);
    if (worst) {
        worst->readyMs = std::max(worst->readyMs, took.elapsed());
        worst->stallMs = std::max(worst->stallMs, watch.longestStallMs());
        worst->workMs = std::max(worst->workMs, work.longestWorkMs());
    }
    const bench::StallWatch closing;
    s.closeTop();
    QCoreApplication::processEvents();
    while (releasesRunning() > 0) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
    if (worst)
        worst->closeStallMs = std::max(worst->closeStallMs, closing.longestStallMs());
}

void BM_OpenRentalScreen(benchmark::State &state)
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

template <typename R> QList<R> bareRead(const QString &path)
{
    const bj::value all = json::parse(test::wait(receiveWhole(g_shop->client, path), kLong));
    QList<R> records;
    records.reserve(qsizetype(all.as_array().size()));
    for (const bj::value &o : all.as_array())
        records.append(R::fromJson(o.as_object()));
    return records;
}

// What the screen reads: the customers and the orders.
void BM_BareReceiveAndParse(benchmark::State &state)
{
    for (auto _ : state) {
        const QList<Customer> customers = bareRead<Customer>(QStringLiteral("/customers"));
        const QList<RentalOrder> orders = bareRead<RentalOrder>(QStringLiteral("/rentals"));
        benchmark::DoNotOptimize(customers);
        benchmark::DoNotOptimize(orders);
    }
}

// The longest stall while the "Out" chip is chosen and then "All" again,
// each until its orders show, worst of `tries`; `work`: the most the
// interface thread ran between two beats meanwhile.
qint64 filterRounds(RentalScreen *screen, int tries, qint64 *work = nullptr)
{
    constexpr qsizetype out = kOrders / 4;
    qint64 worst = 0;
    for (int i = 0; i < tries; ++i) {
        const bench::StallWatch watch;
        const WorkWatch working;
        screen->findChild<QPushButton *>(QStringLiteral("statusChips_PICKED_UP"))->click();
        waitFor([screen] { return screen->filter() == u"PICKED_UP" && screen->orders().size() == out; },
                "the orders out");
        screen->findChild<QPushButton *>(QStringLiteral("statusChips_ALL"))->click();
        waitFor([screen] { return screen->filter().isEmpty() && screen->orders().size() == kOrders; },
                "every order");
        worst = std::max(worst, watch.longestStallMs());
        if (work)
            *work = std::max(*work, working.longestWorkMs());
    }
    return worst;
}

// The customer picker with its rows open: Down opens them once the
// customers are made into rows (off the interface thread).
void openCustomerRows(SearchPickerField *picker)
{
    picker->lineEdit()->setFocus();
    waitFor(
        [picker] {
            if (picker->rowList() && picker->rowList()->isVisible() && picker->rowList()->rows().size() > 1)
                return true;
            QTest::keyClick(picker->lineEdit(), Qt::Key_Down);
            QTest::qWait(20);
            return false;
        },
        "the customer picker");
}

// The first row that holds a customer (the "Walk-in" row comes before them).
QString firstCustomerRow(const PickRowList *rows)
{
    for (const PickRow &row : rows->rows())
        if (row.kind == PickRow::Kind::item)
            return row.title;
    return QString();
}

// The longest stall over a keystroke in the customer picker ("number 4" and
// a digit: about 1,100 names hold it), worst of `tries`.
qint64 customerKeystrokes(SearchPickerField *picker, int tries)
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
                return rows && rows->isVisible() && firstCustomerRow(rows).contains(query);
            },
            "the picker's rows");
        worst = std::max(worst, watch.longestStallMs());
    }
    return worst;
}

// The longest stall while every one of 20 lines asks again for the units
// free (the dates moved a day), until all answered; worst of `tries`.
qint64 availabilityAsks(RentalFormDialog *form, int tries)
{
    while (form->lineCount() < kLines)
        form->addLine();
    for (int i = 0; i < kLines; ++i)
        form->chooseItem(i, QString::fromStdString(productId(i * kRentEvery)));
    const auto allAnswered = [form] {
        for (int i = 0; i < kLines; ++i)
            if (form->availabilityText(i) != QStringLiteral("40 available"))
                return false;
        return true;
    };
    waitFor(allAnswered, "the first availability");
    qint64 worst = 0;
    for (int i = 0; i < tries; ++i) {
        RentalDates moved = withEndDay(form->dates(), form->dates().end.date().addDays(1));
        const bench::StallWatch watch;
        form->setDates(std::move(moved));
        waitFor(allAnswered, "the availability of every line");
        worst = std::max(worst, watch.longestStallMs());
    }
    return worst;
}

constexpr int kRounds = 5;
const bench::Pair kPair{"BM_OpenRentalScreen", BM_OpenRentalScreen, "BM_BareReceiveAndParse",
                        BM_BareReceiveAndParse};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::string orders = ordersAnswer();
    const std::string customers = customersAnswer();
    std::printf("answers: %d rental orders, %.1f MB; %d customers, %.1f MB\n", kOrders, double(orders.size()) / 1e6,
                kCustomers, double(customers.size()) / 1e6);
    g_shop = std::make_unique<HireShop>(orders, customers);
    QPixmap canvas(1366, 768);
    g_canvas = &canvas;
    g_shop->navigator.activateWindow();
    (void)QTest::qWaitForWindowActive(&g_shop->navigator);

    // The first round makes what every later one reuses (fonts, styles).
    openRound(nullptr);
    Opening opening;
    for (int i = 0; i < 5; ++i)
        openRound(&opening);

    auto *screen = g_shop->open<RentalScreen>();
    waitFor([screen] { return ready(screen); }, "the rentals screen");
    filterRounds(screen, 1); // warm
    qint64 filterWork = 0;
    const qint64 filterStall = filterRounds(screen, 5, &filterWork);
    startDetached(screen->newRental());
    RentalFormDialog *form = nullptr;
    waitFor([&] { return (form = screen->findChild<RentalFormDialog *>()) != nullptr; }, "the booking form");
    auto *picker = form->findChild<SearchPickerField *>(QStringLiteral("rentalCustomer"));
    openCustomerRows(picker);
    customerKeystrokes(picker, 3); // warm: the list made, fonts
    const qint64 pickerStall = customerKeystrokes(picker, 5);
    picker->lineEdit()->clear();
    const qint64 askStall = availabilityAsks(form, 5);
    form->reject();
    g_shop->closeTop();
    QCoreApplication::processEvents();

    std::printf("rentals screen over %d orders, %d customers and %d products (%d hired out): ready in %lld ms, "
                "longest stall %lld ms opening, %lld ms closing, %lld ms changing the filter, %lld ms over a customer picker keystroke, %lld ms while %d lines "
                "ask for availability\nthe interface thread's own longest work between two beats: %lld ms opening, %lld ms "
                "changing the filter\n",
                kOrders, kCustomers, bench::productCount, bench::productCount / kRentEvery,
                static_cast<long long>(opening.readyMs), static_cast<long long>(opening.stallMs),
                static_cast<long long>(opening.closeStallMs), static_cast<long long>(filterStall), static_cast<long long>(pickerStall),
                static_cast<long long>(askStall), kLines, static_cast<long long>(opening.workMs),
                static_cast<long long>(filterWork));
    bench::registerPairedRounds(kPair, kRounds, 3);
    const int code = bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) {
        std::printf("check rentals-open-stall-ms %lld 50\n", static_cast<long long>(opening.stallMs));
        std::printf("check rentals-close-stall-ms %lld 50\n", static_cast<long long>(opening.closeStallMs));
        std::printf("check rentals-filter-stall-ms %lld 50\n", static_cast<long long>(filterStall));
        std::printf("check rentals-customer-keystroke-stall-ms %lld 50\n", static_cast<long long>(pickerStall));
        std::printf("check rentals-availability-stall-ms %lld 50\n", static_cast<long long>(askStall));
        return bench::medianRatio(t, kPair, kRounds);
    });
    g_shop.reset();
    return code;
}
