#pragma once

// A block's rows as the print page and the sent text write them: every body
// row in its order, then the rows of the service's own totals; and the
// totals row of the block's own, made only for a table with rows and
// without a total of the service's (never totalled twice). Reading a long
// block takes a while: build off the interface thread.

#include "features/reports/blocks/report_block.h"

#include <QList>

namespace tandivo::reports {

struct BlockLines
{
    QList<int> order;
    // One cell per column, empty ones included; no cells when there is no
    // totals row, and none when every cell is empty.
    QList<ui::BlockCell> totals;
};

BlockLines blockLines(const ReportBlock &block);

} // namespace tandivo::reports
