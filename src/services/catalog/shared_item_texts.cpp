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
    item.id = same.id;
    share(item.branchId, same.branchId);
    share(item.productId, same.productId);
    share(item.productName, same.productName);
    share(item.variantId, same.variantId);
    share(item.variantLabel, same.variantLabel);
}

} // namespace tandivo::catalog
