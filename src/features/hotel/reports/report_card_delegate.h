#pragma once

// Paints a card of a hotel report's list: the list's glyph, the title over
// a grey line, and at the right the figure (red and semi-bold when owed)
// over a small grey note when there is one.

#include <QStyledItemDelegate>

namespace tandivo::hotel {

class ReportCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 64;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace tandivo::hotel
