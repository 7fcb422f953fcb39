/*
 * Adds up a stock book in one pass over its items: overall quantity, value at cost and at retail,
 * low count, and one running total per category. A category gets its row when first met, found by
 * name; a second table remembers the row by product key, so the name is looked at once per
 * product. Sorting comes last, because both tables hold row indexes that it would make wrong.
 */
#include "services/stock/stock_summary.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <vector>

namespace tandivo::stock {

StockSummary stockSummary(const StockBook &book)
{
    const QString uncategorised = QCoreApplication::translate("tandivo::stock", "Uncategorised");
    StockSummary out;
    QHash<QString, qsizetype> slot;
    // Every item of one product id has one category: it is found once per id.
    std::vector<qint32> slotOfKey(size_t(book.productKeyCount()), -1);
    const QList<StockItem> &items = book.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const StockItem &item = items.at(i);
        const Product *product = book.productOfItem(i);
        if (isLowQuantity(item.quantity, product))
            ++out.lowCount;
        qint32 &at = slotOfKey[size_t(book.productKeyOf(i))];
        if (at < 0) {
            QString category = uncategorised;
            // Trimming serves only the blank test: "Tea" and "Tea " stay two categories, while one
            // named like the translated fallback shares its row.
            if (product && product->categoryName && !product->categoryName->trimmed().isEmpty())
                category = *product->categoryName; // shown as the service wrote it
            auto known = slot.constFind(category);
            if (known == slot.cend()) {
                known = slot.insert(category, out.categories.size());
                out.categories.append(CategoryTotal{category});
            }
            at = qint32(*known);
            ++out.categories[at].products; // a product id counts once
        }
        const double cost = product ? product->costPrice : 0;
        const double retail = product ? product->displayPrice() : 0;
        out.quantity += item.quantity;
        out.costValue += item.quantity * cost;
        out.retailValue += item.quantity * retail;
        // Taken only after the append above, which can move the list's buffer and leave an earlier
        // reference dangling.
        CategoryTotal &total = out.categories[at];
        total.quantity += item.quantity;
        total.costValue += item.quantity * cost;
    }
    // Stable, so categories of equal cost value stay in the order they were first met.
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
