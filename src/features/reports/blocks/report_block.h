#pragma once

// A report as every view shows it: a title and blocks. A block is a summary
// (rows of a label and a value) or a table (headers and rows). Each cell is
// a finished text and keeps the number it was made from, if any, for
// totals, sorting and charts.
//
//     ReportBlock summary = summaryBlock(tr("Summary"), {{tr("Orders"), countCell(n)}});
//     ReportBlock table = tableBlock(tr("Products"), {tr("Product"), tr("Qty")});
//     table.table.rows.append({{textCell(name), quantityCell(qty)}});
//
// A report of a block per record of a long answer (an invoice each) makes
// its blocks when they are asked for (BlockMaker): it holds the answer, not
// tens of thousands of blocks. Read it through blockCount and blockAt.

#include "shared/ui/block_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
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

// Blocks made one at a time, when asked for.
struct BlockMaker
{
    int count = 0;
    // Block `index` (0 <= index < count); any thread.
    std::function<ReportBlock(int index)> make;
};

struct Report
{
    QString title;
    QList<ReportBlock> blocks;
    // When set, the report's blocks are these, made when asked for, and then `blocks`.
    std::optional<BlockMaker> made;
};

// How many blocks the report has, made ones and held ones.
int blockCount(const Report &report);
// Block `index` of blockCount(): made now, or a copy of the one held.
ReportBlock blockAt(const Report &report, int index);

ReportBlock tableBlock(QString title, const QStringList &headers);
ReportBlock summaryBlock(QString title, const QList<std::pair<QString, ui::BlockCell>> &rows);

} // namespace tandivo::reports
