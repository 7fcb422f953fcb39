#include "features/home/home_tiles.h"

#include "services/session/session_user.h"
#include "services/settings/business_settings.h"

#include <QObject>

namespace tandivo {

HomeView homeView(const SessionUser &user, const BusinessSettings &settings)
{
    if (user.isCleaner())
        return HomeView::housekeeping;
    if (settings.isHotel())
        return HomeView::hotelHome;
    return HomeView::tiles;
}

QList<HomeTile> homeTiles(const SessionUser &user, const BusinessSettings &settings)
{
    const bool adminOrManager = user.isAdmin() || user.isManager();
    QList<HomeTile> tiles;
    auto add = [&tiles](bool shown, HomeModule module, const QString &title, Glyph glyph) {
        if (shown)
            tiles.push_back({module, title, glyph});
    };
    add(settings.isManufacturing(), HomeModule::production, QObject::tr("Production"), Glyph::factory);
    add(true, HomeModule::pointOfSale, QObject::tr("Point of Sale"), Glyph::pointOfSale);
    add(settings.isRental(), HomeModule::rentals, QObject::tr("Rentals"), Glyph::eventAvailable);
    add(true, HomeModule::sales, QObject::tr("Sales"), Glyph::receiptLong);
    add(true, HomeModule::customers, QObject::tr("Customers"), Glyph::people);
    if (settings.isRestaurant())
        add(true, HomeModule::stock, QObject::tr("Menu & Kitchen Stock"), Glyph::restaurantMenu);
    else
        add(true, HomeModule::stock, QObject::tr("Products & Stock"), Glyph::inventory);
    add(true, HomeModule::purchase, QObject::tr("Purchase"), Glyph::localShipping);
    add(adminOrManager, HomeModule::payroll, QObject::tr("Payroll"), Glyph::payments);
    add(adminOrManager, HomeModule::accounting, QObject::tr("Accounting"), Glyph::accountBalance);
    add(true, HomeModule::diary, QObject::tr("Diary & Directory"), Glyph::eventNote);
    add(user.isOwner, HomeModule::cash, QObject::tr("Cash Tracker"), Glyph::wallet);
    add(user.canSetCustomerPrivileges(), HomeModule::reports, QObject::tr("Report & Analytics"),
        Glyph::barChart);
    add(true, HomeModule::settings, QObject::tr("Settings"), Glyph::settings);
    return tiles;
}

} // namespace tandivo
