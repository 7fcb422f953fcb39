#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::hotel {

// The hotel home (shown by the home screen to a hotel business) and the
// housekeeping-only front desk (shown to a cleaner).
void registerHotelRoutes(RouteRegistry &routes);

} // namespace tandivo::hotel
