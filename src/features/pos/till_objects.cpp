#include "features/pos/till_objects.h"

#include "features/pos/cart_provider.h"
#include "features/pos/order_fulfilment.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"

namespace tandivo::pos {

void provideTillObjects(AppScope &scope)
{
    scope.provide<catalog::CatalogProvider>(
        [](AppScope &s) { return std::make_unique<catalog::CatalogProvider>(s.database()); });
    scope.provide<CartProvider>([](AppScope &s) {
        s.shared<catalog::CatalogProvider>();
        return std::make_unique<CartProvider>(s.database(), s.clock());
    });
    scope.provide<OrderFulfilment>(
        [](AppScope &s) { return std::make_unique<OrderFulfilment>(s.database(), s.clock()); });
}

} // namespace tandivo::pos
