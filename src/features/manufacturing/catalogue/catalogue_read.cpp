#include "features/manufacturing/catalogue/catalogue_read.h"

#include "services/catalog/catalog_provider.h"
#include "services/scope/app_scope.h"

#include <QPointer>

namespace tandivo::manufacturing {

QCoro::Task<catalog::ProductList> catalogueProducts(AppScope &scope)
{
    // The screen, and the scope with it, may go before the load ends.
    QPointer<catalog::CatalogProvider> catalogue(&scope.shared<catalog::CatalogProvider>());
    co_await catalogue->ensureLoaded();
    co_return catalogue ? catalogue->products() : catalog::ProductList{};
}

} // namespace tandivo::manufacturing
