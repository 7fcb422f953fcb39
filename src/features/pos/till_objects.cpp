#include "features/pos/till_objects.h"

#include "features/pos/cart_provider.h"
#include "features/pos/catalog_provider.h"
#include "features/pos/order_fulfilment.h"
#include "services/scope/app_scope.h"

namespace tandivo::pos {

void provideTillObjects(AppScope &scope)
{
    scope.provide<CatalogProvider>(
        [](AppScope &s) { return std::make_unique<CatalogProvider>(s.database()); });
    scope.provide<CartProvider>([](AppScope &s) {
        s.shared<CatalogProvider>();
        return std::make_unique<CartProvider>(s.database());
    });
    scope.provide<OrderFulfilment>(
        [](AppScope &s) { return std::make_unique<OrderFulfilment>(s.database()); });
}

} // namespace tandivo::pos
