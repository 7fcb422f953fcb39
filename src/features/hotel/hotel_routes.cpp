#include "features/hotel/hotel_routes.h"

#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/home/hotel_home_screen.h"

#include "shared/navigation/route_registry.h"

namespace tandivo::hotel {

void registerHotelRoutes(RouteRegistry &routes)
{
    routes.addModule(Module::hotelHome, [](AppScope &scope) { return new HotelHomeScreen(scope); });
    routes.addModule(Module::housekeeping, [](AppScope &scope) { return new HotelScreen(scope, true); });
}

} // namespace tandivo::hotel
