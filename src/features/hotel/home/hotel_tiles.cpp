/*
 * Turns the signed-in user into the ordered list of tiles that the hotel home shows, with their
 * titles translated and colours looked up at the time of the call. The screen therefore has to ask
 * again after the user changes; it holds no rule about roles itself.
 */
#include "features/hotel/home/hotel_tiles.h"

#include "services/session/session_user.h"
#include "shared/ui/theme.h"

#include <QCoreApplication>

namespace tandivo::hotel {

namespace {

// Free functions have no tr(), so titles share this one translation context. Where no translation
// is found, translate() gives back the English source.
QString tileTitle(const char *source)
{
    return QCoreApplication::translate("tandivo::hotel", source);
}

} // namespace

// The order of the appends is the order on screen. A plain user gets five tiles, a manager eight;
// the owner flag is tested apart from the role and adds one to either.
QList<HotelTile> hotelTiles(const SessionUser &user)
{
    const bool manager = user.isManagerOrAbove();
    QList<HotelTile> tiles;
    tiles.append({QStringLiteral("tileRestaurant"), tileTitle("Restaurant & Bar"), Glyph::restaurant,
                  ui::color(ui::ColorRole::occupied), Module::pointOfSale});
    tiles.append({QStringLiteral("tileGuests"), tileTitle("Guests"), Glyph::people, ui::seriesColor(1),
                  Module::customers});
    if (manager)
        tiles.append({QStringLiteral("tileAccounting"), tileTitle("Accounting"), Glyph::accountBalance,
                      ui::color(ui::ColorRole::success), Module::accounting});
    tiles.append({QStringLiteral("tileSales"), tileTitle("Sales"), Glyph::receiptLong,
                  ui::color(ui::ColorRole::offlineBar), Module::sales});
    tiles.append({QStringLiteral("tileSupplies"), tileTitle("Supplies"), Glyph::localShipping,
                  ui::color(ui::ColorRole::warning), Module::purchase});
    if (manager) {
        tiles.append({QStringLiteral("tilePayroll"), tileTitle("Payroll"), Glyph::payments, ui::seriesColor(5),
                      Module::payroll});
        // The empty module is what HotelHomeScreen tests for to open the reports route, so a tile
        // without a module cannot mean anything else.
        tiles.append({QStringLiteral("tileReports"), tileTitle("Report & Analytics"), Glyph::insights,
                      ui::color(ui::ColorRole::roomOccupied), std::nullopt});
    }
    if (user.isOwner)
        tiles.append({QStringLiteral("tileCash"), tileTitle("Cash Tracker"), Glyph::wallet, ui::seriesColor(1),
                      Module::cash});
    tiles.append({QStringLiteral("tileSettings"), tileTitle("Settings"), Glyph::settings,
                  ui::color(ui::ColorRole::mutedText), Module::settings});
    return tiles;
}

} // namespace tandivo::hotel
