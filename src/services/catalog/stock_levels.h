#pragma once

// The stock items the pull brought, with the quantity on hand of each
// product at each location (its variants' items added up) for pickers.
//
//     const std::optional<double> here = levels.onHand(productId, branchId);

#include "data/models/stock_item.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tandivo::catalog {

class StockLevels
{
public:
    StockLevels() = default;
    explicit StockLevels(QList<StockItem> items);

    // In the pull's order, replaced ones in their place, new ones last.
    const QList<StockItem> &items() const { return m_items; }
    // The quantity of the product at the location, its variants' included;
    // none when no item of it is there.
    std::optional<double> onHand(const QString &productId, const QString &branchId) const;
    // The place of the item of that id in items(); none when not held.
    std::optional<qsizetype> rowOf(const QString &id) const
    {
        const auto it = m_rowOfId.constFind(id);
        return it == m_rowOfId.cend() ? std::nullopt : std::optional<qsizetype>(*it);
    }
    // Replaces the item of that id, or adds it.
    void upsert(StockItem item);
    // Takes out the item of that id; false when there was none.
    bool remove(const QString &id);

private:
    using Key = std::pair<QString, QString>; // product, location
    void count(const StockItem &item, double sign);

    QList<StockItem> m_items;
    QHash<QString, qsizetype> m_rowOfId;
    QHash<Key, std::pair<double, int>> m_onHand; // the sum and the items counted
};

} // namespace tandivo::catalog
