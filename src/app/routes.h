#pragma once

namespace tandivo {

class RouteRegistry;

// Every feature's pages, registered in one place, once at start-up. A feature
// registered later replaces an earlier one's page for the same module or route.
void registerRoutes(RouteRegistry &routes);

} // namespace tandivo
