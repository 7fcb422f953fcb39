#include "app/shared_objects.h"

#include "app/routes.h"
#include "features/pos/cart_provider.h"
#include "features/pos/catalog_provider.h"
#include "features/pos/order_fulfilment.h"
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
    scope.provide<pos::CatalogProvider>(
        [](AppScope &s) { return std::make_unique<pos::CatalogProvider>(s.database()); });
    scope.provide<pos::CartProvider>([](AppScope &s) {
        // Held orders are rebuilt from the catalogue: it comes first and goes last.
        s.shared<pos::CatalogProvider>();
        return std::make_unique<pos::CartProvider>(s.database());
    });
    scope.provide<pos::OrderFulfilment>(
        [](AppScope &s) { return std::make_unique<pos::OrderFulfilment>(s.database()); });
    scope.provide<MessagingService>([](AppScope &s) { return std::make_unique<MessagingService>(s.api()); });
}

} // namespace tandivo
