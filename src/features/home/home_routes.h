#pragma once

// The pages of the home feature that the route registry hands out: none for
// now. The hotel home and the housekeeping desk, which the home screen shows
// in its place, are the hotel feature's (hotel_routes.h).

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::home {

void registerHomeRoutes(RouteRegistry &routes);

} // namespace tandivo::home
