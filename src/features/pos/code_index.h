#pragma once

// The catalogue's code index: which product a scanned or typed code names.
//
// A product's codes are its barcodes, in their order, then its SKU; walking
// the products in list order, the first product that carries a code owns it,
// and a later product with the same code is never found by it. Case and
// white space around a code do not count, and an empty code names nothing.
// The SKUs of variants are not codes: a scan never chooses a variant.

#include "data/models/product.h"
#include "features/pos/code_table.h"

#include <QList>
#include <QStringView>

namespace tandivo::pos {

class CodeIndex
{
public:
    CodeIndex() = default;
    // Keeps a (shared) copy of the list, into which the index and the
    // look-ups point; they hold as long as the index does.
    explicit CodeIndex(QList<Product> products);

    // The list the index was built over.
    const QList<Product> &products() const { return m_products; }
    // The product owning the code as a barcode or SKU; nullptr when none.
    const Product *productOf(QStringView code) const;

private:
    QList<Product> m_products;
    CodeTable<ProductCode> m_codes;
};

} // namespace tandivo::pos
