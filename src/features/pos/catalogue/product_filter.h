#pragma once

// The products the till offers (the catalogue without ingredients), their
// categories, and which of them a category chip and a search text leave on
// the tiles. Built once per catalogue; each search then scans prepared
// lower-case texts, and a search that extends the last one (the next typed
// character) scans only what the last one left.

#include "data/models/product.h"
#include "services/catalog/product_list.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace tandivo::pos {

class ProductFilter
{
public:
    // The chip that shows every category.
    static inline const QString allCategories = QStringLiteral("All");

    // Keeps a share of the catalogue's snapshot (never a copy of its
    // products) and prepares its offered products.
    void setCatalogue(catalog::ProductList catalogue);
    void setCatalogue(QList<Product> catalogue) { setCatalogue(catalog::ProductList::of(std::move(catalogue))); }
    const catalog::ProductList &catalogue() const { return m_prepared->catalogue; }
    // Positions in the catalogue of the offered products, in catalogue order.
    const std::vector<int> &offered() const { return m_prepared->offered; }
    // "All", then each distinct non-empty category of the offered products in
    // the order it first occurs.
    const QStringList &categories() const { return m_prepared->categories; }

    // Positions in the catalogue of the tiles: the offered products of the
    // category (every one for "All") whose name, SKU or a barcode holds the
    // trimmed query, case ignored.
    std::vector<int> match(const QString &category, const QString &query);

    // A copy shares the prepared catalogue (it costs nothing) and searches
    // on its own: every till screen searches one catalogue prepared once.

private:
    struct Entry
    {
        int position; // in the catalogue
        int category; // in categories; 0 for none
    };
    struct Prepared
    {
        catalog::ProductList catalogue;
        // Name, SKU and barcodes, lower case, one per line, by catalogue
        // position: the set the back office's lists of this snapshot share.
        std::shared_ptr<const QStringList> keys = std::make_shared<const QStringList>();
        std::vector<int> offered;
        std::vector<Entry> entries; // one per offered product
        QStringList categories{allCategories};
    };

    std::shared_ptr<const Prepared> m_prepared = std::make_shared<const Prepared>();
    // The last search, which the next one may narrow.
    QString m_lastCategory;
    QString m_lastNeedle;
    std::vector<int> m_lastEntries; // into the entries
    bool m_hasLast = false;
};

} // namespace tandivo::pos
