#include "shared/ui/block_data.h"

namespace tandivo::ui {

const BlockCell &BlockRow::cell(int column) const
{
    static const BlockCell empty;
    return column >= 0 && column < cells.size() ? cells.at(column) : empty;
}

BlockTotalsRule sumColumns(QString label, std::function<QString(int column, double sum)> written)
{
    return [label = std::move(label), written = std::move(written)](const QList<BlockColumn> &columns,
                                                                      const BlockRowsView &rows) {
        QList<BlockCell> totals(columns.size());
        bool labelled = false;
        for (int c = 0; c < columns.size(); ++c) {
            if (!columns.at(c).numeric) {
                if (!labelled)
                    totals[c].text = label;
                labelled = true;
                continue;
            }
            double sum = 0;
            bool any = false;
            for (const BlockRow &row : rows) {
                if (const std::optional<double> n = row.cell(c).number) {
                    sum += *n;
                    any = true;
                }
            }
            if (any)
                totals[c] = {written(c, sum), sum};
        }
        return totals;
    };
}

} // namespace tandivo::ui
