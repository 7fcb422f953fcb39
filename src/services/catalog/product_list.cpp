/*
 * Builds read-only product snapshots and reads them by row, by id or in a walk. A row is turned
 * into a slot by a search over the sorted empty slots, and a slot into a block and a place in it.
 * A walk needs no search: its iterator moves a second cursor through the empty slots in step.
 */
#include "services/catalog/product_list.h"

#include <algorithm>

namespace tandivo::catalog {

std::vector<std::shared_ptr<ProductBlock>> ProductList::blocksOf(QList<Product> products)
{
    std::vector<std::shared_ptr<ProductBlock>> blocks;
    // Rounded up: 1025 products take 2 blocks, none take 0.
    blocks.reserve(size_t((products.size() + ProductBlock::capacity - 1) / ProductBlock::capacity));
    for (qsizetype i = 0; i < products.size(); ++i) {
        if (i % ProductBlock::capacity == 0) {
            blocks.push_back(std::make_shared<ProductBlock>());
            blocks.back()->items.reserve(size_t(ProductBlock::capacity));
        }
        // The non-const access detaches a list still shared with the caller, so the moves leave
        // the caller's products whole.
        blocks.back()->items.push_back(std::move(products[i]));
    }
    return blocks;
}

ProductList ProductList::of(QList<Product> products)
{
    auto data = std::make_shared<Data>();
    // Both counts must be read before the list is moved from below.
    data->size = products.size();
    data->slotCount = products.size();
    std::vector<std::shared_ptr<ProductBlock>> blocks = blocksOf(std::move(products));
    data->blocks.assign(blocks.begin(), blocks.end());
    return ProductList(std::move(data));
}

const Product &ProductList::slot(qsizetype slot) const
{
    return m_data->blocks[size_t(slot / ProductBlock::capacity)]->items[size_t(slot % ProductBlock::capacity)];
}

// With empty slots 2 and 5, row 3 passes the first (2 - 0 <= 3) but not the second (5 - 1 > 3),
// giving slot 4.
qsizetype ProductList::slotOfRow(qsizetype row) const
{
    // With the empty slots e0 < e1 < ..., the j-th has e_j - j products
    // before it: the row lies past every empty slot with e_j - j <= row.
    const std::vector<int32_t> &empty = m_data->emptySlots;
    qsizetype lo = 0;
    qsizetype hi = qsizetype(empty.size());
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (empty[size_t(mid)] - mid <= row)
            lo = mid + 1;
        else
            hi = mid;
    }
    return row + lo;
}

const Product &ProductList::at(qsizetype row) const
{
    Q_ASSERT(row >= 0 && row < size());
    return slot(slotOfRow(row));
}

const Product *ProductList::findId(const QString &id) const
{
    for (const Product &p : *this) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

ProductList::const_iterator::const_iterator(const ProductList *list, qsizetype slot, size_t nextEmpty)
    : m_list(list), m_slot(slot), m_nextEmpty(nextEmpty)
{
    skipEmpty();
}

// A loop, as empty slots may be adjacent; past trailing ones it stops at slotCount, where end()
// stands.
void ProductList::const_iterator::skipEmpty()
{
    if (!m_list || !m_list->m_data)
        return;
    const std::vector<int32_t> &empty = m_list->m_data->emptySlots;
    while (m_nextEmpty < empty.size() && empty[m_nextEmpty] == m_slot) {
        ++m_slot;
        ++m_nextEmpty;
    }
}

const Product &ProductList::const_iterator::operator*() const
{
    return m_list->slot(m_slot);
}

ProductList::const_iterator &ProductList::const_iterator::operator++()
{
    ++m_slot;
    skipEmpty();
    return *this;
}

// Without data, begin() and end() are both default-made and compare equal, so a walk ends at once.
ProductList::const_iterator ProductList::begin() const
{
    return m_data ? const_iterator(this, 0, 0) : const_iterator();
}

ProductList::const_iterator ProductList::end() const
{
    return m_data ? const_iterator(this, m_data->slotCount, m_data->emptySlots.size()) : const_iterator();
}

QList<Product> ProductList::toList() const
{
    QList<Product> out;
    out.reserve(size());
    for (const Product &p : *this)
        out.push_back(p);
    return out;
}

} // namespace tandivo::catalog
