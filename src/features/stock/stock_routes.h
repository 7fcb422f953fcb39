#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::stock {

// The Products & Stock page under Module::stock with its home tile, and the
// product editor under ProductEditorRoute.
void registerStockRoutes(RouteRegistry &routes);

} // namespace tandivo::stock
