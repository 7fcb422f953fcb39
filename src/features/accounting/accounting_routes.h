#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::accounting {

// The "Accounting" module: its tile, shown to administrators and managers,
// and its screen.
void registerAccountingRoutes(RouteRegistry &routes);

} // namespace tandivo::accounting
