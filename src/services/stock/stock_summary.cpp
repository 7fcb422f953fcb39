#include "services/stock/stock_summary.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace tandivo::stock {

namespace {

struct CategoryAccumulator
{
    CategoryTotal total;
    QSet<QString> productIds;
};

} // namespace

StockSummary stockSummary(const StockBook &book)
{
    const QString uncategorised = QCoreApplication::translate("tandivo::stock", "Uncategorised");
    StockSummary out;
    QHash<QString, qsizetype> slot;
    std::vector<CategoryAccumulator> categories;
    for (const StockItem &item : book.items()) {
        const Product *product = book.product(item.productId);
        if (isLowQuantity(item.quantity, product))
            ++out.lowCount;
        QString category = uncategorised;
        if (product && product->categoryName && !product->categoryName->trimmed().isEmpty())
            category = *product->categoryName; // shown as the service wrote it
        const double cost = product ? product->costPrice : 0;
        const double retail = product ? product->displayPrice() : 0;
        out.quantity += item.quantity;
        out.costValue += item.quantity * cost;
        out.retailValue += item.quantity * retail;
        auto at = slot.constFind(category);
        if (at == slot.cend()) {
            at = slot.insert(category, qsizetype(categories.size()));
            categories.push_back({CategoryTotal{category}, {}});
        }
        CategoryAccumulator &acc = categories[size_t(*at)];
        acc.total.quantity += item.quantity;
        acc.total.costValue += item.quantity * cost;
        acc.productIds.insert(item.productId);
    }
    out.categories.reserve(qsizetype(categories.size()));
    for (CategoryAccumulator &acc : categories) {
        acc.total.products = acc.productIds.size();
        out.categories.append(std::move(acc.total));
    }
    std::stable_sort(
        out.categories.begin(), out.categories.end(),
        [](const CategoryTotal &a, const CategoryTotal &b) { return a.costValue > b.costValue; });
    return out;
}

QString categorySubtitle(const CategoryTotal &category)
{
    return QString::number(category.products) + u" product(s) • " + quantityText(category.quantity) +
           u" items";
}

} // namespace tandivo::stock
