// The cashier's and the owner's journeys through the application window at
// shop scale, made as main() makes it, against the stand-in process grown to
// 100,000 products (--demo-scale: 50,000 customers, 5,000 suppliers, 500
// open orders, 20,000 goods receipts, 50,000 cash entries, 100,000 stock
// movements, 200,000 activity-log rows) and given 60,000 sales documents:
// start with the catalogue stored to the till usable, open the till again,
// scan, complete a sale and start the next, open the customer book and
// search it, open the sales list; then the owner's week in the back office,
// twice: Products & Stock (the product list, every segment, labels, a
// stocktake started), purchasing (Suppliers, Orders, "On order", Goods In,
// Received, Pay Supplier with one supplier's bills, Shipments), the cash
// book (the books, a ledger, its report), settings and its users, the
// activity log; each screen left. Each step prints its time and the longest
// the interface thread went without turning (a 10 ms heartbeat) as check
// lines against the goals: no stall over 50 ms, the till open within 1 s of
// the click, the product list within 1 s of opening Products & Stock, the
// next order ready within 100 ms of the last sale; a back office step's
// stall counts a settle window after it too. Also checked: the peak
// resident memory of the tour from the start with the catalogue stored
// (under 600 MB), and what the second back-office tour added (under 20 MB).
// The ratio printed last is the largest share of a goal any step used (over
// 1: a goal was missed).
//
//   TANDIVO_JOURNEY_SCALE=2000 bench_app_journey   (a quick look at small scale)
//   TANDIVO_JOURNEY_STORE=/tmp/journey bench_app_journey  (the grown store kept
//     there and taken again by the next run of the same scale)
//   TANDIVO_JOURNEY_TRACE=1 bench_app_journey      (every gap over 20 ms and the
//     start's phases on stderr, in CLOCK_MONOTONIC ms, to lay beside
//     `perf record -k CLOCK_MONOTONIC`)

#include "app/app_services.h"
#include "app/main_window.h"
#include "app/pos_app.h"
#include "core/async.h"
#include "core/heap_reuse.h"
#include "core/off_thread.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/catalogue/product_area.h"
#include "features/pos/catalogue/product_tile_model.h"
#include "features/pos/checkout/payment_dialog.h"
#include "features/pos/pos_screen.h"
#include "features/purchasing/orders/purchase_orders_list.h"
#include "features/purchasing/purchase_screen.h"
#include "features/purchasing/received/received_page.h"
#include "features/purchasing/suppliers/pay_supplier_page.h"
#include "features/stock/catalogue/catalog_model.h"
#include "features/stock/catalogue/product_catalog.h"
#include "features/stock/counts/stock_count_screen.h"
#include "features/stock/counts/stocktake_screen.h"
#include "features/stock/labels/barcode_labels_dialog.h"
#include "features/stock/stock_screen.h"
#include "platform/memory_credential_store.h"
#include "platform/preferences.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "services/sync/sync_service.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/audit_route_types.h"
#include "shared/ui/record_list_view.h"

#include "data/remote/api_client.h"

#include "event_turns.h"
#include "heap_arenas.h"
#include "stall_sampler.h"
#include "standin_process.h"
#include "task_wait.h"
#include "test_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace tandivo;
using namespace tandivo::test;

