#pragma once

// What the stock screen loaded, held as one snapshot that never changes and
// may be read on any thread: the stock items in the service's order, the
// branches and the catalogue's products, with the look-ups the screen's
// rules need (a product by id, a branch's name), and those rules.
//
//     auto book = std::make_shared<const StockBook>(items, branches, catalogue.products());
//     if (book->isLow(item)) ...
//     const QString where = book->branchName(item.branchId);   // the id when unknown

#include "data/models/business_records.h"
#include "data/models/stock_item.h"
#include "services/catalog/product_list.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace tandivo::stock {

// A quantity as the stock screen writes it: a whole number without decimals
// ("3", "-2"), any other with exactly two ("2.50", "0.13").
QString quantityText(double x);

// The low-stock rule: at or below zero, or at or below the product's minimum
// level when it has one above 0. `product` may be null (not loaded).
bool isLowQuantity(double quantity, const Product *product);

class StockBook
{
public:
    StockBook() = default;
    StockBook(QList<StockItem> items, QList<Branch> branches, catalog::ProductList products);

    const QList<StockItem> &items() const { return m_items; }
    const QList<Branch> &branches() const { return m_branches; }
    const catalog::ProductList &products() const { return m_products; }

    // The product of that id (a later one of the same id wins); null when none.
    const Product *product(const QString &id) const;
    // The name of the branch of that id; the id itself when no branch has it.
    QString branchName(const QString &branchId) const;
    bool isLow(const StockItem &item) const { return isLowQuantity(item.quantity, product(item.productId)); }
    // The same for the item at that position, without a look-up by id.
    bool isLow(qsizetype item) const
    {
        return isLowQuantity(m_items.at(item).quantity, productOfItem(item));
    }
    // The sum of the quantities held at the branch; 0 when none.
    double unitsAt(const QString &branchId) const;

    // Per item, worked out once with the book so that each change of a filter
    // looks nothing up by text: its product (null when not loaded), the
    // number of its product id among the distinct ids of the items, and the
    // number of its product-and-variant group (both in order of first sight).
    const Product *productOfItem(qsizetype item) const { return m_productOf[size_t(item)]; }
    qint32 productKeyOf(qsizetype item) const { return m_productKeyOf[size_t(item)]; }
    qint32 productKeyCount() const { return m_productKeyCount; }
    qint32 groupOf(qsizetype item) const { return m_groupOf[size_t(item)]; }
    qint32 groupCount() const { return m_groupCount; }

    // Lower-cased texts the On Hand search compares, one per item, in item order.
    const QString &lowerProductName(qsizetype item) const { return m_lowerNames.at(size_t(item)); }
    const QString &lowerBranchName(qsizetype item) const { return m_lowerBranches.at(size_t(item)); }

private:
    QList<StockItem> m_items;
    QList<Branch> m_branches;
    catalog::ProductList m_products;
    QHash<QString, qsizetype> m_productRow;
    QHash<QString, QString> m_branchNames;
    QHash<QString, double> m_unitsAt;
    std::vector<QString> m_lowerNames;
    std::vector<QString> m_lowerBranches;
    std::vector<const Product *> m_productOf; // into m_products, which never changes
    std::vector<qint32> m_productKeyOf;
    std::vector<qint32> m_groupOf;
    qint32 m_productKeyCount = 0;
    qint32 m_groupCount = 0;
};

} // namespace tandivo::stock
