#include "features/pos/code_index.h"

namespace tandivo::pos {

CodeIndex::CodeIndex(const QList<Product> &products)
{
    qsizetype codes = 0;
    qsizetype variants = 0;
    for (const Product &p : products) {
        codes += p.barcodes.size() + 1;
        variants += p.variants.size();
    }
    m_codes.reserve(codes);
    m_variantSkus.reserve(variants);
    for (qsizetype i = 0; i < products.size(); ++i) {
        const Product &p = products[i];
        for (const QString &barcode : p.barcodes)
            m_codes.add(barcode, {i, -1});
        m_codes.add(p.sku, {i, -1});
        for (qsizetype v = 0; v < p.variants.size(); ++v)
            m_variantSkus.add(p.variants[v].sku, {i, v});
    }
}

qsizetype CodeIndex::productOf(QStringView code) const
{
    const CodePosition *at = m_codes.find(code);
    return at ? at->product : -1;
}

std::optional<CodePosition> CodeIndex::variantOf(QStringView code) const
{
    const CodePosition *at = m_variantSkus.find(code);
    return at ? std::optional<CodePosition>(*at) : std::nullopt;
}

} // namespace tandivo::pos