namespace {

constexpr double kStallGoalMs = 50;
constexpr double kTillOpenGoalMs = 1000;
constexpr double kProductListGoalMs = 1000;
constexpr double kNextOrderGoalMs = 100;
constexpr int kDocuments = 60000;
constexpr qint64 kTracedGapNs = 20'000'000;
// The heartbeat turns every 10 ms: a gap past this is sampled.
constexpr double kSampledGapMs = 25;
// What a back-office step leaves to run after it (a free, a trim, a paint) counts in its stall.
constexpr int kSettleMs = 500;
constexpr double kPeakGoalMb = 600;
constexpr double kSecondTourGoalMb = 20;

const bool g_trace = qEnvironmentVariableIsSet("TANDIVO_JOURNEY_TRACE");

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void mark(const char *what)
{
    if (g_trace)
        std::fprintf(stderr, "trace %.3f %s\n", monotonicMs(), what);
}

// The interface thread's turns: a 10 ms timer whose longest gap is the
// longest the thread did not turn.
class Heartbeat
{
public:
    Heartbeat() : m_sampler(kSampledGapMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (g_trace && now - m_last > kTracedGapNs)
                std::fprintf(stderr, "trace %.3f gap %.1f ms\n", monotonicMs(), double(now - m_last) / 1e6);
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            m_sampler.turned();
        });
        m_clock.start();
        m_last = m_clock.nsecsElapsed();
        m_timer.start();
    }
    void restart()
    {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
        m_sampler.turned();
        m_sampler.startStep();
    }
    // What the thread was doing in the step's gaps, when one was over the goal.
    void explain(const std::string &step) const
    {
        if (longestMs() > kStallGoalMs)
            m_sampler.report(step);
    }
    double longestMs() const { return double(std::max(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6; }

private:
    StallSampler m_sampler;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Check
{
    std::string what;
    double value;
    double most;
};

std::vector<Check> g_checks;

void check(const std::string &what, double value, double most)
{
    g_checks.push_back({what, value, most});
    std::printf("check %s %.1f %.0f\n", what.c_str(), value, most);
    std::fflush(stdout);
}

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Where the memory went after a step: resident, its peak so far, and the
// heap's blocks in use and free (free ones may have been handed back).
void printMemory(const std::string &step)
{
    double inUseMb = 0;
    double freeMb = 0;
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    inUseMb = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    freeMb = double(heap.fordblks) / (1024.0 * 1024.0);
#endif
    std::printf("memory %s rss %.0f peak %.0f in_use %.0f free %.0f\n", step.c_str(), statusMb("VmRSS"),
                statusMb("VmHWM"), inUseMb, freeMb);
}

// One step of a journey: timed from its start to the moment its end holds.
class Step
{
public:
    Step(Heartbeat &beat, std::string name) : m_beat(beat), m_name(std::move(name))
    {
        m_beat.restart();
        m_clock.start();
    }
    // Ends the step when `done` holds; prints its time (against `goalMs`
    // when it has one) and its longest stall. False on the time-out.
    bool until(const std::function<bool()> &done, int timeoutMs, double goalMs = 0)
    {
        const bool held = turnUntil(done, timeoutMs);
        const double ms = double(m_clock.nsecsElapsed()) / 1e6;
        if (!held)
            std::printf("step %s did not end within %d ms\n", m_name.c_str(), timeoutMs);
        if (goalMs > 0)
            check(m_name + "_ms", held ? ms : double(timeoutMs), goalMs);
        else
            std::printf("step %s_ms %.1f\n", m_name.c_str(), ms);
        check(m_name + "_stall_ms", m_beat.longestMs(), kStallGoalMs);
        m_beat.explain(m_name);
        printMemory(m_name);
        return held;
    }
    // As until(), and the stall over a settle window after the end too.
    bool settled(const std::function<bool()> &done, int timeoutMs)
    {
        const bool held = turnUntil(done, timeoutMs);
        const double ms = double(m_clock.nsecsElapsed()) / 1e6;
        QElapsedTimer settling;
        settling.start();
        turnUntil([&] { return settling.elapsed() >= kSettleMs; }, kSettleMs * 10);
        std::printf("step %s_ms %.1f%s\n", m_name.c_str(), ms, held ? "" : " (did not end)");
        check(m_name + "_stall_ms", m_beat.longestMs(), kStallGoalMs);
        m_beat.explain(m_name);
        printMemory(m_name);
        if (!held)
            check(m_name + "_did_not_end", 1, 0);
        return held;
    }

private:
    Heartbeat &m_beat;
    std::string m_name;
    QElapsedTimer m_clock;
};

template <typename T = QWidget> T *shown(const char *name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == QLatin1String(name))
            if (auto *t = qobject_cast<T *>(top))
                return t;
        for (T *w : top->findChildren<T *>(QLatin1String(name))) {
            if (w->isVisible())
                return w;
        }
    }
    return nullptr;
}

