#include "app/shared_objects.h"

#include "app/routes.h"
#include "features/pos/till_objects.h"
#include "services/messaging/messaging_service.h"
#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"

namespace tandivo {

void provideSharedObjects(AppScope &scope)
{
    scope.provide<RouteRegistry>([](AppScope &) {
        auto routes = std::make_unique<RouteRegistry>();
        registerRoutes(*routes);
        return routes;
    });
    // Made now, so that a page or tile registered twice stops the start rather
    // than the first screen that asks for one.
    scope.shared<RouteRegistry>();
    pos::provideTillObjects(scope);
    scope.provide<MessagingService>([](AppScope &s) { return std::make_unique<MessagingService>(s.api()); });
}

} // namespace tandivo
