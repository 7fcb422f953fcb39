#pragma once

// The till's catalogue area, top to bottom: the search box, a row of
// category chips, the tier banner while the sale's customer has a named
// price tier, and the product tiles. It keeps the chosen category and the
// search text (the query); the till reads them and is told of each tap.

#include "features/pos/catalogue/tile_size.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QScrollArea;

namespace tandivo::ui {
class FilterChips;
class Notice;
} // namespace tandivo::ui

namespace tandivo {
struct Product;
}

namespace tandivo::catalog {
class ProductList;
class ProductPictures;
} // namespace tandivo::catalog

namespace tandivo::pos {

class ProductGrid;
class ProductTileDelegate;
class ProductTileModel;

class ProductArea : public QWidget
{
    Q_OBJECT
public:
    ProductArea(catalog::ProductPictures &pictures, QWidget *parent = nullptr);

    QLineEdit *searchBox() const { return m_search; }
    ProductGrid *grid() const { return m_grid; }
    ProductTileModel *model() const { return m_model; }

    QString category() const { return m_category; }
    QString query() const;
    // Empties the search box and the query, and gives the box the focus.
    void clearSearch();

    // A new catalogue: its chips and tiles (same category and query), once
    // prepared off the interface thread. `source` gives its products there.
    void setCatalogue(std::function<catalog::ProductList()> source);
    void setTileSize(TileSize size);
    // The banner for the customer's tier, none to hide it; the tiles then
    // show that tier's prices in bold.
    void setTier(std::optional<QString> tierId, std::optional<QString> tierName);

Q_SIGNALS:
    // A tile was tapped (or chosen from the keyboard).
    void productChosen(const tandivo::Product &product);
    void queryChanged(const QString &query);

private:
    void rebuildChips(const QStringList &categories);
    void chooseCategory(const QString &category);
    void refilter();

    QLineEdit *m_search;
    QScrollArea *m_chipRow;
    ui::FilterChips *m_chips = nullptr;
    QStringList m_chipValues;
    ui::Notice *m_banner;
    ProductTileModel *m_model;
    ProductTileDelegate *m_delegate;
    ProductGrid *m_grid;
    QString m_category;
};

} // namespace tandivo::pos
