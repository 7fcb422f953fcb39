/*
 * Builds a look-up from barcodes and SKUs to positions in the product list, then answers each code
 * with a pointer into that list.
 */
#include "features/pos/code_index.h"

namespace tandivo::pos {

CodeIndex::CodeIndex(QList<Product> products) : m_products(std::move(products))
{
    qsizetype codes = 0;
    // as_const keeps the loop from detaching, and so copying, a list that is shared with the
    // caller. The extra 1 per product is its SKU.
    for (const Product &p : std::as_const(m_products))
        codes += p.barcodes.size() + 1;
    m_codes.reserve(codes);
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const Product &p = m_products.at(i);
        // The first owner keeps a code: a later one finds it entered already.
        bool added = false;
        for (const QString &barcode : p.barcodes) {
            if (ProductCode *at = m_codes.entryFor(barcode, &added); added)
                *at = ProductCode(i);
        }
        if (ProductCode *at = m_codes.entryFor(p.sku, &added); added)
            *at = ProductCode(i);
    }
}

const Product *CodeIndex::productOf(QStringView code) const
{
    const ProductCode *at = m_codes.find(code);
    return at ? &m_products.at(*at) : nullptr;
}

} // namespace tandivo::pos