QPushButton *homeTile(QWidget *home, const QString &title)
{
    if (!home)
        return nullptr;
    for (auto *tile : home->findChildren<QPushButton *>(QStringLiteral("homeTile"))) {
        auto *label = tile->findChild<QLabel *>(QStringLiteral("homeTileTitle"));
        if (label && label->text() == title)
            return tile;
    }
    return nullptr;
}

// Keys as a wedge scanner sends them: 5 ms apart by their time stamps, to
// the focused widget (`unfocused` when none has the focus).
void scanCode(const QString &code, QWidget *unfocused)
{
    quint64 at = quint64(QDateTime::currentMSecsSinceEpoch());
    auto send = [&](int key, const QString &text) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, key, Qt::NoModifier, text);
            e.setTimestamp(at);
            QWidget *to = QApplication::focusWidget();
            QApplication::sendEvent(to ? to : unfocused, &e);
        }
        at += 5;
    };
    for (const QChar c : code)
        send(Qt::Key_0 + c.digitValue(), QString(c));
    send(Qt::Key_Return, QStringLiteral("\r"));
}

// The stand-in's demo sales documents, copied until there are `count`.
void addDocuments(const QString &dataDir, int count)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("standin"));
        db.setDatabaseName(dataDir + QStringLiteral("/standin.sqlite"));
        if (!db.open())
            qFatal("cannot open the stand-in's store");
        QSqlQuery q(db);
        const bool ok = q.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                           "demo(k, json) AS (SELECT row_number() OVER (ORDER BY id) - 1, json FROM records "
                           "WHERE kind = 'sales_order'), "
                           "c(total) AS (SELECT count(*) FROM demo) "
                           "INSERT INTO records(kind, id, json) SELECT 'sales_order', 'so-bench-' || i, "
                           "json_set(demo.json, '$.id', 'so-bench-' || i, '$.orderNo', 'INV-B' || i) "
                           "FROM n, c, demo WHERE demo.k = n.i % c.total")
                .arg(count));
        if (!ok)
            qFatal("could not add documents: %s", qPrintable(q.lastError().text()));
        // Purchasing shows its Shipments section.
        if (!q.exec(QStringLiteral("UPDATE settings SET json = json_set(json, '$.shipmentsEnabled', "
                                   "json('true')) WHERE id = 1")))
            qFatal("could not turn shipments on: %s", qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("standin"));
}

// The application as main() makes it, on a home and credential store that outlive it.
struct App
{
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PosApp> root;

    App(platform::Preferences &prefs, platform::CredentialStore &store, const QString &baseUrl)
    {
        mark("services");
        services = wait(AppServices::start(prefs, store, baseUrl));
        mark("window");
        window = std::make_unique<MainWindow>();
        window->resize(1366, 768);
        root = std::make_unique<PosApp>(services->scope(), *window, QUrl());
        mark("show");
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
        mark("root start");
        root->start();
        mark("root started");
    }
    ~App()
    {
        root.reset();
        window.reset();
        services->syncService().stop();
        turnUntil([this] { return services->api().unfinished() == 0 && !services->syncService().isBusy(); },
                  120000);
    }

    QWidget *top() const { return window->navigator()->top(); }
    bool atHome() const { return top() && top()->objectName() == u"homeScreen"; }
    pos::PosScreen *till() const { return qobject_cast<pos::PosScreen *>(top()); }

    // The till sells: its products shown, no question above it (the shift's
    // opening question is answered "Not now" when it comes).
    bool tillUsable() const
    {
        if (auto *notNow = shown<QAbstractButton>("notNow"))
            notNow->click();
        pos::PosScreen *t = till();
        if (!t || shown<QDialog>("shiftDialog"))
            return false;
        auto *pages = t->findChild<QStackedWidget *>(QStringLiteral("tillPages"));
        return pages && pages->currentWidget()->objectName() == u"sellingLayout" &&
               t->productArea()->model()->rowCount() > 0;
    }
};

