/*
 * Chooses what a user finds at home from who they are and what kind of business this is. homeView
 * settles which of three screens appears, and homeTiles builds the ordered tile list. Neither
 * keeps any state, so a changed user or setting shows up only when they are called again.
 */
#include "features/home/home_tiles.h"

#include "services/session/session_user.h"
#include "services/settings/business_settings.h"

#include <QObject>

namespace tandivo::home {

HomeView homeView(const SessionUser &user, const BusinessSettings &settings)
{
    // Asked before the business type, so a cleaner in a hotel gets housekeeping and not the hotel
    // home.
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
    // Appends in call order, so the order of the lines below is the order of the tiles; a tile not
    // shown leaves no gap.
    auto add = [&tiles](bool shown, Module module, const QString &title, Glyph glyph) {
        if (shown)
            tiles.push_back({module, title, glyph});
    };
    add(settings.isManufacturing(), Module::production, QObject::tr("Production"), Glyph::factory);
    add(true, Module::pointOfSale, QObject::tr("Point of Sale"), Glyph::pointOfSale);
    add(settings.isRental(), Module::rentals, QObject::tr("Rentals"), Glyph::eventAvailable);
    add(true, Module::sales, QObject::tr("Sales"), Glyph::receiptLong);
    add(true, Module::customers, QObject::tr("Customers"), Glyph::people);
    // Both branches open the same module; only title and glyph differ.
    if (settings.isRestaurant())
        add(true, Module::stock, QObject::tr("Menu & Kitchen Stock"), Glyph::restaurantMenu);
    else
        add(true, Module::stock, QObject::tr("Products & Stock"), Glyph::inventory);
    add(true, Module::purchase, QObject::tr("Purchase"), Glyph::localShipping);
    add(adminOrManager, Module::payroll, QObject::tr("Payroll"), Glyph::payments);
    add(adminOrManager, Module::accounting, QObject::tr("Accounting"), Glyph::accountBalance);
    add(true, Module::diary, QObject::tr("Diary & Directory"), Glyph::eventNote);
    // Ownership is a flag apart from the role: an admin who is not the owner gets no such tile.
    add(user.isOwner, Module::cash, QObject::tr("Cash Tracker"), Glyph::wallet);
    add(user.canSetCustomerPrivileges(), Module::reports, QObject::tr("Report & Analytics"), Glyph::barChart);
    add(true, Module::settings, QObject::tr("Settings"), Glyph::settings);
    return tiles;
}

} // namespace tandivo::home
