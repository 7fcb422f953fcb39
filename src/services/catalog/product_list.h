#pragma once

// The catalogue's products as a screen holds them: a snapshot in list order
// that costs almost nothing to take, copy or keep, and is never changed.
// The catalogue keeps its products in blocks that a snapshot shares; a
// change copies only the blocks a snapshot still holds, so holding one
// neither copies 100,000 products nor keeps a second catalogue beyond the
// blocks changed since. Safe to read on any thread.
//
//     const catalog::ProductList products = catalogue.products();
//     if (!products.isEmpty())
//         show(products.at(0));
//     for (const Product &p : products) ...

#include "core/page_region.h"
#include "data/models/product.h"

#include <QList>

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace tandivo::catalog {

// Products of consecutive slots; a replaced product leaves an empty slot.
struct ProductBlock
{
    static constexpr qsizetype capacity = 1024;
    ProductBlock() = default;
    // Its records in the region while it has room (a load's blocks).
    explicit ProductBlock(std::shared_ptr<PageRegion> region) : items(RegionAllocator<Product>(std::move(region))) {}
    std::vector<Product, RegionAllocator<Product>> items;
};

class ProductList
{
public:
    ProductList() = default;
    // A snapshot of these products alone, in their order (no index: for
    // lists made outside the catalogue, such as a test's shelf).
    static ProductList of(QList<Product> products);

    qsizetype size() const { return m_data ? m_data->size : 0; }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    // The product in that row (0 <= row < size()).
    const Product &at(qsizetype row) const;
    const Product &operator[](qsizetype row) const { return at(row); }
    const Product &first() const { return at(0); }
    const Product &last() const { return at(size() - 1); }
    // The first product of that id in list order; nullptr when none. Walks the list.
    const Product *findId(const QString &id) const;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Product;
        using difference_type = std::ptrdiff_t;
        using pointer = const Product *;
        using reference = const Product &;

        const_iterator() = default;
        reference operator*() const;
        pointer operator->() const { return &**this; }
        const_iterator &operator++();
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const const_iterator &o) const { return m_slot == o.m_slot; }

    private:
        friend class ProductList;
        const_iterator(const ProductList *list, qsizetype slot, size_t nextEmpty);
        void skipEmpty();
        const ProductList *m_list = nullptr;
        qsizetype m_slot = 0;
        size_t m_nextEmpty = 0; // index of the next empty slot at or after m_slot
    };
    using iterator = const_iterator;

    const_iterator begin() const;
    const_iterator end() const;

    // A list of copies of the products: costs a copy of each; for callers
    // that must own one.
    QList<Product> toList() const;
    // As toList: keeps older callers that take a QList working.
    operator QList<Product>() const { return toList(); }

    // True when both are the same snapshot.
    bool sharesWith(const ProductList &o) const { return m_data == o.m_data; }
    // A handle on the snapshot that does not keep it alive, for what is
    // worked out once per snapshot and kept beyond it.
    std::weak_ptr<const void> handle() const { return m_data; }
    // Whether `handle` (of handle()) is this snapshot's.
    bool isSnapshotOf(const std::weak_ptr<const void> &handle) const
    {
        return m_data && !handle.owner_before(m_data) && !m_data.owner_before(handle);
    }

private:
    friend class CodeIndex;
    // The products in full blocks, all but the last.
    static std::vector<std::shared_ptr<ProductBlock>> blocksOf(QList<Product> products);
    struct Data
    {
        std::vector<std::shared_ptr<const ProductBlock>> blocks;
        std::vector<int32_t> emptySlots; // sorted
        qsizetype slotCount = 0;
        qsizetype size = 0;
    };
    explicit ProductList(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}
    const Product &slot(qsizetype slot) const;
    // The slot of the row: the row plus the empty slots before it.
    qsizetype slotOfRow(qsizetype row) const;

    std::shared_ptr<const Data> m_data;
};

} // namespace tandivo::catalog