bool signInOnScreen(App &app)
{
    if (!turnUntil([&] { return shown<QLineEdit>("email") != nullptr; }, 60000))
        return false;
    QTest::keyClicks(shown<QLineEdit>("email"), QString::fromStdString(kDemoAdmin));
    QTest::keyClicks(shown<QLineEdit>("password"), QStringLiteral("demo1234"));
    QTest::mouseClick(shown<QPushButton>("login"), Qt::LeftButton);
    return turnUntil([&] { return app.atHome(); }, 60000);
}

// The stand-in stands for a service on another machine: its threads run at
// the lowest priority, so that serving the 142 MB pull does not take the
// till's cores from it (on two cores it took one whole) and what is timed is
// the till's own work.
void yieldToTheTill(qint64 pid)
{
    const QStringList threads =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (pid <= 0 || threads.isEmpty())
        std::printf("journey: could not lower the stand-in's priority; it competes with the till\n");
    for (const QString &tid : threads) {
        if (setpriority(PRIO_PROCESS, id_t(tid.toInt()), 19) != 0)
            std::printf("journey: could not lower the stand-in's thread %s\n", qPrintable(tid));
    }
}

void fail(const char *what)
{
    std::printf("journey: %s\n", what);
    std::printf("ratio 99\n");
    std::fflush(stdout);
    std::_Exit(1);
}

// Resident after a tour, once the owner rests: the freed heap is handed back
// only while the interface is quiet, so measured at once the figure says
// more about when the last walk ran than about what the tour kept. Both are
// printed; the rested one is checked.
double restedMb(const char *tour)
{
    const double atOnce = statusMb("VmRSS");
    QElapsedTimer resting;
    resting.start();
    // The walk starts after a quiet spell and runs on its own thread.
    turnUntil([&] { return resting.elapsed() >= 2500 && !returningFreedHeap() && releasesRunning() == 0; },
              30000);
    const double rested = statusMb("VmRSS");
    std::printf("journey: after the %s back-office tour %.0f MB resident at once, %.0f MB rested\n", tour,
                atOnce, rested);
    return rested;
}

void goHome(App &app)
{
    app.window->navigator()->popToRoot();
    if (!turnUntil([&] { return app.atHome(); }, 10000))
        fail("no way back home");
}

// Presses a button as a user does; the step ends when `done` holds.
void press(Heartbeat &beat, const std::string &step, const char *name, const std::function<bool()> &done)
{
    auto *button = shown<QAbstractButton>(name);
    if (!button) {
        std::printf("journey: no %s\n", name);
        check(step + "_missing", 1, 0);
        return;
    }
    Step s(beat, step);
    button->click();
    s.settled(done, 5 * 60000);
}

// A record list named `name` is shown and has ended its load.
bool listed(const char *name)
{
    auto *list = shown<ui::RecordListView>(name);
    return list && list->state() != ui::RecordListView::State::loading;
}

template <typename T> T *topOfType(App &app)
{
    return qobject_cast<T *>(app.top());
}

template <typename T> T *shownDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<T *>(top); d && d->isVisible())
            return d;
    return nullptr;
}

// Opens a home tile; the step ends when `done` holds.
void openTile(App &app, Heartbeat &beat, const std::string &step, const QString &title,
              const std::function<bool()> &done)
{
    goHome(app);
    QPushButton *tile = homeTile(app.top(), title);
    if (!tile)
        fail(qPrintable(QStringLiteral("no %1 on home").arg(title)));
    Step s(beat, step);
    tile->click();
    s.settled(done, 5 * 60000);
}

