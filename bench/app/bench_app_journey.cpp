// The owner's whole day through the application window at shop scale, in
// each kind of business, made as main() makes it, against the stand-in
// process grown to 100,000 products (--demo-scale: 50,000 customers, 5,000
// suppliers, 20,000 goods receipts, 2,000 employees, 20,000 production runs,
// hotel bookings and rental orders, 2,000 kitchen tickets ...) and given
// 60,000 sales documents.
//
// The shop: start with the catalogue stored to the till usable, open the
// till again, scan, complete a sale and start the next, open the customer
// book and search it, open the sales list; then the owner's tour of the back
// office, twice: Products & Stock, purchasing, the cash book, settings and
// the activity log, accounting with the general ledger scrolled, payroll
// segment by segment, the reports with the 30-day invoices scrolled and
// printed. Then the same service as a hotel (front desk, bookings, a stay's
// sheet, housekeeping, the hotel's reports), a restaurant (the till's
// tables, the kitchen display), a manufacturer (production, recipes) and a
// hire shop (20,000 rental orders, the booking form), each with the
// application started afresh.
//
// Each step prints its time and the longest the interface thread went
// without turning (a 10 ms heartbeat) and its resident memory as check
// lines against the goals: no stall over 50 ms, under 600 MB, the till open
// within 1 s of the click, the product list within 1 s of opening Products
// & Stock, the next order ready within 100 ms of the last sale, the first
// figures of the reports and of accounting within 2 s of the click; a back
// office step's stall counts a settle window after it too. Also checked:
// the peak resident memory of each day (under 600 MB), and what the second
// back-office tour added (under 20 MB). The ratio printed last is the
// largest share of a goal any step used (over 1: a goal was missed).
//
//   TANDIVO_JOURNEY_SCALE=2000 bench_app_journey   (a quick look at small scale)
//   TANDIVO_JOURNEY_STORE=/tmp/journey bench_app_journey  (the grown store kept
//     there and taken again by the next run of the same scale)
//   TANDIVO_JOURNEY_TRACE=1 bench_app_journey      (every gap over 20 ms and the
//     start's phases on stderr, in CLOCK_MONOTONIC ms, to lay beside
//     `perf record -k CLOCK_MONOTONIC`)
//   TANDIVO_JOURNEY_TRADES=hotel,rental bench_app_journey  (only those days
//     after the shop's; "none" for the shop alone)
//   TANDIVO_JOURNEY_EXPLAIN=30 bench_app_journey   (the interface thread's stacks
//     in every step that stalled over 30 ms, not only over the goal)

#include "core/heap_reuse.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/catalogue/product_area.h"
#include "features/pos/catalogue/product_tile_model.h"
#include "features/pos/checkout/payment_dialog.h"
#include "features/pos/pos_screen.h"
#include "platform/memory_credential_store.h"
#include "platform/preferences.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "services/sync/sync_service.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/record_list_view.h"

#include "event_turns.h"
#include "heap_arenas.h"
#include "journey_tours.h"
#include "standin_process.h"
#include "test_home.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <utility>
#include <vector>

using namespace tandivo;
using namespace tandivo::journey;
using tandivo::test::StandinProcess;
using tandivo::test::turnUntil;

