/*
 * Registers the production screen with a factory, so a screen is built only when the registry
 * calls it, and ties its home tile to a check on the business, whoever the user is.
 */
#include "features/manufacturing/manufacturing_routes.h"

#include "features/manufacturing/production_screen.h"

#include "services/session/session_user.h"
#include "services/settings/business_settings.h"
#include "shared/navigation/route_registry.h"

namespace tandivo::manufacturing {

namespace {

bool manufacturer(const SessionUser &, const BusinessSettings &business)
{
    return business.isManufacturing();
}

} // namespace

void registerManufacturingRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::production, [](AppScope &scope) { return new ProductionScreen(scope); },
        tileFor(manufacturer, QObject::tr("Production"), Glyph::factory));
}

} // namespace tandivo::manufacturing
