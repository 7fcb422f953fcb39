#include "services/catalog/code_index.h"

#include <algorithm>
#include <utility>

namespace tandivo::catalog {

namespace {

// A code as the shadowed carriers are keyed: what the table compares.
QString keyOf(QStringView code)
{
    return code.trimmed().toString().toLower();
}

// Calls f with each code of the product: its barcodes, then its SKU.
template <typename F> void forEachCode(const Product &p, F f)
{
    for (const QString &barcode : p.barcodes)
        f(barcode);
    f(p.sku);
}

} // namespace

CodeIndex::CodeIndex(QList<Product> products) : CodeIndex(ProductList::blocksOf(std::move(products))) {}

CodeIndex::CodeIndex(std::vector<std::shared_ptr<ProductBlock>> blocks) : m_blocks(std::move(blocks))
{
    m_slotCount = 0;
    qsizetype codes = 0;
    for (const std::shared_ptr<ProductBlock> &block : m_blocks) {
        Q_ASSERT(m_slotCount % ProductBlock::capacity == 0);
        m_slotCount += qsizetype(block->items.size());
        for (const Product &p : block->items)
            codes += p.barcodes.size() + 1;
    }
    m_empty.assign(size_t(m_slotCount), false);
    // Room to spare: a table that grows is rebuilt whole, 100 ms at shop
    // size, and the first product saved after a load (a new code, a new
    // product) would otherwise make both grow while the user waits.
    const auto withRoom = [](qsizetype n) { return n + std::max<qsizetype>(n / 4, 1024); };
    m_codes.reserve(withRoom(codes));
    m_slotOfId.reserve(withRoom(m_slotCount));
    // The slots of the codes a few products ahead are read while these are
    // indexed, and what finding those slots reads further ahead still: the
    // codes' texts, and before them the product's list of barcodes (each a
    // miss of the cache at this size, which a product's hashing otherwise
    // waited on).
    constexpr qsizetype ahead = 8;
    for (qsizetype i = 0; i < m_slotCount; ++i) {
        if (i + 3 * ahead < m_slotCount)
            __builtin_prefetch(slot(ProductCode(i + 3 * ahead)).barcodes.constData());
        if (i + 2 * ahead < m_slotCount) {
            const Product &later = slot(ProductCode(i + 2 * ahead));
            __builtin_prefetch(later.id.constData());
            forEachCode(later, [](const QString &code) { __builtin_prefetch(code.constData()); });
        }
        if (i + ahead < m_slotCount) {
            const Product &later = slot(ProductCode(i + ahead));
            m_slotOfId.prefetch(later.id);
            forEachCode(later, [this](const QString &code) { m_codes.prefetch(code); });
        }
        const Product &p = slot(ProductCode(i));
        if (!m_slotOfId.insert(p.id, ProductCode(i), idOf()))
            m_moreSlotsOfId.insert(p.id, ProductCode(i));
        index(ProductCode(i));
    }
}

const Product &CodeIndex::slot(ProductCode slot) const
{
    return m_blocks[size_t(slot / ProductBlock::capacity)]->items[size_t(slot % ProductBlock::capacity)];
}

Product &CodeIndex::writableSlot(ProductCode slot)
{
    m_snapshot.reset();
    std::shared_ptr<ProductBlock> &block = m_blocks[size_t(slot / ProductBlock::capacity)];
    if (block.use_count() > 1) {
        auto copy = std::make_shared<ProductBlock>();
        copy->items.reserve(size_t(ProductBlock::capacity));
        copy->items = block->items;
        block = std::move(copy);
    }
    return block->items[size_t(slot % ProductBlock::capacity)];
}

CodeIndex &CodeIndex::operator=(CodeIndex &&o) noexcept
{
    m_blocks = std::exchange(o.m_blocks, {});
    m_slotCount = std::exchange(o.m_slotCount, 0);
    m_empty = std::exchange(o.m_empty, {});
    m_emptySlots = std::exchange(o.m_emptySlots, {});
    m_snapshot = std::exchange(o.m_snapshot, {});
    m_slotOfId = std::move(o.m_slotOfId);
    m_moreSlotsOfId = std::exchange(o.m_moreSlotsOfId, {});
    m_codes = std::exchange(o.m_codes, {});
    m_shadowed = std::exchange(o.m_shadowed, {});
    return *this;
}

ProductList CodeIndex::products() const
{
    if (!m_snapshot) {
        auto data = std::make_shared<ProductList::Data>();
        data->blocks.assign(m_blocks.begin(), m_blocks.end());
        data->emptySlots = m_emptySlots;
        data->slotCount = m_slotCount;
        data->size = size();
        m_snapshot = std::move(data);
    }
    return ProductList(m_snapshot);
}

const Product *CodeIndex::productOf(QStringView code) const
{
    const ProductCode *at = m_codes.find(code);
    return at ? &slot(*at) : nullptr;
}

const Product *CodeIndex::byId(QStringView id) const
{
    const ProductCode *at = m_slotOfId.find(id, idOf());
    return at ? &slot(*at) : nullptr;
}

ProductCode CodeIndex::append(Product product)
{
    m_snapshot.reset();
    const auto at = ProductCode(m_slotCount);
    if (m_slotCount % ProductBlock::capacity == 0) {
        m_blocks.push_back(std::make_shared<ProductBlock>());
        m_blocks.back()->items.reserve(size_t(ProductBlock::capacity));
    } else if (m_blocks.back().use_count() > 1) {
        writableSlot(at - 1); // copies the block a snapshot holds
    }
    m_blocks.back()->items.push_back(std::move(product));
    ++m_slotCount;
    m_empty.push_back(false);
    return at;
}

void CodeIndex::dropAll(const QString &id)
{
    if (const ProductCode *at = m_slotOfId.find(id, idOf())) {
        const ProductCode first = *at;
        m_slotOfId.erase(id, idOf());
        drop(first);
        for (auto more = m_moreSlotsOfId.find(id); more != m_moreSlotsOfId.end() && more.key() == id;) {
            drop(more.value());
            more = m_moreSlotsOfId.erase(more);
        }
    }
}

void CodeIndex::upsert(Product product)
{
    dropAll(product.id);
    const ProductCode at = append(std::move(product));
    m_slotOfId.insert(slot(at).id, at, idOf());
    index(at);
    packIfSparse();
}

bool CodeIndex::remove(const QString &id)
{
    const qsizetype before = size();
    dropAll(id);
    if (size() == before)
        return false;
    packIfSparse();
    return true;
}

void CodeIndex::packIfSparse()
{
    const qsizetype empty = m_slotCount - size();
    if (empty <= 64 || empty <= size())
        return;
    m_snapshot.reset();
    // Products of blocks no snapshot holds are moved, not copied.
    QList<Product> kept;
    kept.reserve(size());
    for (qsizetype s = 0; s < m_slotCount; ++s) {
        if (m_empty[size_t(s)])
            continue;
        std::shared_ptr<ProductBlock> &block = m_blocks[size_t(s / ProductBlock::capacity)];
        Product &p = block->items[size_t(s % ProductBlock::capacity)];
        if (block.use_count() == 1)
            kept.push_back(std::move(p));
        else
            kept.push_back(p);
    }
    *this = CodeIndex(std::move(kept));
}

void CodeIndex::drop(ProductCode slot)
{
    unindex(slot);
    writableSlot(slot) = Product{};
    m_empty[size_t(slot)] = true;
    m_emptySlots.insert(std::lower_bound(m_emptySlots.begin(), m_emptySlots.end(), slot), slot);
}

void CodeIndex::index(ProductCode slot)
{
    forEachCode(this->slot(slot), [&](const QString &code) {
        bool added = false;
        ProductCode *owner = m_codes.entryFor(code, &added);
        if (!owner)
            return;
        if (added) {
            *owner = slot;
        } else if (*owner != slot) {
            std::vector<ProductCode> &later = m_shadowed[keyOf(code)];
            if (later.empty() || later.back() != slot) // the same code twice in one product
                later.push_back(slot);
        }
    });
}

void CodeIndex::unindex(ProductCode slot)
{
    forEachCode(this->slot(slot), [&](const QString &code) {
        ProductCode *owner = m_codes.find(code);
        if (!owner)
            return;
        if (*owner != slot) {
            if (m_shadowed.isEmpty())
                return;
            const auto it = m_shadowed.find(keyOf(code));
            if (it == m_shadowed.end())
                return;
            std::erase(*it, slot);
            if (it->empty())
                m_shadowed.erase(it);
            return;
        }
        // The table views this product's text: the next carrier, if any,
        // enters the code again with its own.
        m_codes.erase(code);
        const auto it = m_shadowed.isEmpty() ? m_shadowed.end() : m_shadowed.find(keyOf(code));
        if (it == m_shadowed.end())
            return;
        const ProductCode next = it->front();
        it->erase(it->begin());
        if (it->empty())
            m_shadowed.erase(it);
        // Every other code of a listed product is in the table: only this one is added.
        forEachCode(this->slot(next), [&](const QString &theirs) {
            bool added = false;
            if (ProductCode *at = m_codes.entryFor(theirs, &added); added)
                *at = next;
        });
    });
}

} // namespace tandivo::catalog
