#include "features/sales/sales_routes.h"

#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes.h"

namespace tandivo::sales {

void registerSalesRoutes(RouteRegistry &routes)
{
    (void)routes;
}

} // namespace tandivo::sales
