#pragma once

// A restaurant's till under test: the till rig with soup on the menu, the
// business a restaurant, and the restaurant and shift endpoints answered by
// a RestaurantDesk with two floors (tables 5 and 7 on the main floor, a
// round one on the terrace) and no waiting orders. No shift prompt unless a
// test asks: a shift is open. `databaseFrom`: the database file of an earlier
// run to start from (a restart).

#include "desk_first.h"
#include "restaurant_desk.h"
#include "till_rig.h"

#include "features/pos/catalogue/product_area.h"
#include "features/pos/catalogue/product_tile_model.h"

#include "features/pos/restaurant/restaurant_till.h"
#include "services/settings/settings_provider.h"
#include "shared/snack_bar.h"

#include <QLabel>

namespace tandivo::test {

inline QStringList restaurantProducts()
{
    QStringList products = demoProducts();
    products << productText("soup",
                            R"("name":"Soup","basePrice":15,"category":{"id":"c-food","name":"Food"})");
    return products;
}

inline const char *twoFloors()
{
    return R"([{"name":"Main Hall","tables":[{"id":"t5","name":"5","seats":4,"shape":"square"},)"
           R"({"id":"t7","name":"7","seats":2}]},)"
           R"({"name":"Terrace","tables":[{"id":"t9","name":"Garden","seats":"6","shape":"round"}]}])";
}

struct RestaurantRig : DeskFirst<RestaurantDesk>, TillRig
{
    explicit RestaurantRig(const QString &settings = QStringLiteral(R"({"businessType":"restaurant"})"),
                           const QString &role = QStringLiteral("ADMIN"),
                           const QString &databaseFrom = QString())
        : TillRig(role, true, restaurantProducts(), demoCustomers(), databaseFrom)
    {
        desk.install(server);
        desk.setFloors(twoFloors());
        desk.setOpenShift("shift-1");
        server.reply("GET", "/settings", Reply::json(settings.toStdString()));
        wait(scope.settings().load());
    }

    // Opens the till and waits until its catalogue is loaded and the floors are read.
    pos::PosScreen *openRestaurant()
    {
        auto *till = open<pos::PosScreen>();
        for (int i = 0; i < 300 && (rig().catalog().loading() || rig().catalog().products().isEmpty()); ++i)
            spin(10);
        for (int i = 0;
             i < 300 && till->restaurant()->isRestaurant() && till->restaurant()->floors().isEmpty(); ++i)
            spin(10);
        // The tiles are prepared off the interface thread.
        for (int i = 0; i < 300 && till->productArea()->model()->preparing(); ++i)
            spin(10);
        spin(20);
        return till;
    }

    RestaurantRig &rig() { return *this; }

    // The page the till's body shows: "tableBoard", "sellingLayout", ...
    QString page() const { return child<QStackedWidget>("tillPages")->currentWidget()->objectName(); }

    QString snack() const
    {
        SnackBar *bar = SnackBar::current(&navigator);
        return bar ? bar->text() : QString();
    }
};

} // namespace tandivo::test
