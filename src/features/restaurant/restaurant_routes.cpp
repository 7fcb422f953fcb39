/*
 * Maps two route types to factories for their screens; each factory passes on only the AppScope
 * and leaves the route object unread, so a value put into either route would not reach its screen
 * without a change here.
 */
#include "features/restaurant/restaurant_routes.h"

#include "features/restaurant/kitchen/kitchen_display_screen.h"
#include "features/restaurant/manager/restaurant_manager.h"

#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/settings_route_types.h"
#include "shared/navigation/routes/till_route_types.h"

namespace tandivo::restaurant {

void registerRestaurantRoutes(RouteRegistry &routes)
{
    routes.addRoute<RestaurantManagerRoute>(
        [](AppScope &scope, const RestaurantManagerRoute &) { return new RestaurantManager(scope); });
    routes.addRoute<KitchenDisplayRoute>(
        [](AppScope &scope, const KitchenDisplayRoute &) { return new KitchenDisplayScreen(scope); });
}

} // namespace tandivo::restaurant
