#include "features/reports/rules/report_reading.h"

namespace tandivo::reports {

ReadReport readReport(Report report)
{
    ReadReport read{std::move(report.title), {}};
    read.blocks.reserve(report.blocks.size());
    for (ReportBlock &block : report.blocks) {
        ReadBlock b;
        b.title = std::move(block.title);
        b.hasHeaders = block.hasHeaders;
        if (block.hasHeaders) {
            b.table = readTable(std::move(block.table));
        } else {
            for (const ui::BlockRow &row : std::as_const(block.table.rows))
                b.summary.append({row.cell(0).text, row.cell(1).text});
        }
        read.blocks.append(std::move(b));
    }
    return read;
}

} // namespace tandivo::reports
