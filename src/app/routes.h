#pragma once

namespace tandivo {

class RouteRegistry;

// Every feature's pages and home tiles, registered in one place, once at
// start-up. A module or route registered twice throws (a feature that means
// to replace another's page says so).
void registerRoutes(RouteRegistry &routes);

} // namespace tandivo
