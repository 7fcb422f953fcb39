#include "features/purchasing/purchasing_routes.h"

#include "features/purchasing/purchase_screen.h"

#include "shared/navigation/route_registry.h"

namespace tandivo::purchasing {

void registerPurchasingRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::purchase, [](AppScope &scope) { return new PurchaseScreen(scope, false); },
        tileForAll(QObject::tr("Purchase"), Glyph::localShipping));
}

} // namespace tandivo::purchasing