// Back home from a screen; its memory goes back as it closes.
void leave(App &app, Heartbeat &beat, const std::string &step)
{
    Step s(beat, step);
    app.window->navigator()->popToRoot();
    s.settled([&] { return app.atHome(); }, 10000);
}

// One step back (a screen pushed over another).
void back(App &app, Heartbeat &beat, const std::string &step, const std::function<bool()> &done)
{
    Step s(beat, step);
    app.window->navigator()->pop();
    s.settled(done, 10000);
}

// Products & Stock: the product list within a second of the click, every
// segment, the labels, a stocktake started, left.
void stockTour(App &app, Heartbeat &beat, const std::string &round)
{
    goHome(app);
    QPushButton *tile = homeTile(app.top(), QStringLiteral("Products & Stock"));
    if (!tile)
        fail("no stock on home");
    const auto screen = [&] { return topOfType<stock::StockScreen>(app); };
    {
        Step step(beat, round + "stock_product_list");
        tile->click();
        step.until(
            [&] {
                auto *catalog = screen() ? screen()->findChild<stock::ProductCatalog *>() : nullptr;
                return catalog && catalog->isVisible() && catalog->model()->rowCount() > 0;
            },
            5 * 60000, kProductListGoalMs);
    }
    {
        Step step(beat, round + "stock_figures");
        step.settled([&] { return screen() && !screen()->isLoading(); }, 5 * 60000);
    }
    if (!screen())
        fail("the stock screen did not open");
    const auto shownPage = [](const char *name) {
        return [name] { return shown<QWidget>(name) != nullptr; };
    };
    press(beat, round + "stock_summary", "stockSegments_1", shownPage("summaryPage"));
    press(beat, round + "stock_on_hand", "stockSegments_2", shownPage("onHandPage"));
    press(beat, round + "stock_locations", "stockSegments_4", shownPage("locationsPage"));
    press(beat, round + "stock_products", "stockSegments_0", shownPage("productCatalog"));
    press(beat, round + "labels_open", "barcodeLabels", [] {
        auto *d = shownDialog<stock::BarcodeLabelsDialog>();
        return d && !d->isLoading();
    });
    if (auto *labels = shownDialog<stock::BarcodeLabelsDialog>()) {
        Step step(beat, round + "labels_close");
        labels->reject();
        step.settled([] { return shownDialog<stock::BarcodeLabelsDialog>() == nullptr; }, 10000);
    }
    press(beat, round + "stock_actions", "stockSegments_3", shownPage("actionsPage"));
    press(beat, round + "stocktakes_open", "stocktakeCard", [] { return listed("stocktakeList"); });
    press(beat, round + "stocktake_start", "startCount", [&] {
        auto *sheet = topOfType<stock::StockCountScreen>(app);
        return sheet && !sheet->isLoading();
    });
    back(app, beat, round + "stocktake_leave",
         [&] { return topOfType<stock::StockTakeScreen>(app) != nullptr; });
    leave(app, beat, round + "stock_leave");
}

// Purchasing section by section, over the shop's suppliers, open orders and receipts.
void purchasingTour(App &app, Heartbeat &beat, const std::string &round)
{
    const auto screen = [&] { return topOfType<purchasing::PurchaseScreen>(app); };
    openTile(app, beat, round + "purchasing_open", QStringLiteral("Purchase"),
             [&] { return screen() && !screen()->loading(); });
    if (!screen())
        fail("purchasing did not open");
    const auto received = [&] {
        auto *page = screen()->findChild<purchasing::ReceivedPage *>(QStringLiteral("receivedPage"));
        return page && !page->preparing();
    };
    const auto orders = [&] {
        auto *list = screen()->findChild<purchasing::PurchaseOrdersList *>(QStringLiteral("ordersList"));
        return list && !list->loading();
    };
    const auto paying = [&] {
        auto *page = shown<purchasing::PaySupplierPage>("payPage");
        return page && !page->loading();
    };
    press(beat, round + "purchasing_suppliers", "sections_3", [] { return true; });
    press(beat, round + "purchasing_orders", "sections_5", [] { return true; });
    press(beat, round + "purchasing_on_order", "orders_1", orders);
    press(beat, round + "purchasing_goods_in", "sections_0", [] { return true; });
    press(beat, round + "purchasing_received", "goodsIn_1", received);
    press(beat, round + "purchasing_pay_supplier", "paySupplier", paying);
    if (auto *pay = shown<purchasing::PaySupplierPage>("payPage")) {
        // The wholesaler that delivered half the year's goods: thousands of bills.
        Step step(beat, round + "purchasing_supplier_bills");
        startDetached(pay->selectSupplier(QStringLiteral("sup-kasapreko")));
        step.settled([&] { return !pay->loading(); }, 5 * 60000);
        std::printf("journey: %lld bills owed to one supplier\n",
                    static_cast<long long>(pay->bills().size()));
    }
    press(beat, round + "purchasing_shipments", "sections_4",
          [] { return shown<QWidget>("shipmentsPage") != nullptr; });
    leave(app, beat, round + "purchasing_leave");
}

