#pragma once

// Paints a row of the chart of accounts: a group's header in small bold
// type, or an account with its code in bold in a narrow column, its name
// over its type in small type, and an edit mark at the end when the user
// may change it.

#include <QStyledItemDelegate>

namespace tandivo::accounting {

class ChartRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 34;
    static constexpr int rowHeight = 48;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace tandivo::accounting
