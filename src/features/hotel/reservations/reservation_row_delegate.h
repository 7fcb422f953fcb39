#pragma once

// Paints a booking of the reservations list: its status glyph in the
// status's colour, the title over a grey subtitle, and at the right the
// total over "owes …" in red or "paid" in green; a hairline between rows.

#include <QStyledItemDelegate>

namespace tandivo::hotel {

class ReservationRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 64;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace tandivo::hotel
