/*
 * Works out the kind and the numbers of a table's cells, and builds the rule that fills its totals
 * row. readTable() settles the column kinds first and then fills in missing cell numbers. The
 * kinds it returns are what totalsRule() needs later, so the columns are not judged again for each
 * total.
 */
#include "features/reports/rules/table_reading.h"

namespace tandivo::reports {

ReadTable readTable(ui::Block block, const QList<int> &codeColumns)
{
    ReadTable read;
    read.kinds.reserve(block.columns.size());
    for (int c = 0; c < block.columns.size(); ++c) {
        const ColumnKind kind =
            codeColumns.contains(c) ? ColumnKind::text : columnKind(c, block.columns.at(c).title, block.rows);
        read.kinds.append(kind);
        block.columns[c].numeric = kind != ColumnKind::text;
    }
    // A number already in a cell is kept, and code columns get none from their text, so a code
    // such as "0012" is not read as 12.
    for (ui::BlockRow &row : block.rows)
        for (int c = 0; c < row.cells.size(); ++c)
            if (!row.cells[c].number && !codeColumns.contains(c))
                row.cells[c].number = readCellNumber(row.cells[c].text);
    read.block = std::move(block);
    return read;
}

int labelColumn(const QList<ColumnKind> &kinds)
{
    for (int c = 0; c < kinds.size(); ++c)
        if (kinds.at(c) == ColumnKind::text)
            return c;
    return -1;
}

ui::BlockTotalsRule totalsRule(QList<ColumnKind> kinds)
{
    return [kinds = std::move(kinds)](const QList<ui::BlockColumn> &columns, const ui::BlockRowsView &rows) {
        // With no text column this is -1, which matches no column, so no total is marked as the
        // label.
        const int label = labelColumn(kinds);
        QList<ui::BlockCell> totals;
        totals.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c) {
            // Columns beyond the known kinds are totalled as text.
            const ColumnKind kind = c < kinds.size() ? kinds.at(c) : ColumnKind::text;
            totals.append({columnTotal(c, columns.at(c).title, c == label, kind, rows), std::nullopt});
        }
        return totals;
    };
}

} // namespace tandivo::reports
