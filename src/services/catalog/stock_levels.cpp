#include "services/catalog/stock_levels.h"

#include <cmath>

namespace tandivo::catalog {

StockLevels::StockLevels(QList<StockItem> items) : m_items(std::move(items))
{
    m_rowOfId.reserve(m_items.size());
    m_onHand.reserve(m_items.size());
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        m_rowOfId.insert(m_items.at(row).id, row);
        count(m_items.at(row), 1);
    }
}

void StockLevels::count(const StockItem &item, double sign)
{
    auto &[sum, items] = m_onHand[Key{item.productId, item.branchId}];
    // Kept to a millionth: the same items added and taken off in any order
    // end at the figure a sum of them makes, not a rounding away from it
    // (a location emptied reads 0, not 1e-16).
    sum = std::round((sum + sign * item.quantity) * 1e6) / 1e6;
    items += sign > 0 ? 1 : -1;
    if (items == 0)
        m_onHand.remove(Key{item.productId, item.branchId});
}

std::optional<double> StockLevels::onHand(const QString &productId, const QString &branchId) const
{
    const auto it = m_onHand.constFind(Key{productId, branchId});
    if (it == m_onHand.cend())
        return std::nullopt;
    return it->first;
}

void StockLevels::upsert(StockItem item)
{
    if (const auto it = m_rowOfId.constFind(item.id); it != m_rowOfId.cend()) {
        count(m_items.at(*it), -1);
        count(item, 1);
        m_items[*it] = std::move(item);
        return;
    }
    count(item, 1);
    m_rowOfId.insert(item.id, m_items.size());
    m_items.push_back(std::move(item));
}

bool StockLevels::remove(const QString &id)
{
    const auto it = m_rowOfId.constFind(id);
    if (it == m_rowOfId.cend())
        return false;
    const qsizetype row = *it;
    count(m_items.at(row), -1);
    m_rowOfId.erase(it);
    m_items.removeAt(row);
    for (auto r = m_rowOfId.begin(); r != m_rowOfId.end(); ++r) {
        if (*r > row)
            --*r;
    }
    return true;
}

} // namespace tandivo::catalog
