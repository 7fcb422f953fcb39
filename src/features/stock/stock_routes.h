#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::stock {

// The Products & Stock page under Module::stock with its home tile, and the
// product editor under ProductEditorRoute, "Serials & Expiry" under
// TrackingRoute and the home screen's expiry strip under ExpiryBannerRoute.
void registerStockRoutes(RouteRegistry &routes);

} // namespace tandivo::stock
