/*
 * Maps products to picker items, directly or on another thread for large catalogues.
 */
#include "features/manufacturing/catalogue/product_picks.h"

#include "core/off_thread.h"

namespace tandivo::manufacturing {

QList<PickItem> productPickItems(const catalog::ProductList &products)
{
    QList<PickItem> items;
    items.reserve(products.size());
    for (const Product &p : products)
        items.append(PickItem{p.name, p.sku, p.sku});
    return items;
}

// The list is taken by value, so the coroutine and the worker hold their own while the caller goes
// on.
QCoro::Task<QList<PickItem>> productPickItemsOffThread(catalog::ProductList products)
{
    QCoro::Task<QList<PickItem>> making = runOffThread([products] { return productPickItems(products); });
    co_return co_await std::move(making);
}

} // namespace tandivo::manufacturing
