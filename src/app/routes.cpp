#include "app/routes.h"

#include "features/customers/customers_routes.h"
#include "features/home/home_routes.h"
#include "features/pricing/pricing_routes.h"

namespace tandivo {

void registerRoutes(RouteRegistry &routes)
{
    home::registerHomeRoutes(routes);
    customers::registerCustomersRoutes(routes);
    pricing::registerPricingRoutes(routes);
}

} // namespace tandivo
