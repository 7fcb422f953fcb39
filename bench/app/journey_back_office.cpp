/*
 * Clicks through the stock, purchasing, cash and settings screens as a user would, finding widgets
 * by object name and measuring each step. A tour starts from home, goes deeper step by step, and
 * ends by popping back to the root, so a press relies on the screen the one before it left open. A
 * missing button is recorded as a failed check and the tour goes on, while a missing stock tile,
 * or a stock or purchasing screen that did not open, ends the process.
 */
#include "journey_tours.h"

#include "core/async.h"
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
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/audit_route_types.h"

#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace tandivo::journey {

namespace {

constexpr double kProductListGoalMs = 1000;

} // namespace

// Products & Stock: the product list within a second of the click, every
// segment, the labels, a stocktake started, left.
void stockTour(App &app, Heartbeat &beat, const std::string &round)
{
    goHome(app);
    // Looked up before the step is built, so the search is not part of the measured time.
    QAbstractButton *tile = homeTile(app.top(), QStringLiteral("Products & Stock"));
    if (!tile)
        fail("no stock on home");
    // Asked anew on every call: it gives null until the click has opened the screen, and a pointer
    // taken now would stay null.
    const auto screen = [&] { return app.topOf<stock::StockScreen>(); };
    {
        Step step(beat, round + "stock_product_list");
        tile->click();
        // `until` with a goal checks the wall time, which `settled` only prints. An empty
        // catalogue never satisfies the wait, so it is checked as the full kLongWaitMs.
        step.until(
            [&] {
                auto *catalog = screen() ? screen()->findChild<stock::ProductCatalog *>() : nullptr;
                return catalog && catalog->isVisible() && catalog->model()->rowCount() > 0;
            },
            kLongWaitMs, kProductListGoalMs);
    }
    {
        // Measures what is left of the loading after the product list showed. If nothing is left,
        // the wait ends at once and only the settling time is watched for stalls.
        Step step(beat, round + "stock_figures");
        step.settled([&] { return screen() && !screen()->isLoading(); }, kLongWaitMs);
    }
    if (!screen())
        fail("the stock screen did not open");
    // Makes a wait condition for one page. The inner lambda keeps the bare pointer, so the name
    // must outlive the wait, as a string literal does.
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
    // Without the dialog there is nothing to close. The press above has then already recorded a
    // failed check, for the missing button or for the time-out.
    if (auto *labels = shownDialog<stock::BarcodeLabelsDialog>()) {
        Step step(beat, round + "labels_close");
        labels->reject();
        // Looks the dialog up again instead of asking `labels`, which may be gone once it is
        // rejected.
        step.settled([] { return shownDialog<stock::BarcodeLabelsDialog>() == nullptr; }, 10000);
    }
    press(beat, round + "stock_actions", "stockSegments_3", shownPage("actionsPage"));
    press(beat, round + "stocktakes_open", "stocktakeCard", [] { return listed("stocktakeList"); });
    press(beat, round + "stocktake_start", "startCount", [&] {
        auto *sheet = app.topOf<stock::StockCountScreen>();
        return sheet && !sheet->isLoading();
    });
    // Pops one level only, from the count sheet to the stocktake list; `leave` then pops whatever
    // remains.
    back(app, beat, round + "stocktake_leave",
         [&] { return app.topOf<stock::StockTakeScreen>() != nullptr; });
    leave(app, beat, round + "stock_leave");
}

// Purchasing section by section, over the shop's suppliers, open orders and receipts.
void purchasingTour(App &app, Heartbeat &beat, const std::string &round)
{
    const auto screen = [&] { return app.topOf<purchasing::PurchaseScreen>(); };
    openTile(app, beat, round + "purchasing_open", QStringLiteral("Purchase"),
             [&] { return screen() && !screen()->loading(); });
    // `received` and `orders` below use screen() without a null check, so the tour must not go on
    // without it, and the purchase screen must stay on top while they are polled.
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
    // Found by name among the visible windows rather than under the purchase screen, so it is null
    // until the page shows.
    const auto paying = [&] {
        auto *page = shown<purchasing::PaySupplierPage>("payPage");
        return page && !page->loading();
    };
    // A condition that is true at once times just the click's own work. Stalls in the work it sets
    // off are still caught, as `settled` goes on turning the loop for the settling time.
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
        // `pay` is read throughout the wait and again for the count below, so the page has to stay
        // open during this step.
        step.settled([&] { return !pay->loading(); }, kLongWaitMs);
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
    // Either the list or the notice that there are no books ends the wait, so a shop without books
    // does not run into the time-out.
    openTile(app, beat, round + "cash_open", QStringLiteral("Cash Tracker"),
             [] { return shown<QWidget>("booksList") || shown<QWidget>("noBooks"); });
    auto *book = shown<QWidget>("bookCard");
    if (!book) {
        std::printf("journey: no cash book to open\n");
        // One against a limit of zero counts as a failure in worstShare(), so a run without a cash
        // book does not pass unnoticed.
        check(round + "cash_ledger_missing", 1, 0);
    } else {
        Step step(beat, round + "cash_ledger");
        // The card is held as a plain QWidget, which has no click(), so a mouse press and release
        // are sent to a point near its top left corner.
        QTest::mouseClick(book, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
        step.settled([] { return listed("ledgerList"); }, kLongWaitMs);
        // This press builds its own Step, which restarts the shared heartbeat. That is harmless
        // here because the ledger step has already been settled and reported.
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
        // Opened by its route rather than by a click, on top of the settings; the `leave` below
        // closes both.
        openRoute(app.top(), app.services->scope(), ActivityLogRoute{});
        step.settled([] { return listed("auditList"); }, kLongWaitMs);
    }
    leave(app, beat, round + "settings_leave");
}

} // namespace tandivo::journey