// The cash book: the books, the first book's ledger, its report, left.
void cashTour(App &app, Heartbeat &beat, const std::string &round)
{
    openTile(app, beat, round + "cash_open", QStringLiteral("Cash Tracker"),
             [] { return shown<QWidget>("booksList") || shown<QWidget>("noBooks"); });
    auto *book = shown<QWidget>("bookCard");
    if (!book) {
        std::printf("journey: no cash book to open\n");
        check(round + "cash_ledger_missing", 1, 0);
    } else {
        Step step(beat, round + "cash_ledger");
        QTest::mouseClick(book, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
        step.settled([] { return listed("ledgerList"); }, 5 * 60000);
        press(beat, round + "cash_report", "bookReport",
              [] { return shown<QWidget>("cashReportsScreen") && !shown<QWidget>("reportLoading"); });
    }
    leave(app, beat, round + "cash_leave");
}

// Settings, its users, then the activity log.
void settingsTour(App &app, Heartbeat &beat, const std::string &round)
{
    openTile(app, beat, round + "settings_open", QStringLiteral("Settings"),
             [] { return shown<QWidget>("businessTab") != nullptr; });
    press(beat, round + "settings_users", "settingsTabsStrip_users", [] { return listed("usersList"); });
    {
        Step step(beat, round + "activity_log_open");
        openRoute(app.top(), app.services->scope(), ActivityLogRoute{});
        step.settled([] { return listed("auditList"); }, 5 * 60000);
    }
    leave(app, beat, round + "settings_leave");
}

// The owner's week in the back office.
void ownerTour(App &app, Heartbeat &beat, const std::string &round)
{
    stockTour(app, beat, round);
    purchasingTour(app, beat, round);
    cashTour(app, beat, round);
    settingsTour(app, beat, round);
}

} // namespace

