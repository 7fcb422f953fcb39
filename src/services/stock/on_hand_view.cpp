/*
 * Turns the book's items into list rows in two steps: first it keeps the chosen location's items
 * and counts the low ones, then it applies the search and the low-only flag. With a location each
 * item becomes a row in book order; without one, items are merged by the book's group number and
 * sorted by name. Rows hold positions, so the text functions need the same book the view was made
 * from.
 */
#include "services/stock/on_hand_view.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace tandivo::stock {

OnHandView onHandView(const StockBook &book, const OnHandFilter &filter)
{
    const QList<StockItem> &items = book.items();
    QList<qsizetype> kept;
    kept.reserve(items.size());
    OnHandView view;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (filter.location && items.at(i).branchId != *filter.location)
            continue;
        if (book.isLow(i))
            ++view.lowCount;
        kept.append(i);
    }
    const QString needle = filter.search.trimmed().toLower();
    const auto wanted = [&](qsizetype i) {
        if (!needle.isEmpty() && !book.lowerProductName(i).contains(needle) &&
            !book.lowerBranchName(i).contains(needle))
            return false;
        return !filter.lowOnly || book.isLow(i);
    };

    // members stays empty in these rows, and rowSubtitle() tells a single item from a group by
    // that.
    if (filter.location) {
        for (qsizetype i : kept) {
            if (wanted(i))
                view.rows.append(OnHandRow{i, {}, items.at(i).quantity, book.isLow(i)});
        }
        return view;
    }

    // Rows by the book's group numbers: nothing is looked up by text here.
    std::vector<qint32> rowOfGroup(size_t(book.groupCount()), -1);
    for (qsizetype i : kept) {
        // Items are tested one by one before they are merged, so a group's members and total cover
        // only those that passed.
        if (!wanted(i))
            continue;
        // Holds the row's position and not a pointer, since a later append may move the rows; -1
        // means the group has none yet.
        qint32 &at = rowOfGroup[size_t(book.groupOf(i))];
        if (at < 0) {
            at = qint32(view.rows.size());
            view.rows.append(OnHandRow{i, {}, 0, false});
        }
        OnHandRow &row = view.rows[at];
        row.members.append(i);
        row.quantity += items.at(i).quantity;
    }
    // Judged on the finished total, so it waits until the items are added up: with a minimum of 5,
    // items of 3 and 4 are each low, but their row of 7 is not.
    for (OnHandRow &row : view.rows)
        row.low = isLowQuantity(row.quantity, book.productOfItem(row.first));
    // Stable, so rows of the same name, such as two variants, keep the order in which they were
    // first met.
    std::stable_sort(view.rows.begin(), view.rows.end(), [&book](const OnHandRow &a, const OnHandRow &b) {
        return book.lowerProductName(a.first) < book.lowerProductName(b.first);
    });
    return view;
}

QString rowTitle(const StockBook &book, const OnHandRow &row)
{
    const StockItem &item = book.items().at(row.first);
    if (item.variantLabel && !item.variantLabel->isEmpty())
        return item.productName + u" (" + *item.variantLabel + u')';
    return item.productName;
}

QString rowSubtitle(const StockBook &book, const OnHandRow &row)
{
    const QList<StockItem> &items = book.items();
    if (row.members.isEmpty()) {
        const StockItem &item = items.at(row.first);
        QString text = book.branchName(item.branchId);
        const Product *product = book.productOfItem(row.first);
        if (product && product->minLevel > 0)
            text += u" • min " + quantityText(product->minLevel);
        return text;
    }
    if (row.members.size() == 1)
        return book.branchName(items.at(row.members.first()).branchId);
    QStringList parts;
    parts.reserve(row.members.size());
    for (qsizetype i : row.members)
        parts << book.branchName(items.at(i).branchId) + u' ' + quantityText(items.at(i).quantity);
    return parts.join(u" · ");
}

QString outOfStockText(double quantity)
{
    if (quantity == 0)
        return QCoreApplication::translate("tandivo::stock", "out of stock");
    if (quantity < 0)
        return QCoreApplication::translate("tandivo::stock", "out of stock · check");
    return {};
}

} // namespace tandivo::stock
