#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::shifts {

// The till-shift page under ShiftRoute.
void registerShiftsRoutes(RouteRegistry &routes);

} // namespace tandivo::shifts
