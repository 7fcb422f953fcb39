#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::purchasing {

// The purchasing screen under Module::purchase with its "Purchase" tile.
void registerPurchasingRoutes(RouteRegistry &routes);

} // namespace tandivo::purchasing
