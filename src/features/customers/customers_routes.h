#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::customers {

// The customer book under Module::customers with its home tile, and the
// customer form under NewCustomerRoute.
void registerCustomersRoutes(RouteRegistry &routes);

} // namespace tandivo::customers
