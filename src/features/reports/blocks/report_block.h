#pragma once

// A report as every view shows it: a title and blocks. A block is a summary
// (rows of a label and a value) or a table (headers and rows). Each cell is
// a finished text and keeps the number it was made from, if any, for
// totals, sorting and charts.
//
//     ReportBlock summary = summaryBlock(tr("Summary"), {{tr("Orders"), countCell(n)}});
//     ReportBlock table = tableBlock(tr("Products"), {tr("Product"), tr("Qty")});
//     table.table.rows.append({{textCell(name), quantityCell(qty)}});

#include "shared/ui/block_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tandivo::reports {

struct ReportBlock
{
    QString title;
    // A table's headers are its columns; a summary has none, and each of its
    // rows holds a label and a value.
    ui::Block table;
    bool hasHeaders = false;
    // Columns of codes ("SKU", "INV-1041"): text whatever their look, never summed.
    QList<int> codeColumns;

    QStringList headers() const;
};

struct Report
{
    QString title;
    QList<ReportBlock> blocks;
};

ReportBlock tableBlock(QString title, const QStringList &headers);
ReportBlock summaryBlock(QString title, const QList<std::pair<QString, ui::BlockCell>> &rows);

} // namespace tandivo::reports
