#pragma once

// The "On Hand" list of the stock screen worked out from a StockBook and the
// filters: the items of the chosen location (or of all, grouped by product
// and variant and sorted by name), searched over product and branch names,
// the low ones only when asked, and how many items are low. Rows hold item
// positions; their texts are made when a row is shown. Pure: runs on any
// thread (off the interface thread for a large shop).
//
//     const OnHandView view = onHandView(*book, {.search = text, .location = branchId});
//     for (const OnHandRow &row : view.rows) show(rowTitle(*book, row), rowSubtitle(*book, row));

#include "services/stock/stock_book.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::stock {

struct OnHandFilter
{
    QString search; // as typed; trimmed and lower-cased here
    std::optional<QString> location;
    bool lowOnly = false;
};

struct OnHandRow
{
    qsizetype first = 0;      // the item that names the row
    QList<qsizetype> members; // all locations: every item of the group, in order; else empty
    double quantity = 0;      // the item's, or the group's total
    bool low = false;
};

struct OnHandView
{
    QList<OnHandRow> rows;
    // Low items (not groups) of the location filter's list, whatever the search and low-only flag.
    qsizetype lowCount = 0;
};

OnHandView onHandView(const StockBook &book, const OnHandFilter &filter);

// The product name, with " (variant)" when the item has a variant label.
QString rowTitle(const StockBook &book, const OnHandRow &row);
// One item: its branch, with " • min " and the minimum level when the product
// has one. A group: its one branch, or each branch with its quantity joined by " · ".
QString rowSubtitle(const StockBook &book, const OnHandRow &row);
// "out of stock" at 0, "out of stock · check" below it, else empty.
QString outOfStockText(double quantity);

} // namespace tandivo::stock
