#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::rentals {

// The "Rentals" module and its tile, for rental businesses.
void registerRentalsRoutes(RouteRegistry &routes);

} // namespace tandivo::rentals
