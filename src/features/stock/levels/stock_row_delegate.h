#pragma once

// Paints a row of the stock screen's lists (On Hand, Locations): an
// optional glyph (in a round badge when asked), the title over a grey
// subtitle, and at the end a bold figure with a small line under it, each
// in its tone. The models give the parts by the roles below.

#include <QStyledItemDelegate>

namespace tandivo::stock {

class StockRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        subtitleRole = Qt::UserRole + 1,
        figureRole,     // the text at the end
        figureNoteRole, // the small line under it
        glyphRole,      // a Glyph as int; 0 for none
        glyphToneRole,  // a ColorRole as int for the glyph; none: the muted colour
        alertRole,      // true: the figure and its note in red
        badgeRole,      // true: the glyph in a round badge
    };

    static constexpr int rowHeight = 60;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace tandivo::stock
