/*
 * Swaps a stock item's strings for equal ones held elsewhere, so that Qt's implicit sharing leaves
 * both sides on one buffer. The list overload carries one branch map through all its items, while
 * shareHeldItemTexts takes its copies from a StockLevels row instead.
 */
#include "services/catalog/shared_item_texts.h"

#include <QHash>

namespace tandivo::catalog {

void shareItemTexts(StockItem &item, const Product *product, QHash<QString, QString> &branchIds)
{
    if (product) {
        // Assigning an equal string changes no value, only the buffer referred to; a name that
        // differs from the product's stays as the item has it.
        if (item.productId == product->id)
            item.productId = product->id;
        if (item.productName == product->name)
            item.productName = product->name;
    }
    // The first item of a branch lends its own string to the map, and later ones take that copy.
    const auto branch = branchIds.constFind(item.branchId);
    if (branch == branchIds.cend())
        branchIds.insert(item.branchId, item.branchId);
    else
        item.branchId = *branch;
}

void shareItemTexts(QList<StockItem> &items, const std::function<const Product *(const QString &id)> &productOf)
{
    QHash<QString, QString> branches;
    for (StockItem &item : items)
        shareItemTexts(item, productOf(item.productId), branches);
}

void shareHeldItemTexts(StockItem &item, const StockLevels &held)
{
    const std::optional<qsizetype> row = held.rowOf(item.id);
    if (!row)
        return;
    const StockItem &same = held.items().at(*row);
    const auto share = [](auto &mine, const auto &theirs) {
        if (mine == theirs)
            mine = theirs;
    };
    // Needs no comparison: the row was found by this very id.
    item.id = same.id;
    share(item.branchId, same.branchId);
    share(item.productId, same.productId);
    share(item.productName, same.productName);
    share(item.variantId, same.variantId);
    share(item.variantLabel, same.variantLabel);
}

} // namespace tandivo::catalog
