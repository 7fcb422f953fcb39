#pragma once

// Paints one line of the order panel: the name (bold when selected) over
// its detail, the amount on the right, and the small remove button; the
// selected line on a light primary background.

#include <QStyledItemDelegate>

namespace tandivo::pos {

class OrderLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int rowHeight = 52;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace tandivo::pos
