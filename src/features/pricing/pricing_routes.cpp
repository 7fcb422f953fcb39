#include "features/pricing/pricing_routes.h"

#include "features/pricing/pricing_manager.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/pricing_route_types.h"

namespace tandivo::pricing {

void registerPricingRoutes(RouteRegistry &routes)
{
    // The settings screen offers this tab to administrators only.
    routes.addRoute<PricingManagerRoute>(
        [](AppScope &scope, const PricingManagerRoute &) { return new PricingManager(scope); });
}

} // namespace tandivo::pricing
