/*
 * Builds blocks in their two shapes and reads a report's made and held blocks as one numbered
 * list, the made ones first.
 */
#include "features/reports/blocks/report_block.h"

namespace tandivo::reports {

QStringList ReportBlock::headers() const
{
    QStringList out;
    for (const ui::BlockColumn &c : table.columns)
        out.append(c.title);
    return out;
}

ReportBlock tableBlock(QString title, const QStringList &headers)
{
    ReportBlock b;
    b.title = std::move(title);
    b.hasHeaders = true;
    for (const QString &h : headers)
        b.table.columns.append({h});
    return b;
}

ReportBlock summaryBlock(QString title, const QList<std::pair<QString, ui::BlockCell>> &rows)
{
    ReportBlock b;
    b.title = std::move(title);
    for (const auto &[label, value] : rows)
        b.table.rows.append({{ui::BlockCell{label}, value}});
    return b;
}

int blockCount(const Report &report)
{
    return (report.made ? report.made->count : 0) + int(report.blocks.size());
}

ReportBlock blockAt(const Report &report, int index)
{
    // With 3 made and 2 held blocks, index 2 calls make(2) and index 4 reads blocks.at(1). `index`
    // must lie from 0 to blockCount() - 1, as it is not checked here.
    const int made = report.made ? report.made->count : 0;
    return index < made ? report.made->make(index) : report.blocks.at(index - made);
}

} // namespace tandivo::reports
