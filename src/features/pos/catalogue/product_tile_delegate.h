#pragma once

// Paints one product tile: the picture cropped to fill (or the grey
// can't-load placeholder), the name on one line (a long one cut in the
// middle, so that names that differ only at the end stay apart), the price, and the cart's
// quantity as a badge in the top right corner.

#include "shared/ui/theme.h"

#include <QStyledItemDelegate>

namespace tandivo::catalog {
class ProductPictures;
} // namespace tandivo::catalog

namespace tandivo::pos {

class ProductTileDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Tiles stand this far inside their grid cell on every side (half the gap).
    static constexpr int inset = 4;

    // The pictures must outlive the delegate.
    ProductTileDelegate(catalog::ProductPictures &pictures, QObject *parent = nullptr);

    void setFontScale(double scale) { m_fontScale = scale; }
    // The grid cell a tile stands in (the tile and the gap around it).
    void setCellSize(QSize size) { m_cell = size; }
    double fontScale() const { return m_fontScale; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // The name as a tile `width` wide shows it in `font`.
    static QString shownName(const QString &name, const QFont &font, int width);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The role's font, grown or shrunk with the tiles.
    QFont textFont(ui::TextRole role, ui::Emphasis emphasis = ui::Emphasis::asRole) const;
    void paintPicture(QPainter *painter, const QRect &area, const QString &address) const;
    void paintBadge(QPainter *painter, const QRect &tile, const QString &text) const;

    catalog::ProductPictures &m_pictures;
    double m_fontScale = 1.0;
    QSize m_cell{158, 158};
};

} // namespace tandivo::pos
