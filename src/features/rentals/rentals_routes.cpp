/*
 * Registers the rentals module with the route registry: a factory that builds a new RentalScreen
 * for a scope, and a tile whose predicate reads the business settings alone and ignores the
 * session user.
 */
#include "features/rentals/rentals_routes.h"

#include "features/rentals/rental_screen.h"

#include "services/session/session_user.h"
#include "services/settings/business_settings.h"
#include "shared/navigation/home_tile.h"
#include "shared/navigation/route_registry.h"

#include <QObject>

namespace tandivo::rentals {

namespace {

bool rentalBusiness(const SessionUser &, const BusinessSettings &business)
{
    return business.isRental();
}

} // namespace

void registerRentalsRoutes(RouteRegistry &routes)
{
    routes.addModule(Module::rentals, [](AppScope &scope) { return new RentalScreen(scope); },
                     tileFor(rentalBusiness, QObject::tr("Rentals"), Glyph::eventAvailable));
}

} // namespace tandivo::rentals
