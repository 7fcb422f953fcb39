#pragma once

// The tabs of the product editor, which follow the business and the item:
// a restaurant ingredient, a restaurant meal, a rental business, any other
// shop. Later tabs plug in by their kind.

#include "services/products/product_draft.h"

#include <QList>
#include <QString>

namespace tandivo::stock {

enum class TabKind { general, pricing, package, inventory, online, rental };

struct ProductTab
{
    TabKind kind;
    QString value; // the tab's name on the strip ("productTabsStrip_<value>")
    QString label;
    bool operator==(const ProductTab &) const = default;
};

QList<ProductTab> productTabs(BusinessKind business, bool isIngredient);

// The first tab of that kind; none when the list has none.
std::optional<ProductTab> tabOfKind(const QList<ProductTab> &tabs, TabKind kind);

// "Product", "Meal" or "Ingredient": the kind of item in titles and buttons.
QString kindLabel(BusinessKind business, bool isIngredient);

} // namespace tandivo::stock
