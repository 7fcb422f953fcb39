/*
 * Registers a factory for ShiftRoute that makes a new ShiftScreen from the scope; the route's own
 * value goes unused.
 */
#include "features/shifts/shifts_routes.h"

#include "features/shifts/shift_screen.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/till_route_types.h"

namespace tandivo::shifts {

void registerShiftsRoutes(RouteRegistry &routes)
{
    routes.addRoute<ShiftRoute>([](AppScope &scope, const ShiftRoute &) { return new ShiftScreen(scope); });
}

} // namespace tandivo::shifts
