#pragma once

// Paints a receipt of the Received stage as one row: a green tick (settled)
// or an orange clock, the title over a grey subtitle, and at the end the
// total in bold over "paid" in green or "owing ..." in dark orange. The
// texts come from ReceivedModel's roles; nothing is worked out here.

#include <QStyledItemDelegate>

namespace tandivo::purchasing {

class ReceivedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace tandivo::purchasing
