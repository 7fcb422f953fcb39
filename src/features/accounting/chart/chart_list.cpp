/*
 * Builds the table that shows the chart lines, with headings spanning its full width, and finds
 * the line behind a row. The lookup relies on the model type installed when the list is built.
 */
#include "features/accounting/chart/chart_list.h"

#include "features/accounting/chart/chart_row_delegate.h"

#include <QHeaderView>
#include <QTableView>

namespace tandivo::accounting {

ui::RecordListView *chartList(QList<ChartLine> lines, QWidget *parent)
{
    auto *list = new ui::RecordListView(QStringLiteral("chartList"), parent);
    auto *model = new ui::RecordModel<ChartLine>(chartColumns(), list);
    list->setModel(model);
    QTableView *table = list->table();
    table->setItemDelegate(new ChartRowDelegate(list, model, table));
    // The groups keep their order, and their headings say what the columns hold.
    table->setSortingEnabled(false);
    table->horizontalHeader()->hide();
    table->horizontalHeader()->resizeSection(0, ChartRowDelegate::codeWidth);
    table->setAlternatingRowColors(false);
    table->setFrameShape(QFrame::NoFrame);
    table->verticalHeader()->setDefaultSectionSize(ChartRowDelegate::rowHeight);
    // Taken before the move, which leaves no dependable size behind.
    const qsizetype count = lines.size();
    model->setRecords(std::move(lines));
    // Spans and heights go by row number, so the records must be in the model first, and a later
    // change of rows would leave them on the wrong lines.
    for (int r = 0; r < int(count); ++r) {
        if (model->at(r).isHeading()) {
            table->setSpan(r, 0, 1, model->columnCount());
            table->verticalHeader()->resizeSection(r, ChartRowDelegate::headingHeight);
        }
    }
    return list;
}

const ChartLine *chartLineAt(const ui::RecordListView *list, int row)
{
    const auto *model = dynamic_cast<const ui::RecordModel<ChartLine> *>(list->model());
    if (!model || row < 0 || row >= model->records().size())
        return nullptr;
    // Points into the model's own records, so it must not be kept once they are replaced.
    return &model->at(row);
}

} // namespace tandivo::accounting
