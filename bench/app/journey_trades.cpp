/*
 * Walks one shop of each trade through its screens, timing every move as a named step. Each day
 * starts from a home tile and ends with leave(), so the next tour finds home again. The end
 * conditions are polled against the widgets on show, and several also accept an empty or failed
 * notice, so that such a shop ends the step early instead of running to its time-out. A check of 1
 * against a most of 0 records a failure and lets the walk go on, while fail() stops it.
 */
#include "journey_tours.h"

#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/reports/hotel_reports_screen.h"
#include "features/manufacturing/production_screen.h"
#include "features/manufacturing/recipes/recipes_screen.h"
#include "features/pos/pos_screen.h"
#include "features/rentals/rental_screen.h"
#include "features/restaurant/kitchen/kitchen_display_screen.h"
#include "features/restaurant/kitchen/ticket_model.h"
#include "services/scope/app_scope.h"
#include "shared/bottom_sheet.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/till_route_types.h"
#include "shared/ui/record_list_view.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cstdio>

namespace tandivo::journey {

namespace {

// Opens the first row of a list as a user does: the row made current, Enter.
bool openFirstRow(QAbstractItemView *list)
{
    // Without a row there is no index to make current, so no key is sent.
    if (!list || list->model()->rowCount() == 0)
        return false;
    list->setFocus();
    // Enter activates the current index, so the row has to be current before the key goes out.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    return true;
}

} // namespace

void hotelDay(App &app, Heartbeat &beat)
{
    using hotel::HotelScreen;
    // Looked up afresh at each call, because the top screen changes while the step runs.
    const auto screen = [&] { return app.topOf<HotelScreen>(); };
    const auto loaded = [&] {
        return screen() && (shown<QWidget>("hotelContent") || shown<QWidget>("hotelLoadFailed"));
    };
    openTile(app, beat, "hotel_desk_open", QStringLiteral("frontDeskCard"), loaded);
    // The step may have ended on its time-out, so the screen is asked for again. fail() does not
    // return, and the steps below rely on the desk being there.
    if (!screen())
        fail("the front desk did not open");
    press(beat, "hotel_bookings", "hotelView_reservations",
          [] { return shown<QWidget>("reservationList") || shown<QWidget>("noBookings"); });
    // Null when the step ended on the "noBookings" notice.
    auto *bookings = shown<QListView>("reservationList");
    if (bookings)
        std::printf("journey: %d bookings listed\n", bookings->model()->rowCount());
    scrollThrough(beat, "hotel_bookings_scroll", bookings);
    // With no row no sheet would come, and the step would wait out its 10 seconds.
    if (bookings && bookings->model()->rowCount() > 0) {
        {
            // The step's clock starts here, before the key, so the work done inside the key press
            // is timed too.
            Step step(beat, "hotel_stay_sheet_open");
            openFirstRow(bookings);
            step.settled([] { return shown<BottomSheet>("staySheet") != nullptr; }, 10000);
        }
        if (auto *sheet = shown<BottomSheet>("staySheet")) {
            Step step(beat, "hotel_stay_sheet_close");
            sheet->reject();
            // shown() finds visible widgets only, so the step ends once the sheet is hidden, even
            // if the object still lives.
            step.settled([] { return shown<BottomSheet>("staySheet") == nullptr; }, 10000);
        }
    }
    press(beat, "hotel_housekeeping", "hotelView_housekeeping",
          [] { return shown<QWidget>("housekeepingList") || shown<QWidget>("noHousekeepingRooms"); });
    leave(app, beat, "hotel_desk_leave");
    openTile(app, beat, "hotel_reports_open", QStringLiteral("tileReports"), [&] {
        auto *reports = app.topOf<hotel::HotelReportsScreen>();
        return reports && (reports->report() || shown<QWidget>("reportsFailed"));
    });
    // The step above also ends on "reportsFailed"; this tells that end, or a time-out, from a
    // report that loaded.
    if (auto *reports = app.topOf<hotel::HotelReportsScreen>(); !reports || !reports->report())
        check("hotel_reports_failed", 1, 0);
    leave(app, beat, "hotel_reports_leave");
}

void restaurantDay(App &app, Heartbeat &beat)
{
    openTile(app, beat, "restaurant_tables", QStringLiteral("Point of Sale"), [&] {
        // The condition is polled and has a side effect: whenever the question is up, it is
        // dismissed, since it may come at any moment while the till loads and would otherwise stay
        // above it.
        if (auto *notNow = shown<QAbstractButton>("notNow"))
            notNow->click();
        return app.till() && (shown<QWidget>("tableFloors") || shown<QWidget>("noTables"));
    });
    // "noTables" ends the step as well, so a shop without tables is recorded here.
    if (!shown<QWidget>("tableFloors"))
        check("restaurant_no_tables", 1, 0);
    {
        Step step(beat, "kitchen_display_open");
        // Opened by route from the till on top, not from a home tile, hence the step made by hand.
        openRoute(app.top(), app.services->scope(), KitchenDisplayRoute{});
        step.settled(
            [&] {
                // A board with no tickets does not count as loaded: the step then lasts until
                // tickets or the failure notice come, or the five minutes run out.
                auto *kitchen = app.topOf<restaurant::KitchenDisplayScreen>();
                return kitchen && (kitchen->tickets().rowCount() > 0 || shown<QWidget>("kitchenFailed"));
            },
            kLongWaitMs);
    }
    if (auto *kitchen = app.topOf<restaurant::KitchenDisplayScreen>())
        std::printf("journey: %d tickets at the pass\n", kitchen->tickets().rowCount());
    else
        check("kitchen_display_missing", 1, 0);
    {
        // The board reads again every eight seconds: one quiet read, as the cook sees it.
        Step step(beat, "kitchen_display_reread");
        QElapsedTimer watching;
        watching.start();
        // The step's length is fixed by the condition, so its stall is the figure of interest. A
        // read due at most 8 s after the start falls inside the 9 s watched, and the 10 s time-out
        // leaves a second to spare.
        step.settled([&] { return watching.elapsed() >= 9000; }, 10000);
    }
    leave(app, beat, "restaurant_leave");
}

void factoryDay(App &app, Heartbeat &beat)
{
    openTile(app, beat, "production_open", QStringLiteral("Production"), [] { return listed("runsList"); });
    if (auto *runs = shown<ui::RecordListView>("runsList")) {
        std::printf("journey: %d production runs listed\n", runs->table()->model()->rowCount());
        scrollThrough(beat, "production_scroll", runs->table());
    }
    press(beat, "recipes_open", "openRecipes", [] { return listed("recipesList"); });
    // Both parts are needed: the production screen is on top again and its list has ended its
    // load.
    back(app, beat, "recipes_leave",
         [&] { return app.topOf<manufacturing::ProductionScreen>() && listed("runsList"); });
    leave(app, beat, "production_leave");
}

void rentalsDay(App &app, Heartbeat &beat)
{
    openTile(app, beat, "rentals_open", QStringLiteral("Rentals"), [&] {
        auto *rentals = app.topOf<rentals::RentalScreen>();
        // The list must hold at least one order; an ended load with no orders keeps the step
        // waiting.
        return rentals && listed("rentalsList") && !rentals->orders().isEmpty();
    });
    auto *rentals = app.topOf<rentals::RentalScreen>();
    if (!rentals)
        fail("the rentals did not open");
    std::printf("journey: %lld rental orders listed\n", static_cast<long long>(rentals->orders().size()));
    if (auto *list = shown<ui::RecordListView>("rentalsList"))
        scrollThrough(beat, "rentals_scroll", list->table());
    press(beat, "rental_form_open", "newRental",
          [] { return shown<QDialog>("rentalFormDialog") != nullptr; });
    // Skipped when the form never came, as there is nothing to close.
    if (auto *form = shown<QDialog>("rentalFormDialog")) {
        Step step(beat, "rental_form_close");
        form->reject();
        step.settled([] { return shown<QDialog>("rentalFormDialog") == nullptr; }, 10000);
    }
    leave(app, beat, "rentals_leave");
}

} // namespace tandivo::journey
