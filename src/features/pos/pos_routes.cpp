/*
 * Gives the route registry a factory that makes a new PosScreen on each call, for the scope passed
 * in.
 */
#include "features/pos/pos_routes.h"

#include "features/pos/pos_screen.h"
#include "shared/navigation/route_registry.h"

namespace tandivo::pos {

void registerPosRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::pointOfSale, [](AppScope &scope) { return new PosScreen(scope); },
        tileForAll(QObject::tr("Point of Sale"), Glyph::pointOfSale));
}

} // namespace tandivo::pos
