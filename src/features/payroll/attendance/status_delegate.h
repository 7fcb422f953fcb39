#pragma once

// The status cell of the attendance register: a drop-down of the four
// statuses, opened only on the row being changed (never one per row). A
// choice is written at once and closes it; Escape leaves the status as it was.

#include <QStyledItemDelegate>

namespace tandivo::payroll {

class StatusDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace tandivo::payroll
