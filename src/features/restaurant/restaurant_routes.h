#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::restaurant {

// The restaurant manager under RestaurantManagerRoute (the settings tab
// "Restaurant") and the kitchen display under KitchenDisplayRoute (the till).
void registerRestaurantRoutes(RouteRegistry &routes);

} // namespace tandivo::restaurant
