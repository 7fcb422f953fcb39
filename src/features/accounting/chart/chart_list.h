#pragma once

// The chart of accounts as the kit's list ("chartList"): its lines
// (chart_lines.h) painted as before by ChartRowDelegate, a heading's row
// spanning the list, no column titles and no sorting (the groups keep their
// order). A tap or Enter on a row chooses it.
//
//     auto *list = chartList(chartLines(accounts, isAdmin()), this);
//     ui::onRecordChosen(list, this, [list](int row) { ... chartLineAt(list, row) ... });

#include "features/accounting/chart/chart_lines.h"
#include "shared/ui/record_list_view.h"

namespace tandivo::accounting {

ui::RecordListView *chartList(QList<ChartLine> lines, QWidget *parent);
// The line of a model row; none for a row that is not there.
const ChartLine *chartLineAt(const ui::RecordListView *list, int row);

} // namespace tandivo::accounting
