#pragma once

// Paints a row of RowTextsModel as the purchasing lists show one: a letter
// in a circle or a glyph, the title with an optional chip over a grey
// subtitle, and one or two texts at the right. Nothing is worked out here.

#include <QStyledItemDelegate>

namespace tandivo::ui {
class RecordListView;
}

namespace tandivo::purchasing {

class RowTextsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The list's table shows its rows painted by a RowTextsDelegate, one column
// without a header, in the model's order.
void paintRowsIn(ui::RecordListView *list);

} // namespace tandivo::purchasing
