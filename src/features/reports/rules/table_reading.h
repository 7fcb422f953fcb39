#pragma once

// A table block read once for the views: what each column holds, every
// cell's number (the one it was made from, else the one its text holds),
// and its totals row. Reading a long block takes a while: do it where the
// report is built, off the interface thread.
//
//     const ReadTable read = readTable(block.table);
//     table->setTotalsRule(totalsRule(read.kinds));
//     table->setBlock(read.block);      // numeric columns flagged

#include "features/reports/rules/cell_reading.h"

#include "shared/ui/block_data.h"

#include <QList>

namespace tandivo::reports {

struct ReadTable
{
    // Columns flagged numeric (numbers and percentages); every cell with the
    // number it holds, when any.
    ui::Block block;
    QList<ColumnKind> kinds;
};

// `codeColumns` are text whatever their cells look like.
ReadTable readTable(ui::Block block, const QList<int> &codeColumns = {});

// The first text column; -1 when every column holds figures.
int labelColumn(const QList<ColumnKind> &kinds);

// The totals row of columnTotal() for the table's columns (over the rows
// given, in the order shown).
ui::BlockTotalsRule totalsRule(QList<ColumnKind> kinds);

} // namespace tandivo::reports