namespace {

constexpr double kTillOpenGoalMs = 1000;
constexpr double kNextOrderGoalMs = 100;
constexpr int kDocuments = 60000;
constexpr double kSecondTourGoalMb = 20;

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

// Printed pages go to an opener of our own that takes the page and ends,
// as a browser's opener hands it over: nothing is shown on the machine.
void quietOpener(const QString &dir)
{
    const QString opener = dir + QStringLiteral("/xdg-open");
    QFile script(opener);
    if (!script.open(QIODevice::WriteOnly))
        fail("could not write the page opener");
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", dir.toLocal8Bit() + ':' + qgetenv("PATH"));
}

// The owner's tour of the back office.
void ownerTour(App &app, Heartbeat &beat, const std::string &round)
{
    stockTour(app, beat, round);
    purchasingTour(app, beat, round);
    cashTour(app, beat, round);
    settingsTour(app, beat, round);
    accountingTour(app, beat, round);
    payrollTour(app, beat, round);
    reportsTour(app, beat, round);
}

// The till, the customer book and the sales list, then the owner's tour
// twice: the second finds the first's memory given back.
void shopDay(platform::Preferences &prefs, platform::CredentialStore &store, const QString &baseUrl,
             int scale)
{
    // The peak counts from here: the tour, not the first pull that set the till up.
    resetPeak();
    Heartbeat beat;
    // Start with the catalogue stored: to the till usable.
    std::unique_ptr<App> app;
    {
        Step step(beat, "start_to_till_usable");
        app = std::make_unique<App>(prefs, store, baseUrl);
        // A user clicks the tile of a home already drawn: the click comes in a
        // turn after the one that built and showed the window.
        bool homeDrawn = false;
        const bool ok = step.until(
            [&] {
                if (app->atHome() && !std::exchange(homeDrawn, true))
                    return false;
                if (app->atHome())
                    if (QAbstractButton *tile = homeTile(app->top(), QStringLiteral("Point of Sale"))) {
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
    goHome(*app);
    {
        QAbstractButton *tile = homeTile(app->top(), QStringLiteral("Point of Sale"));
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
    goHome(*app);
    {
        QAbstractButton *tile = homeTile(app->top(), QStringLiteral("Customers"));
        if (!tile)
            fail("no customer book on home");
        Step step(beat, "open_customer_book");
        tile->click();
        step.until(
            [&] {
                auto *list = shown<ui::RecordListView>("customerList");
                return list && list->state() != ui::RecordListView::State::loading;
            },
            kLongWaitMs);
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
    goHome(*app);
    {
        QAbstractButton *tile = homeTile(app->top(), QStringLiteral("Sales"));
        if (!tile)
            fail("no sales on home");
        Step step(beat, "open_sales_list");
        tile->click();
        step.until(
            [&] {
                auto *list = shown<ui::RecordListView>("salesList");
                return list && list->state() != ui::RecordListView::State::loading;
            },
            kLongWaitMs);
        auto *list = shown<ui::RecordListView>("salesList");
        check("sales_list_not_listed", list && list->state() == ui::RecordListView::State::records ? 0 : 1,
              0);
    }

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
}

struct Trade
{
    const char *business;
    // Shows when the application's home is this trade's.
    std::function<bool(App &)> homeReady;
    std::function<void(App &, Heartbeat &)> day;
};

// The application started afresh on a service that now runs a business of
// another kind; its day, its peak.
void tradeDay(const Trade &trade, platform::Preferences &prefs, platform::CredentialStore &store,
              const QString &baseUrl)
{
    std::printf("journey: a %s\n", trade.business);
    auto app = std::make_unique<App>(prefs, store, baseUrl);
    if (!signInOnScreen(*app))
        fail("could not sign in");
    if (!turnUntil([&] { return trade.homeReady(*app); }, 60000))
        fail(qPrintable(QStringLiteral("the home of a %1 did not show").arg(QLatin1String(trade.business))));
    // The day starts once the pull that follows the start has ended.
    turnUntil([&] { return app->services->syncService().isRunning() && !app->services->syncService().isBusy(); },
              10 * 60000);
    resetPeak();
    Heartbeat beat;
    trade.day(*app, beat);
    check(std::string(trade.business) + "_peak_rss_mb", statusMb("VmHWM"), kPeakGoalMb);
}

const BusinessSettings &settingsOf(App &app)
{
    return app.services->scope().settings().settings();
}

bool homeHasTile(App &app, const char *title)
{
    return app.atHome() && homeTile(app.top(), QString::fromLatin1(title)) != nullptr;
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
    QTemporaryDir openerDir;
    quietOpener(openerDir.path());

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
    const auto serve = [&](const char *business) {
        auto service = std::make_unique<StandinProcess>(
            serviceDir.path(), grow + QStringList{QStringLiteral("--business"), QLatin1String(business)},
            std::chrono::minutes(5));
        yieldToTheTill(service->processId());
        return service;
    };
    std::printf("journey: %d products, %d customers, %d more documents\n", scale, scale / 2, documents);

    test::TestHome home;
    platform::SettingsPreferences prefs{home.preferencesFile()};
    platform::MemoryCredentialStore store;
    {
        std::unique_ptr<StandinProcess> service = serve("retail");
        {
            // Signed in once; the pull stores the catalogue.
            App first(prefs, store, service->baseUrl());
            if (!signInOnScreen(first))
                fail("could not sign in");
            if (!turnUntil([&] { return first.services->syncService().isRunning(); }, 20 * 60000))
                fail("the first pull did not end");
        }
        shopDay(prefs, store, service->baseUrl(), scale);
        service->stop();
    }

    const std::vector<Trade> trades{
        {"hotel", [](App &app) { return settingsOf(app).isHotel() && shown<QWidget>("frontDeskCard"); },
         hotelDay},
        {"restaurant",
         [](App &app) { return settingsOf(app).isRestaurant() && homeHasTile(app, "Point of Sale"); },
         restaurantDay},
        {"manufacturing",
         [](App &app) { return settingsOf(app).isManufacturing() && homeHasTile(app, "Production"); },
         factoryDay},
        {"rental", [](App &app) { return settingsOf(app).isRental() && homeHasTile(app, "Rentals"); },
         rentalsDay},
    };
    const QStringList only = qEnvironmentVariable("TANDIVO_JOURNEY_TRADES").split(u',', Qt::SkipEmptyParts);
    for (const Trade &trade : trades) {
        if (!only.isEmpty() && !only.contains(QLatin1String(trade.business)))
            continue;
        std::unique_ptr<StandinProcess> service = serve(trade.business);
        tradeDay(trade, prefs, store, service->baseUrl());
        service->stop();
    }

    std::printf("ratio %.2f\n", worstShare());
    return 0;
}
