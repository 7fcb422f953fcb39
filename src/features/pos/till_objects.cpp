#include "features/pos/till_objects.h"

#include "features/pos/cart/cart_provider.h"
#include "features/pos/catalogue/tile_catalogue.h"
#include "features/pos/checkout/order_fulfilment.h"
#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"
#include "services/sync/sync_service.h"

#include "core/async.h"

namespace tandivo::pos {

void provideTillObjects(AppScope &scope)
{
    scope.provide<catalog::CatalogProvider>([](AppScope &s) {
        auto catalogue = std::make_unique<catalog::CatalogProvider>(s.database());
        // The catalogue in memory, once loaded, follows what a pull wrote
        // into the tables. Only here: a screen that loaded it as well would read
        // the whole catalogue twice.
        if (SyncService *sync = s.syncServiceIfAny()) {
            catalog::CatalogProvider *const c = catalogue.get();
            QObject::connect(sync, &SyncService::pullLanded, c,
                             [c, sync] { startDetached(c->followPull(sync->pullChanges())); });
        }
        return catalogue;
    });
    scope.provide<CartProvider>([](AppScope &s) {
        s.shared<catalog::CatalogProvider>();
        return std::make_unique<CartProvider>(s.database(), s.clock());
    });
    scope.provide<TileCatalogue>(
        [](AppScope &s) { return std::make_unique<TileCatalogue>(s.shared<catalog::CatalogProvider>()); });
    scope.provide<OrderFulfilment>(
        [](AppScope &s) { return std::make_unique<OrderFulfilment>(s.database(), s.clock()); });
}

} // namespace tandivo::pos
