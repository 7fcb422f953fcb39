#pragma once

// A module's tile on the home screen. The feature that builds the module
// registers the tile with its root page; the home screen shows the tiles a
// user may see, in the order of Module:
//
//     routes.addModule(Module::sales, [](AppScope &s) { return new SalesListScreen(s); },
//                      tileForAll(QObject::tr("Sales"), Glyph::receiptLong));
//     routes.addModule(Module::payroll, [](AppScope &s) { return new PayrollScreen(s); },
//                      tileFor(managersOnly, QObject::tr("Payroll"), Glyph::payments));
//
// A tile whose look depends on the business writes its own rule:
//
//     [](const SessionUser &, const BusinessSettings &business) -> std::optional<TileFace> {
//         return business.isRestaurant() ? TileFace{menuTitle, Glyph::restaurantMenu}
//                                        : TileFace{stockTitle, Glyph::inventory};
//     }

#include "shared/icons.h"
#include "shared/navigation/module.h"

#include <QString>

#include <functional>
#include <optional>

namespace tandivo {

struct BusinessSettings;
struct SessionUser;

// What a tile shows: its title (plain text) and glyph.
struct TileFace
{
    QString title;
    Glyph glyph;
};

// A tile as the home screen shows it to one user.
struct HomeTile
{
    Module module;
    QString title;
    Glyph glyph;
};

// Whether a user sees a module's tile in this business, and with what face.
// Asked each time the home screen is built.
using TileRule = std::function<std::optional<TileFace>(const SessionUser &, const BusinessSettings &)>;
using TileShownTo = std::function<bool(const SessionUser &, const BusinessSettings &)>;

// A tile every user sees.
TileRule tileForAll(const QString &title, Glyph glyph);
// A tile only the users for whom `shownTo` holds see.
TileRule tileFor(TileShownTo shownTo, const QString &title, Glyph glyph);

} // namespace tandivo
