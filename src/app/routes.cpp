#include "app/routes.h"

#include "features/customers/customers_routes.h"
#include "features/home/home_routes.h"

namespace tandivo {

void registerRoutes(RouteRegistry &routes)
{
    home::registerHomeRoutes(routes);
    customers::registerCustomersRoutes(routes);
}

} // namespace tandivo
