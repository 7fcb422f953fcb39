#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::pos {

// The till as the "Point of Sale" module, with its home tile.
void registerPosRoutes(RouteRegistry &routes);

} // namespace tandivo::pos
