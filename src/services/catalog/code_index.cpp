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

CodeIndex::CodeIndex(QList<Product> products) : m_slots(std::move(products)), m_empty(size_t(m_slots.size()))
{
    qsizetype codes = 0;
    for (const Product &p : std::as_const(m_slots))
        codes += p.barcodes.size() + 1;
    m_codes.reserve(codes);
    m_slotOfId.reserve(m_slots.size());
    // The slots of the codes a few products ahead are read while these are indexed.
    constexpr qsizetype ahead = 8;
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (i + ahead < m_slots.size())
            forEachCode(m_slots.at(i + ahead), [this](const QString &code) { m_codes.prefetch(code); });
        const qsizetype idsBefore = m_slotOfId.size();
        ProductCode &first = m_slotOfId[QStringView(m_slots.at(i).id)];
        if (m_slotOfId.size() > idsBefore)
            first = ProductCode(i);
        else
            m_moreSlotsOfId.insert(m_slots.at(i).id, ProductCode(i));
        index(ProductCode(i));
    }
}

QList<Product> CodeIndex::products() const
{
    QList<Product> out;
    out.reserve(size());
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (!m_empty[size_t(i)])
            out.push_back(m_slots.at(i));
    }
    return out;
}

const Product *CodeIndex::productOf(QStringView code) const
{
    const ProductCode *at = m_codes.find(code);
    return at ? &m_slots.at(*at) : nullptr;
}

void CodeIndex::upsert(Product product)
{
    if (const auto it = m_slotOfId.constFind(product.id); it != m_slotOfId.cend()) {
        const ProductCode first = it.value();
        m_slotOfId.erase(it);
        drop(first);
        for (auto more = m_moreSlotsOfId.find(product.id);
             more != m_moreSlotsOfId.end() && more.key() == product.id;) {
            drop(more.value());
            more = m_moreSlotsOfId.erase(more);
        }
    }
    const auto slot = ProductCode(m_slots.size());
    m_slots.push_back(std::move(product));
    m_slotOfId.insert(QStringView(m_slots.constLast().id), slot);
    m_empty.push_back(false);
    index(slot);
    const qsizetype empty = m_slots.size() - size();
    if (empty > 64 && empty > size())
        *this = CodeIndex(products());
}

void CodeIndex::drop(ProductCode slot)
{
    unindex(slot);
    m_slots[slot] = Product{};
    m_empty[size_t(slot)] = true;
}

void CodeIndex::index(ProductCode slot)
{
    forEachCode(m_slots.at(slot), [&](const QString &code) {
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
    forEachCode(m_slots.at(slot), [&](const QString &code) {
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
        forEachCode(m_slots.at(next), [&](const QString &theirs) {
            bool added = false;
            if (ProductCode *at = m_codes.entryFor(theirs, &added); added)
                *at = next;
        });
    });
}

} // namespace tandivo::catalog
