/*
 * Builds a stock record from the service's JSON, taking display texts from the embedded product
 * and variant.
 */
#include "data/models/stock_item.h"

#include "core/json_convert.h"
#include "data/models/variant_label.h"

namespace tandivo {

using namespace json;

StockItem StockItem::fromJson(const bj::object &o)
{
    StockItem s;
    s.id = text(o, "id");
    s.branchId = text(o, "branchId");
    s.productId = text(o, "productId");
    s.variantId = textOrNull(o, "variantId");
    s.quantity = numberOr(o, "quantity", 0);
    if (const bj::object *product = objectOrNull(o, "product"))
        s.productName = textOr(*product, "name", QString());
    // The namespace is spelled out because the member variantLabel hides the function here. A
    // variant with neither text gives an empty label, not null.
    if (const bj::object *variant = objectOrNull(o, "variant"))
        s.variantLabel =
            tandivo::variantLabel(textFormOrNull(*variant, "size"), textFormOrNull(*variant, "colour"));
    return s;
}

} // namespace tandivo
