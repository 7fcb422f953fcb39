#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::pos {

// The till as the "Point of Sale" module.
void registerPosRoutes(RouteRegistry &routes);

} // namespace tandivo::pos
