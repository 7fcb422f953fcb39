/*
 * Splits a block's row indices in one pass and, where the service sent no totals, sums the table
 * by the rule for its column kinds.
 */
#include "features/reports/output/block_lines.h"

#include "features/reports/rules/table_reading.h"

#include <algorithm>

namespace tandivo::reports {

BlockLines blockLines(const ReportBlock &block)
{
    BlockLines lines;
    const QList<ui::BlockRow> &rows = block.table.rows;
    QList<int> serviceTotals;
    lines.order.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        (rows.at(r).serviceTotal ? serviceTotals : lines.order).append(r);
    const bool ownTotals = block.hasHeaders && !rows.isEmpty() && serviceTotals.isEmpty();
    if (ownTotals) {
        const ReadTable read = readTable(block.table, block.codeColumns);
        // With no service totals, lines.order holds all the rows here, each once.
        lines.totals =
            totalsRule(read.kinds)(read.block.columns, ui::BlockRowsView(read.block.rows, lines.order));
        // Callers write a totals row whenever there are cells, so an all-blank one is dropped.
        if (std::all_of(lines.totals.cbegin(), lines.totals.cend(),
                        [](const ui::BlockCell &c) { return c.text.isEmpty(); }))
            lines.totals.clear();
    }
    lines.order.append(serviceTotals);
    return lines;
}

} // namespace tandivo::reports
