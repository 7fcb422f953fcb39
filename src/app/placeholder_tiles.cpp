#include "app/placeholder_tiles.h"

#include "services/session/session_user.h"
#include "services/settings/business_settings.h"
#include "shared/navigation/route_registry.h"

#include <QObject>

namespace tandivo {

namespace {

bool rentalBusiness(const SessionUser &, const BusinessSettings &business)
{
    return business.isRental();
}

} // namespace

void registerPlaceholderTiles(RouteRegistry &routes)
{
    routes.addTile(Module::rentals, tileFor(rentalBusiness, QObject::tr("Rentals"), Glyph::eventAvailable));
}

} // namespace tandivo
