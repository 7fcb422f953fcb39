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
// once the empty ones outnumber the rest.

#include "data/models/product.h"
#include "services/catalog/code_table.h"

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

    // The products in list order (a copy: the index keeps changing its own).
    QList<Product> products() const;
    qsizetype size() const { return m_slotOfId.size() + m_moreSlotsOfId.size(); }
    // The product owning the code as a barcode or SKU; nullptr when none.
    const Product *productOf(QStringView code) const;
    // Replaces the products of that id, or adds it, at the end of the list.
    void upsert(Product product);

private:
    void drop(ProductCode slot);
    void index(ProductCode slot);
    void unindex(ProductCode slot);

    QList<Product> m_slots; // in list order, the empty slots included
    std::vector<bool> m_empty;
    // An id's first slot, keyed by a view of that product's own id (an entry
    // goes before its product does); the slots of a later product of the
    // same id (a list with repeated ids) apart, since a multi-hash costs an
    // allocation per product.
    QHash<QStringView, ProductCode> m_slotOfId;
    QMultiHash<QString, ProductCode> m_moreSlotsOfId;
    CodeTable<ProductCode> m_codes; // the first owner of each code
    // The later carriers of a code another product owns (in list order), by
    // the code trimmed and in lower case: one of them owns it once its owner goes.
    QHash<QString, std::vector<ProductCode>> m_shadowed;
};

} // namespace tandivo::catalog
