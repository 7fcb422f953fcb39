#include "services/stock/stock_book.h"

#include "core/format.h"

#include <cmath>

namespace tandivo::stock {

QString quantityText(double x)
{
    if (std::isfinite(x) && x == std::floor(x))
        return format::fixed(x == 0 ? 0.0 : x, 0); // never "-0"
    return format::fixed(x, 2);
}

bool isLowQuantity(double quantity, const Product *product)
{
    if (quantity <= 0)
        return true;
    return product && product->minLevel > 0 && quantity <= product->minLevel;
}

StockBook::StockBook(QList<StockItem> items, QList<Branch> branches, catalog::ProductList products)
    : m_items(std::move(items)), m_branches(std::move(branches)), m_products(std::move(products))
{
    m_productRow.reserve(m_products.size());
    qsizetype row = 0;
    for (const Product &p : m_products)
        m_productRow.insert(p.id, row++);
    for (const Branch &b : m_branches) {
        // The first branch of an id names it, as a look-up in list order would.
        if (!m_branchNames.contains(b.id))
            m_branchNames.insert(b.id, b.name);
    }
    QHash<QString, QString> lowerBranch;
    m_lowerNames.reserve(size_t(m_items.size()));
    m_lowerBranches.reserve(size_t(m_items.size()));
    for (const StockItem &item : m_items) {
        m_unitsAt[item.branchId] += item.quantity;
        m_lowerNames.push_back(item.productName.toLower());
        auto known = lowerBranch.constFind(item.branchId);
        if (known == lowerBranch.cend())
            known = lowerBranch.insert(item.branchId, branchName(item.branchId).toLower());
        m_lowerBranches.push_back(*known);
    }
}

const Product *StockBook::product(const QString &id) const
{
    const auto row = m_productRow.constFind(id);
    return row == m_productRow.cend() ? nullptr : &m_products.at(*row);
}

QString StockBook::branchName(const QString &branchId) const
{
    return m_branchNames.value(branchId, branchId);
}

double StockBook::unitsAt(const QString &branchId) const
{
    return m_unitsAt.value(branchId, 0.0);
}

} // namespace tandivo::stock