int main(int argc, char **argv)
{
    keepFreedHeapForReuse(); // as main() does
    QApplication application(argc, argv);
    watchInterfaceForHeapReturn(); // as main() does
    if (qEnvironmentVariableIsEmpty("TANDIVO_BUILD_DIR"))
        qputenv("TANDIVO_BUILD_DIR", TANDIVO_BUILD_DIR_PATH);
    const int scale = qEnvironmentVariableIsSet("TANDIVO_JOURNEY_SCALE")
                          ? qEnvironmentVariableIntValue("TANDIVO_JOURNEY_SCALE")
                          : 100000;
    const int documents = scale >= 100000 ? kDocuments : scale * 3 / 5;
    const QStringList grow{QStringLiteral("--demo-scale"), QString::number(scale)};

    QTemporaryDir serviceDir;
    // A store grown by an earlier run of the same scale, kept where
    // TANDIVO_JOURNEY_STORE names, is taken as it is: growing takes minutes.
    const QString kept = qEnvironmentVariable("TANDIVO_JOURNEY_STORE");
    const QString keptFile = kept + QStringLiteral("/standin-%1.sqlite").arg(scale);
    const QString storeFile = serviceDir.filePath(QStringLiteral("standin.sqlite"));
    if (kept.isEmpty() || !QFile::copy(keptFile, storeFile)) {
        {
            StandinProcess growing(serviceDir.path(), grow, std::chrono::minutes(20));
            growing.stop();
        }
        addDocuments(serviceDir.path(), documents);
        if (!kept.isEmpty() && QDir().mkpath(kept))
            QFile::copy(storeFile, keptFile);
    }
    StandinProcess service(serviceDir.path(), grow, std::chrono::minutes(5));
    yieldToTheTill(service.processId());
    std::printf("journey: %d products, %d customers, %d more documents\n", scale, scale / 2, documents);

    TestHome home;
    platform::SettingsPreferences prefs{home.preferencesFile()};
    platform::MemoryCredentialStore store;
    {
        // Signed in once; the pull stores the catalogue.
        App first(prefs, store, service.baseUrl());
        if (!signInOnScreen(first))
            fail("could not sign in");
        if (!turnUntil([&] { return first.services->syncService().isRunning(); }, 20 * 60000))
            fail("the first pull did not end");
    }

    // The peak counts from here: the tour, not the first pull that set the till up.
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    Heartbeat beat;
    // Start with the catalogue stored: to the till usable.
    std::unique_ptr<App> app;
    {
        Step step(beat, "start_to_till_usable");
        app = std::make_unique<App>(prefs, store, service.baseUrl());
        const bool ok = step.until(
            [&] {
                if (app->atHome())
                    if (QPushButton *tile = homeTile(app->top(), QStringLiteral("Point of Sale"))) {
                        mark("till clicked");
                        tile->click();
                        mark("till click returned");
                    }
                return app->tillUsable();
            },
            20 * 60000);
        mark("till usable");
        if (!ok)
            fail("the till did not become usable");
    }
    const int products = int(app->services->scope().shared<catalog::CatalogProvider>().codeIndex().size());
    std::printf("journey: the till holds %d products\n", products);

    // Open the till again from home.
    app->window->navigator()->popToRoot();
    if (!turnUntil([&] { return app->atHome(); }, 10000))
        fail("no way back home");
    {
        QPushButton *tile = homeTile(app->top(), QStringLiteral("Point of Sale"));
        if (!tile)
            fail("no till on home");
        Step step(beat, "open_till");
        tile->click();
        if (!step.until([&] { return app->tillUsable(); }, 60000, kTillOpenGoalMs))
            fail("the till did not open");
    }

    // Scan one product's barcode into the till.
    pos::PosScreen *till = app->till();
    pos::CartProvider &cart = app->services->scope().shared<pos::CartProvider>();
    const catalog::CodeIndex &codes = app->services->scope().shared<catalog::CatalogProvider>().codeIndex();
    // A plain product from the middle of the catalogue: no variant or serial question.
    const Product *scanned = nullptr;
    for (int n = scale / 2; n < scale && !scanned; ++n) {
        const Product *p = codes.byId(QStringLiteral("prod-s%1").arg(n, 7, 10, QLatin1Char('0')));
        if (p && !p->barcodes.isEmpty() && p->variants.isEmpty() && !p->trackSerial && !p->trackExpiry &&
            !p->isIngredient && !p->isPackage)
            scanned = p;
    }
    if (!scanned)
        fail("no product to scan");
    till->productArea()->searchBox()->setFocus();
    const qsizetype linesBefore = cart.lines().size();
    {
        Step step(beat, "scan");
        scanCode(scanned->barcodes.first(), till->productArea()->searchBox());
        if (!step.until([&] { return cart.lines().size() > linesBefore; }, 10000))
            fail("the scan added nothing");
    }

    // Pay in cash; the receipt's "New Order" makes the next order ready.
    {
        Step step(beat, "pay");
        till->findChild<QPushButton *>(QStringLiteral("payButton"))->click();
        if (!step.until([] { return shown<pos::PaymentDialog>("paymentDialog") != nullptr; }, 10000))
            fail("no payment dialog");
    }
    {
        auto *dialog = shown<pos::PaymentDialog>("paymentDialog");
        dialog->amountEdit(0)->setText(QStringLiteral("100000"));
        Step step(beat, "record_sale");
        QTest::keyClick(dialog->amountEdit(0), Qt::Key_Return);
        if (!step.until([] { return shown<QDialog>("saleCompleteDialog") != nullptr; }, 30000))
            fail("the sale was not recorded");
    }
    {
        auto *newOrder = shown<QPushButton>("newOrder");
        Step step(beat, "next_order");
        newOrder->click();
        const bool ready = step.until(
            [&] {
                return cart.isEmpty() && till->body()->isEnabled() && !shown<QDialog>("saleCompleteDialog") &&
                       till->productArea()->model()->rowCount() > 0;
            },
            10000, kNextOrderGoalMs);
        if (!ready)
            fail("the next order was not ready");
    }

    // The customer book, then its search's first key.
    app->window->navigator()->popToRoot();
    if (!turnUntil([&] { return app->atHome(); }, 10000))
        fail("no way back home");
    {
        QPushButton *tile = homeTile(app->top(), QStringLiteral("Customers"));
        if (!tile)
            fail("no customer book on home");
        Step step(beat, "open_customer_book");
        tile->click();
        step.until(
            [&] {
                auto *list = shown<ui::RecordListView>("customerList");
                return list && list->state() != ui::RecordListView::State::loading;
            },
            5 * 60000);
        auto *list = shown<ui::RecordListView>("customerList");
        const bool listed = list && list->state() == ui::RecordListView::State::records;
        check("customer_book_not_listed", listed ? 0 : 1, 0);
        if (listed) {
            QLineEdit *search = shown<QLineEdit>("customerSearch");
            const int rows = list->table()->model()->rowCount();
            search->setFocus();
            Step first(beat, "customer_search_first_key");
            QTest::keyClick(search, Qt::Key_7);
            first.until([&] { return list->table()->model()->rowCount() != rows; }, 60000);
        }
    }

    // The sales list.
    app->window->navigator()->popToRoot();
    if (!turnUntil([&] { return app->atHome(); }, 10000))
        fail("no way back home");
    {
        QPushButton *tile = homeTile(app->top(), QStringLiteral("Sales"));
        if (!tile)
            fail("no sales on home");
        Step step(beat, "open_sales_list");
        tile->click();
        step.until(
            [&] {
                auto *list = shown<ui::RecordListView>("salesList");
                return list && list->state() != ui::RecordListView::State::loading;
            },
            5 * 60000);
        auto *list = shown<ui::RecordListView>("salesList");
        check("sales_list_not_listed", list && list->state() == ui::RecordListView::State::records ? 0 : 1,
              0);
    }

    // The owner's back office, twice: the second tour finds the first's memory given back.
    ownerTour(*app, beat, "");
    const double afterFirstMb = restedMb("first");
    bench::printHeapFree("after the first back-office tour");
    ownerTour(*app, beat, "again_");
    const double afterSecondMb = restedMb("second");
    bench::printHeapFree("after the second back-office tour");
    std::printf("journey: resident %.0f MB after the first back-office tour, %.0f MB after the second\n",
                afterFirstMb, afterSecondMb);
    check("second_tour_added_mb", std::max(0.0, afterSecondMb - afterFirstMb), kSecondTourGoalMb);
    check("peak_rss_mb", statusMb("VmHWM"), kPeakGoalMb);

    app.reset();
    service.stop();
    double worst = 0;
    for (const Check &c : g_checks) {
        if (c.most > 0)
            worst = std::max(worst, c.value / c.most);
        else if (c.value > 0)
            worst = std::max(worst, 99.0); // a list that did not open
    }
    std::printf("ratio %.2f\n", worst);
    return 0;
}
