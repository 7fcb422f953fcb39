#pragma once

// The pages of the hardware feature: this till's device settings, the panel
// of the settings screen's "Hardware" tab (DeviceSettingsRoute).

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::hardware {

void registerHardwareRoutes(RouteRegistry &routes);

} // namespace tandivo::hardware
