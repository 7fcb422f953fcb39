#pragma once

// The rows of a count sheet: one per stocktake line with its label
// ("Tee shirt — S Red"), what the system expects ("5 kg"), the text of its
// "Counted" field and the count the service holds for it. A line counts as
// counted when its field holds a count or the service holds one: a field
// cleared after its count was saved still has that count applied at
// completion.
//
//     QList<CountRow> rows = countRows(lines, [&](const QString &id) { return catalogue.productWithId(id); });
//     const QList<int> shown = matchingRows(rows, search);   // indexes into rows

#include "data/models/product.h"
#include "services/catalog/product_list.h"
#include "services/stock/stocktake.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tandivo::stock {

struct CountRow
{
    QString key;
    QString productId;
    QString label;
    QString expected; // "5 kg", "2.5"
    // Lower-cased name, SKU and barcodes of a known product, one a line.
    QString searchText;
    bool known = false;
    QString text;                // the "Counted" field
    std::optional<double> saved; // the count the service holds
    // The service sent a figure that does not read: its expected quantity,
    // or a count (until a new count is saved over it).
    bool expectedUnreadable = false;
    bool countUnreadable = false;

    bool isCounted() const { return saved.has_value() || typedCount(text).has_value(); }
    bool isUnreadable() const { return expectedUnreadable || countUnreadable; }
};

using ProductLookup = std::function<const Product *(const QString &id)>;

// "Name — size colour", the name alone, or the product id when the product is unknown.
QString countLabel(const StocktakeLine &line, const Product *product);

// Rows for the lines; a row of a key in `kept` keeps its field's text.
QList<CountRow> countRows(const QList<StocktakeLine> &lines, const ProductLookup &product,
                          const QHash<QString, QString> &kept = {});
// The same off the interface thread (a count of a whole shop has a hundred
// thousand lines, each with its lower-cased search text), the products
// looked up in a snapshot of the catalogue.
QCoro::Task<QList<CountRow>> countRowsOffThread(QList<StocktakeLine> lines, catalog::ProductList products);

// Indexes of the rows that match the search text (trimmed, case ignored) in
// name, SKU or a barcode; all rows for an empty text; rows of unknown
// products never match a search.
QList<int> matchingRows(const QList<CountRow> &rows, const QString &search);

int countedRows(const QList<CountRow> &rows);
// Rows with a figure that does not read: completing would correct stock against a guess.
int unreadableRows(const QList<CountRow> &rows);

} // namespace tandivo::stock
