#pragma once

// The rows of a count sheet: one per stocktake line with its label
// ("Tee shirt — S Red"), what the system expects ("5 kg"), the text of its
// "Counted" field and the count the service holds for it. A line counts as
// counted when its field holds a count or the service holds one: a field
// cleared after its count was saved still has that count applied at
// completion.
//
//     CountSheet sheet = countSheet(lines, [&](const QString &id) { return catalogue.productWithId(id); });
//     const QList<int> shown = matchingRows(sheet.searchTexts, search);   // indexes into sheet.rows

#include "data/models/product.h"
#include "services/catalog/product_list.h"
#include "services/stock/stocktake.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tandivo::stock {

struct CountRow
{
    // The line's ids, shared with its product and variant when the catalogue has them.
    QString productId;
    QString variantId; // empty: none
    // "Name — size colour", the name alone, or the product id when the product is unknown.
    QString label;
    QString expected;            // "5 kg", "2.5"
    QString text;                // the "Counted" field
    std::optional<double> saved; // the count the service holds
    bool known = false;
    // The service sent a figure that does not read: its expected quantity,
    // or a count (until a new count is saved over it).
    bool expectedUnreadable = false;
    bool countUnreadable = false;

    // "productId|variantId", made when asked: a whole shop's keys would be a string per row.
    QString key() const { return lineKey(productId, variantId); }
    bool isCounted() const { return saved.has_value() || typedCount(text).has_value(); }
    bool isUnreadable() const { return expectedUnreadable || countUnreadable; }
};

// Where each line's row is, by its product and variant: row numbers alone,
// the ids compared in the rows themselves.
class CountRowIndex
{
public:
    void build(const QList<CountRow> &rows);
    // The row of those ids (the last of them when some line came twice); -1 when none.
    int find(const QList<CountRow> &rows, QStringView productId, QStringView variantId) const;

private:
    QList<int> m_slots; // open addressing, a power of two long; -1: empty
};

using ProductLookup = std::function<const Product *(const QString &id)>;

// A sheet ready to show: its rows, where each key's row is, the tallies, and
// the search texts kept apart from the rows (a search reads them on another
// thread while counts are typed into the rows).
struct CountSheet
{
    QList<CountRow> rows;
    CountRowIndex index; // of rows
    // Lower-cased name, SKU and barcodes of a row's product, one a line; null for an unknown product.
    QStringList searchTexts;
    int counted = 0;
    // Rows with a figure that does not read: completing would correct stock against a guess.
    int unreadable = 0;
    // The stocktake's status as read ("DRAFT", "COMPLETED"); empty when it gave none.
    QString status;

    int rowOf(QStringView productId, QStringView variantId) const
    {
        return index.find(rows, productId, variantId);
    }
    // The row of a key "productId|variantId"; -1 when none.
    int rowOfKey(QStringView key) const;
};

// Makes a sheet a line at a time, as the lines come.
class CountSheetMaker
{
public:
    // Products found by `product`; each one's search text made once.
    explicit CountSheetMaker(ProductLookup product);
    // Products found in a catalogue snapshot, their search texts the keys
    // shared by every holder of that snapshot (productSearchKeys). A pass
    // over every product: off the interface thread.
    explicit CountSheetMaker(catalog::ProductList products);
    ~CountSheetMaker();
    CountSheetMaker(const CountSheetMaker &) = delete;
    CountSheetMaker &operator=(const CountSheetMaker &) = delete;

    // Room for so many lines (when their number is known).
    void reserve(qsizetype lines);
    void add(const StocktakeLine &line);
    // The sheet; the maker is done with after.
    CountSheet take();

private:
    // The line's product (nullptr when unknown), and its search text.
    const Product *find(const QString &id, QString *searchText);

    ProductLookup m_lookup;
    catalog::ProductList m_products;
    QHash<QString, qsizetype> m_rowOfProduct;  // in m_products
    std::shared_ptr<const QStringList> m_keys; // of m_products, by row
    const Product *m_last = nullptr;
    QString m_lastText;
    // A shop's hundred thousand rows repeat a few hundred expected figures: each kept once.
    QSet<QString> m_figures;
    CountSheet m_sheet;
    // Rows past the room reserved in m_sheet, in order.
    struct Block
    {
        QList<CountRow> rows;
        QStringList searchTexts;
    };
    // A block's rows take a megabyte: a block that large gets pages of its
    // own (heap_reuse.h), handed back as it is joined, where smaller ones
    // would leave a hole in the heap that made them.
    static constexpr qsizetype blockRows = qsizetype(1024 * 1024 / sizeof(CountRow)) + 1;
    std::vector<Block> m_blocks;
};

QList<CountRow> countRows(const QList<StocktakeLine> &lines, const ProductLookup &product);
CountSheet countSheet(const QList<StocktakeLine> &lines, const ProductLookup &product);

// Indexes of the rows whose search text matches the search text (trimmed,
// case ignored) in name, SKU or a barcode; all rows for an empty text; rows
// of unknown products never match a search.
QList<int> matchingRows(const QStringList &searchTexts, const QString &search);

} // namespace tandivo::stock

// Texts, figures and flags only: a whole shop's rows grow by moving their buffer, not by copying it.
Q_DECLARE_TYPEINFO(tandivo::stock::CountRow, Q_RELOCATABLE_TYPE);
