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

} // namespace tandivo::reports
