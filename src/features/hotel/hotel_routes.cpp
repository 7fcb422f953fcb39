/*
 * Tells the route registry how to build the hotel's screens, by module for the home and
 * housekeeping and by route type for the settings tab and the reports. The registry receives
 * factories, so a screen is built when one is called and not at registration.
 */
#include "features/hotel/hotel_routes.h"

#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/home/hotel_home_screen.h"
#include "features/hotel/reports/hotel_reports_screen.h"
#include "features/hotel/setup/hotel_manager.h"

#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/hotel_route_types.h"
#include "shared/navigation/routes/settings_route_types.h"

namespace tandivo::hotel {

void registerHotelRoutes(RouteRegistry &routes)
{
    routes.addModule(Module::hotelHome, [](AppScope &scope) { return new HotelHomeScreen(scope); });
    // The same HotelScreen as the full desk, which the hotel home opens with false.
    routes.addModule(Module::housekeeping, [](AppScope &scope) { return new HotelScreen(scope, true); });
    // The settings tab "Hotel".
    routes.addRoute<HotelManagerRoute>([](AppScope &scope, const HotelManagerRoute &) { return new HotelManager(scope); });
    routes.addRoute<HotelReportsRoute>(
        [](AppScope &scope, const HotelReportsRoute &) { return new HotelReportsScreen(scope); });
}

} // namespace tandivo::hotel
