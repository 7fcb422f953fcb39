#pragma once

// Paints a catalogue product as a list row (icon, name, SKU with the
// variant count, price at the end) or as a grid tile (picture or a faint
// product icon, name, SKU, price on up to two lines).

#include <QStyledItemDelegate>

class QListView;

namespace tandivo::catalog {
class ProductPictures;
}

namespace tandivo::stock {

class CatalogDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int tileWidth = 180;
    static constexpr int tileHeight = 190;
    static constexpr int rowHeight = 56;

    CatalogDelegate(catalog::ProductPictures *pictures, QObject *parent = nullptr);

    void setGrid(bool grid) { m_grid = grid; }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintTile(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    catalog::ProductPictures *m_pictures;
    bool m_grid = false;
};

// The list's rows all of one height, and laid out a batch per turn of the
// loop: a shop's 100,000 rows laid out in the turn that shows them held the
// window for one whole layout pass.
void layOutCatalogRows(QListView &view);

} // namespace tandivo::stock
