#include "services/stock/stock_book.h"

#include "services/catalog/shared_item_texts.h"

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
    catalog::shareItemTexts(m_items, [this](const QString &id) { return product(id); });
    for (const Branch &b : m_branches) {
        // The first branch of an id names it, as a look-up in list order would.
        if (!m_branchNames.contains(b.id))
            m_branchNames.insert(b.id, b.name);
    }
    QHash<QString, QString> lowerBranch;
    // A product id's key, product and group without a variant; variants' groups by key and label.
    struct KeyOfId
    {
        qint32 key;
        const Product *product;
        qint32 plainGroup = -1;
        // The first item's name and its lower-cased form, which items of the same name share.
        QString name;
        QString lowerName;
    };
    QHash<QString, KeyOfId> keyOfId;
    QHash<QString, qint32> variantGroup;
    const auto n = size_t(m_items.size());
    m_lowerNames.reserve(n);
    m_lowerBranches.reserve(n);
    m_productOf.reserve(n);
    m_productKeyOf.reserve(n);
    m_groupOf.reserve(n);
    for (const StockItem &item : m_items) {
        auto id = keyOfId.find(item.productId);
        if (id == keyOfId.end()) {
            id = keyOfId.insert(item.productId, KeyOfId{m_productKeyCount++, product(item.productId), -1,
                                                        item.productName, item.productName.toLower()});
        }
        m_productOf.push_back(id->product);
        m_productKeyOf.push_back(id->key);
        // A missing label and an empty one are one group, as the list shows them alike.
        qint32 group;
        if (!item.variantLabel || item.variantLabel->isEmpty()) {
            if (id->plainGroup < 0)
                id->plainGroup = m_groupCount++;
            group = id->plainGroup;
        } else {
            qint32 &slot = variantGroup[QString::number(id->key) + u'|' + *item.variantLabel];
            if (slot == 0)
                slot = ++m_groupCount; // stored one above the group's number, 0 being new
            group = slot - 1;
        }
        m_groupOf.push_back(group);
        m_unitsAt[item.branchId] += item.quantity;
        m_lowerNames.push_back(item.productName == id->name ? id->lowerName : item.productName.toLower());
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
