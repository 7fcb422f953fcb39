#pragma once

// The catalogue's code index: which product a scanned or typed code names.
//
// A product's codes are its barcodes, in their order, then its SKU; walking
// the products in list order, the first product that carries a code owns it,
// and a later product with the same code is never found by it. Case and
// white space around a code do not count, and an empty code names nothing.
//
// The SKUs of variants are kept apart: they are not codes of the products
// (a scan never chooses a variant), but can be asked for on their own.

#include "data/models/product.h"
#include "features/pos/code_table.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace tandivo::pos {

struct VariantMatch
{
    const Product *product;
    const ProductVariant *variant;
};

class CodeIndex
{
public:
    CodeIndex() = default;
    // Keeps a (shared) copy of the list, into which the index and the
    // look-ups point; they hold as long as the index does.
    explicit CodeIndex(QList<Product> products);

    // The product owning the code as a barcode or SKU; nullptr when none.
    const Product *productOf(QStringView code) const;
    // The product and variant whose variant SKU is the code (the first in
    // list order); none when no variant carries it. The variant SKUs are
    // indexed on the first such question: a scan never needs them, so a load
    // does not pay for them.
    std::optional<VariantMatch> variantOf(QStringView code) const;

private:
    void indexVariantSkus() const;

    QList<Product> m_products;
    CodeTable<ProductCode> m_codes;
    mutable std::optional<CodeTable<VariantCode>> m_variantSkus;
};

} // namespace tandivo::pos
