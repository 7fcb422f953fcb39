#pragma once

// Paints one row of a payroll list from its RowTexts roles (row_texts.h):
// badge, title and tag over the subtitle, figure over caption at the end.
// Nothing is worked out here.
//
//     list->setModel(model);
//     paintRows(list);

#include <QStyledItemDelegate>

namespace tandivo::ui {
class RecordListView;
}

namespace tandivo::payroll {

class PayrollRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// Shows `list` as painted rows: the delegate, the row height, no header.
void paintRows(ui::RecordListView *list);

} // namespace tandivo::payroll
