/*
 * Turns a built report into the form the views take, and decides which reports get a chart for
 * each table. readReport() settles the chart question once per report, then passes the answer to
 * readBlock() for every held block. Blocks made on demand carry the same answer in MadeBlocks, and
 * ReadBlocks::at() reads them through the same readBlock(), so both sorts come out alike.
 */
#include "features/reports/rules/report_reading.h"

namespace tandivo::reports {

bool chartsItsTables(const QString &reportId)
{
    static const QStringList charted{QStringLiteral("sales_summary"), QStringLiteral("sales_analysis"),
                                     QStringLiteral("category_sales"), QStringLiteral("payments_summary"),
                                     QStringLiteral("purchases_summary")};
    // The list holds the exceptions: "sales_summary" gives false, while an id that is not listed
    // gives true.
    return !charted.contains(reportId);
}

ReadBlock readBlock(ReportBlock block, bool charts)
{
    ReadBlock b;
    b.title = std::move(block.title);
    b.hasHeaders = block.hasHeaders;
    if (block.hasHeaders) {
        // Taken while the block still has its table, which the next line moves away.
        const QStringList headers = block.headers();
        b.table = readTable(std::move(block.table), block.codeColumns);
        if (charts)
            b.chart = planChart(headers, b.table);
        // The kind stays none when charts are off, so nothing is ranked then.
        if (b.chart.kind == ChartKind::ranking)
            b.ranked = rankPoints(b.chart.points);
    } else {
        for (const ui::BlockRow &row : std::as_const(block.table.rows))
            b.summary.append({row.cell(0).text, row.cell(1).text});
    }
    return b;
}

ReadBlocks::ReadBlocks(std::shared_ptr<const MadeBlocks> made, QList<ReadBlock> held)
    : m_made(std::move(made)), m_held(std::move(held))
{}

int ReadBlocks::size() const
{
    return (m_made ? m_made->maker.count : 0) + int(m_held.size());
}

ReadBlock ReadBlocks::at(int index) const
{
    const int made = m_made ? m_made->maker.count : 0;
    // Made blocks take the low indexes: with 3 made and 2 held, index 4 is held block 1.
    if (index < made)
        return readBlock(m_made->maker.make(index), m_made->charts);
    return m_held.at(index - made);
}

ReadReport readReport(Report report, const QString &reportId, QString currency)
{
    ReadReport read{std::move(report.title), {}, {}, std::move(currency), {}};
    const bool charts = chartsItsTables(reportId);
    if (report.made)
        read.made = std::make_shared<const MadeBlocks>(MadeBlocks{std::move(*report.made), charts});
    read.blocks.reserve(report.blocks.size());
    for (ReportBlock &block : report.blocks)
        read.blocks.append(readBlock(std::move(block), charts));
    return read;
}

} // namespace tandivo::reports
