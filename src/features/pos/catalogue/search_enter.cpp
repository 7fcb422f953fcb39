#include "features/pos/catalogue/search_enter.h"

#include "features/pos/catalogue/product_tile_model.h"
#include "services/catalog/code_index.h"

#include <QRegularExpression>

namespace tandivo::pos {

namespace {

bool carriesCode(const Product &p, const QString &lower)
{
    if (p.sku.toLower() == lower)
        return true;
    for (const QString &b : p.barcodes) {
        if (b.toLower() == lower)
            return true;
    }
    return false;
}

// The first offered product, in catalogue order, whose SKU or a barcode is the code.
const Product *offeredByCode(const QString &code, const catalog::CodeIndex &codes,
                             const ProductFilter &filter)
{
    // The index knows the first carrier of all; only when that is an
    // ingredient can a later, offered product carry the code too.
    const Product *first = codes.productOf(code);
    if (!first)
        return nullptr;
    if (!first->isIngredient)
        return first;
    const QString lower = code.toLower();
    for (int position : filter.offered()) {
        const Product &p = filter.catalogue()[position];
        if (carriesCode(p, lower))
            return &p;
    }
    return nullptr;
}

} // namespace

EnterChoice chooseOnEnter(const QString &text, const catalog::CodeIndex &codes, const ProductTileModel &tiles)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return {};
    if (const Product *p = offeredByCode(code, codes, tiles.filter()))
        return {.kind = EnterChoice::Kind::product, .product = *p};
    if (tiles.rowCount() == 1)
        return {.kind = EnterChoice::Kind::product, .product = tiles.productAt(0)};
    static const QRegularExpression digits(QStringLiteral("^[0-9]{6,}$"));
    if (digits.match(code).hasMatch())
        return {.kind = EnterChoice::Kind::scan, .code = code};
    return {};
}

} // namespace tandivo::pos
