#pragma once

// Paints the chart of accounts in the kit's list: a group's heading in small
// bold type across the row, or an account with its code in bold in a narrow
// column, its name over its type in small type, and an edit mark at the end
// when the user may change it.

#include "features/accounting/chart/chart_lines.h"

#include <QStyledItemDelegate>

namespace tandivo::ui {
class RecordListView;
}

namespace tandivo::accounting {

class ChartRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int headingHeight = 34;
    static constexpr int rowHeight = 48;
    static constexpr int codeWidth = 80;

    // Reads the lines of `model` as `list` shows them; both outlive it.
    ChartRowDelegate(const ui::RecordListView *list, const ui::RecordModel<ChartLine> *model,
                     QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const ui::RecordListView *m_list;
    const ui::RecordModel<ChartLine> *m_model;
};

} // namespace tandivo::accounting
