/*
 * Maps a business type, plus whether the item is an ingredient, to the editor's tabs and to the
 * word for the item. The functions keep no state: productTabs() builds a fresh list on each call,
 * tabOfKind() searches such a list, and kindLabel() answers on its own. Each list starts with the
 * general tab, so it is never empty.
 */
#include "features/stock/editor/product_tabs.h"

#include <QObject>

namespace tandivo::stock {

QList<ProductTab> productTabs(BusinessKind business, bool isIngredient)
{
    // Labels come in translated; the value stays fixed text, so object names built from it don't
    // change with the language.
    const auto tab = [](TabKind kind, const char *value, const QString &label) {
        return ProductTab{kind, QString::fromLatin1(value), label};
    };
    const ProductTab general = tab(TabKind::general, "general", QObject::tr("General"));
    switch (business) {
    case BusinessKind::restaurant:
        // The ingredient flag counts only here; the rental and shop lists ignore it.
        if (isIngredient)
            return {general, tab(TabKind::pricing, "pricing", QObject::tr("Cost")),
                    tab(TabKind::inventory, "inventory", QObject::tr("Stock"))};
        return {general, tab(TabKind::pricing, "pricing", QObject::tr("Pricing")),
                tab(TabKind::package, "package", QObject::tr("Recipe")),
                tab(TabKind::online, "online", QObject::tr("Online menu"))};
    case BusinessKind::rental:
        return {general, tab(TabKind::rental, "rental", QObject::tr("Rental")),
                tab(TabKind::pricing, "pricing", QObject::tr("Sale price")),
                tab(TabKind::inventory, "inventory", QObject::tr("Stock"))};
    // Falls out to the return below, which thereby serves as the default list too.
    case BusinessKind::shop:
        break;
    }
    return {general, tab(TabKind::pricing, "pricing", QObject::tr("Pricing")),
            tab(TabKind::package, "package", QObject::tr("Package")),
            tab(TabKind::inventory, "inventory", QObject::tr("Inventory")),
            tab(TabKind::online, "online", QObject::tr("Online store"))};
}

std::optional<ProductTab> tabOfKind(const QList<ProductTab> &tabs, TabKind kind)
{
    for (const ProductTab &t : tabs)
        if (t.kind == kind)
            return t;
    return std::nullopt;
}

QString kindLabel(BusinessKind business, bool isIngredient)
{
    if (business != BusinessKind::restaurant)
        return QObject::tr("Product");
    return isIngredient ? QObject::tr("Ingredient") : QObject::tr("Meal");
}

} // namespace tandivo::stock
