/*
 * Leaves the registry it is handed untouched, registering no tiles.
 */
#include "app/placeholder_tiles.h"

#include "shared/navigation/route_registry.h"

namespace tandivo {

void registerPlaceholderTiles(RouteRegistry &)
{
}

} // namespace tandivo
