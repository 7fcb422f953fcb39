#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::purchasing {

// The purchasing screen under Module::purchase with its "Purchase" tile, and
// LowStockOrderRoute: the same screen proposing what is low.
void registerPurchasingRoutes(RouteRegistry &routes);

} // namespace tandivo::purchasing
