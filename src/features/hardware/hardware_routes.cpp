/*
 * Registers how a DeviceSettingsRoute becomes a page: the factory builds a HardwareSettingsScreen
 * from the app scope and takes nothing from the route itself.
 */
#include "features/hardware/hardware_routes.h"

#include "features/hardware/hardware_settings_screen.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/settings_route_types.h"

namespace tandivo::hardware {

void registerHardwareRoutes(RouteRegistry &routes)
{
    routes.addRoute<DeviceSettingsRoute>(
        [](AppScope &scope, const DeviceSettingsRoute &) { return new HardwareSettingsScreen(scope); });
}

} // namespace tandivo::hardware
