#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::manufacturing {

// The production screen under Module::production, with its home tile for
// manufacturing businesses.
void registerManufacturingRoutes(RouteRegistry &routes);

} // namespace tandivo::manufacturing
