#pragma once

// The pages of the settings feature: the settings screen, the root page of
// the "Settings" module, which every user reaches.

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::settings {

void registerSettingsRoutes(RouteRegistry &routes);

} // namespace tandivo::settings
