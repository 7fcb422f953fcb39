/*
 * Turns the lines of a recorded document back into editor lines by finding each line's product by
 * id. Both overloads run the same template: it collects the ids the document names, attaches
 * products to them in one pass over the list, then walks the document's lines in order, so a line
 * ends up either rebuilt or in the dropped list.
 */
#include "features/sales/editor/correction_prefill.h"

#include "core/format.h"

#include <QHash>

namespace tandivo::sales {

namespace {

// Only the ids the document names are kept: the list may be the whole catalogue.
template <typename List> Prefill prefillFromList(const SalesOrder &source, const List &products)
{
    QHash<QString, const Product *> byId;
    for (const SalesOrderLine &s : source.lines)
        byId.insert(s.productId, nullptr);
    for (const Product &p : products) {
        // A later product with the same id overwrites the earlier pointer.
        if (const auto it = byId.find(p.id); it != byId.end())
            *it = &p;
    }
    Prefill out;
    for (const SalesOrderLine &s : source.lines) {
        const Product *p = byId.value(s.productId, nullptr);
        // An id that no product matched still holds the null it was seeded with.
        if (!p) {
            out.dropped.append(s);
            continue;
        }
        EditorLine l;
        l.product = *p;
        l.quantity = s.quantity;
        l.unitPrice = s.unitPrice;
        l.discountPct = s.discountPct;
        l.taxRate = s.taxRate;
        l.quantityText = startText(s.quantity);
        l.priceText = format::fixed(s.unitPrice);
        l.discountText = startText(s.discountPct);
        l.taxText = startText(s.taxRate);
        // Makes reprice() return early, so the recorded price stays until choose() puts another
        // product on the line.
        l.priceTyped = true;
        l.variantId = s.variantId;
        out.lines.append(std::move(l));
    }
    return out;
}

} // namespace

Prefill prefillFrom(const SalesOrder &source, const QList<Product> &products)
{
    return prefillFromList(source, products);
}

Prefill prefillFrom(const SalesOrder &source, const catalog::ProductList &products)
{
    return prefillFromList(source, products);
}

} // namespace tandivo::sales
