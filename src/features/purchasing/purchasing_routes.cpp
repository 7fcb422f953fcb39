/*
 * Hands the route registry two factories for the same purchasing widget, which differ only in the
 * flag for suggestions on opening: false from the module tile, true from the low-stock route.
 */
#include "features/purchasing/purchasing_routes.h"

#include "features/purchasing/purchase_screen.h"

#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/purchasing_route_types.h"

namespace tandivo::purchasing {

void registerPurchasingRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::purchase, [](AppScope &scope) { return new PurchaseScreen(scope, false); },
        tileForAll(QObject::tr("Purchase"), Glyph::localShipping));
    routes.addRoute<LowStockOrderRoute>(
        [](AppScope &scope, const LowStockOrderRoute &) { return new PurchaseScreen(scope, true); });
}

} // namespace tandivo::purchasing
