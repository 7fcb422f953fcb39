#include "features/reports/rules/report_reading.h"

namespace tandivo::reports {

bool chartsItsTables(const QString &reportId)
{
    static const QStringList charted{QStringLiteral("sales_summary"), QStringLiteral("sales_analysis"),
                                     QStringLiteral("category_sales"), QStringLiteral("payments_summary"),
                                     QStringLiteral("purchases_summary")};
    return !charted.contains(reportId);
}

ReadReport readReport(Report report, const QString &reportId, QString currency)
{
    ReadReport read{std::move(report.title), {}, {}, std::move(currency)};
    const bool charts = chartsItsTables(reportId);
    read.blocks.reserve(report.blocks.size());
    for (ReportBlock &block : report.blocks) {
        ReadBlock b;
        b.title = std::move(block.title);
        b.hasHeaders = block.hasHeaders;
        if (block.hasHeaders) {
            const QStringList headers = block.headers();
            b.table = readTable(std::move(block.table), block.codeColumns);
            if (charts)
                b.chart = planChart(headers, b.table);
            if (b.chart.kind == ChartKind::ranking)
                b.ranked = rankPoints(b.chart.points);
        } else {
            for (const ui::BlockRow &row : std::as_const(block.table.rows))
                b.summary.append({row.cell(0).text, row.cell(1).text});
        }
        read.blocks.append(std::move(b));
    }
    return read;
}

} // namespace tandivo::reports
