#include "features/sales/editor/product_pick_items.h"

#include <mutex>

namespace tandivo::sales {

struct ProductPickRows::Kept
{
    std::mutex lock;
    // Under lock: the newest snapshot's handle and its rows.
    std::weak_ptr<const void> snapshot;
    std::shared_ptr<const QList<PickItem>> rows;
};

namespace {

QList<PickItem> rowsOf(const catalog::ProductList &products)
{
    QList<PickItem> out;
    out.reserve(products.size());
    for (const Product &p : products)
        out.append(PickItem{p.name, p.sku, p.sku});
    return out;
}

} // namespace

ProductPickRows::ProductPickRows() : m_kept(std::make_shared<Kept>()) {}

std::shared_ptr<const QList<PickItem>> ProductPickRows::of(const catalog::ProductList &products) const
{
    {
        const std::lock_guard lock(m_kept->lock);
        if (m_kept->rows && products.isSnapshotOf(m_kept->snapshot))
            return m_kept->rows;
    }
    auto made = std::make_shared<const QList<PickItem>>(rowsOf(products));
    const std::lock_guard lock(m_kept->lock);
    // Made twice at once: the first one kept is the one shared.
    if (m_kept->rows && products.isSnapshotOf(m_kept->snapshot))
        return m_kept->rows;
    m_kept->snapshot = products.handle();
    m_kept->rows = made;
    return made;
}

} // namespace tandivo::sales
