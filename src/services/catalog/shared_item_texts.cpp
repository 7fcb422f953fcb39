#include "services/catalog/shared_item_texts.h"

#include <QHash>

namespace tandivo::catalog {

void shareItemTexts(QList<StockItem> &items, const std::function<const Product *(const QString &id)> &productOf)
{
    QHash<QString, QString> branches;
    for (StockItem &item : items) {
        if (const Product *p = productOf(item.productId)) {
            if (item.productId == p->id)
                item.productId = p->id;
            if (item.productName == p->name)
                item.productName = p->name;
        }
        const auto branch = branches.constFind(item.branchId);
        if (branch == branches.cend())
            branches.insert(item.branchId, item.branchId);
        else
            item.branchId = *branch;
    }
}

void shareHeldItemTexts(QList<StockItem> &items, const StockLevels &held)
{
    const QList<StockItem> &heldItems = held.items();
    for (StockItem &item : items) {
        const std::optional<qsizetype> row = held.rowOf(item.id);
        if (!row)
            continue;
        const StockItem &same = heldItems.at(*row);
        item.id = same.id;
        if (item.variantId == same.variantId)
            item.variantId = same.variantId;
        if (item.variantLabel == same.variantLabel)
            item.variantLabel = same.variantLabel;
    }
}

} // namespace tandivo::catalog
