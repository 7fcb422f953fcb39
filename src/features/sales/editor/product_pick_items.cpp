#include "features/sales/editor/product_pick_items.h"

#include <mutex>

namespace tandivo::sales {

namespace {

std::mutex keptLock;
// Under keptLock: the newest snapshot's handle and its rows.
std::weak_ptr<const void> keptFor;
std::shared_ptr<const QList<PickItem>> kept;

QList<PickItem> rowsOf(const catalog::ProductList &products)
{
    QList<PickItem> out;
    out.reserve(products.size());
    for (const Product &p : products)
        out.append(PickItem{p.name, p.sku, p.sku});
    return out;
}

} // namespace

std::shared_ptr<const QList<PickItem>> productPickItems(const catalog::ProductList &products)
{
    {
        const std::lock_guard lock(keptLock);
        if (kept && products.isSnapshotOf(keptFor))
            return kept;
    }
    auto made = std::make_shared<const QList<PickItem>>(rowsOf(products));
    const std::lock_guard lock(keptLock);
    // Made twice at once: the first one kept is the one shared.
    if (kept && products.isSnapshotOf(keptFor))
        return kept;
    keptFor = products.handle();
    kept = made;
    return made;
}

} // namespace tandivo::sales
