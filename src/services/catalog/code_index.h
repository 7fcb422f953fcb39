#pragma once

// The catalogue's code index: which product a scanned or typed code names.
//
// A product's codes are its barcodes, in their order, then its SKU; walking
// the products in list order, the first product that carries a code owns it,
// and a later product with the same code is never found by it. Case and
// white space around a code do not count, and an empty code names nothing.
// The SKUs of variants are not codes: a scan never chooses a variant.
//
// A saved product is taken out and put back at the end in time independent
// of the catalogue's size: the products sit in slots that are only appended
// to, a replaced one leaves an empty slot, and the slots are packed again
// once the empty ones outnumber the rest. The slots are kept in blocks that
// the snapshots handed out by products() share (ProductList).

#include "data/models/product.h"
#include "services/catalog/code_table.h"
#include "services/catalog/id_table.h"
#include "services/catalog/product_list.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QStringView>

#include <vector>

namespace tandivo::catalog {

class CodeIndex
{
public:
    CodeIndex() = default;
    // The index and the look-ups point into the index's own products; they
    // hold until the index next changes.
    explicit CodeIndex(QList<Product> products);
    // From blocks all full but the last (ProductRows makes them so).
    explicit CodeIndex(std::vector<std::shared_ptr<ProductBlock>> blocks);

    CodeIndex(const CodeIndex &) = delete;
    CodeIndex &operator=(const CodeIndex &) = delete;
    // An index moved from is empty (no slot count without its blocks).
    CodeIndex(CodeIndex &&o) noexcept { *this = std::move(o); }
    CodeIndex &operator=(CodeIndex &&o) noexcept;

    // The products in list order: a snapshot that later changes leave as it
    // is, shared rather than copied, safe to read on another thread.
    ProductList products() const;
    qsizetype size() const { return m_slotOfId.size() + m_moreSlotsOfId.size(); }
    bool isEmpty() const { return size() == 0; }
    // The product owning the code as a barcode or SKU; nullptr when none.
    const Product *productOf(QStringView code) const;
    // The first product of that id in list order; nullptr when none.
    const Product *byId(QStringView id) const;
    // Replaces the products of that id, or adds it, at the end of the list.
    void upsert(Product product);
    // Takes out every product of that id; false when there was none.
    bool remove(const QString &id);

private:
    const Product &slot(ProductCode slot) const;
    // The id of a slot, as the id table reads it.
    auto idOf() const
    {
        return [this](ProductCode s) { return QStringView(slot(s).id); };
    }
    // The slot to change: its block is copied first while a snapshot holds it.
    Product &writableSlot(ProductCode slot);
    ProductCode append(Product product);
    void dropAll(const QString &id);
    void drop(ProductCode slot);
    void index(ProductCode slot);
    void unindex(ProductCode slot);
    void packIfSparse();

    // The slots in list order, the empty ones included.
    std::vector<std::shared_ptr<ProductBlock>> m_blocks;
    qsizetype m_slotCount = 0;
    std::vector<bool> m_empty;
    std::vector<int32_t> m_emptySlots; // sorted
    mutable std::shared_ptr<const ProductList::Data> m_snapshot; // the last one handed out
    // An id's first slot (an entry goes before its product does); the slots
    // of a later product of the same id (a list with repeated ids) apart,
    // since a multi-hash costs an allocation per product.
    IdTable m_slotOfId;
    QMultiHash<QString, ProductCode> m_moreSlotsOfId;
    CodeTable<ProductCode> m_codes; // the first owner of each code
    // The later carriers of a code another product owns (in list order), by
    // the code trimmed and in lower case: one of them owns it once its owner goes.
    QHash<QString, std::vector<ProductCode>> m_shadowed;
};

} // namespace tandivo::catalog
