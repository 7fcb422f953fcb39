#pragma once

// A report as the views take it: each table read once (table_reading.h),
// each summary as its lines. Made where the report is built, off the
// interface thread, so that showing it only places what is ready; a
// report whose blocks are made when asked for (report_block.h) has each one
// made and read when a view asks for it, and holds none.

#include "features/reports/blocks/report_block.h"
#include "features/reports/blocks/report_hero.h"
#include "features/reports/rules/chart_choice.h"
#include "features/reports/rules/table_reading.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace tandivo::reports {

struct ReadBlock
{
    QString title;
    bool hasHeaders = false;
    ReadTable table;                            // a table block's
    ChartPlan chart;                            // a table block's chart, when it gets one
    RankedPoints ranked;                        // a ranking chart's bars, ranked here (rows may be many)
    QList<std::pair<QString, QString>> summary; // a summary block's lines
};

// Blocks made and read when asked for.
struct MadeBlocks
{
    BlockMaker maker;
    bool charts = false;
};

// A read report's blocks: those made when asked for first, then those held.
class ReadBlocks
{
public:
    ReadBlocks() = default;
    ReadBlocks(std::shared_ptr<const MadeBlocks> made, QList<ReadBlock> held);

    int size() const;
    bool isEmpty() const { return size() == 0; }
    // Block `index` (0 <= index < size()): made and read now, or a copy of
    // the one held. Any thread.
    ReadBlock at(int index) const;
    // The blocks held, for their last holder to let go of off the interface thread.
    QList<ReadBlock> takeHeld() { return std::exchange(m_held, {}); }

private:
    std::shared_ptr<const MadeBlocks> m_made;
    QList<ReadBlock> m_held;
};

struct ReadReport
{
    QString title;
    // The key figures and headline chart above the blocks.
    ReportHero hero;
    QList<ReadBlock> blocks;
    // Money in the charts' captions and tooltips.
    QString currency;
    // Blocks made when asked for, before `blocks`; none for most reports.
    std::shared_ptr<const MadeBlocks> made;

    // Every block, made ones and held ones.
    ReadBlocks allBlocks() const { return {made, blocks}; }
};

// A block as the views take it; `charts`: whether a table gets a chart of its own.
ReadBlock readBlock(ReportBlock block, bool charts);

// Whether the tables of a report get charts of their own: not those whose
// key figures chart the same figures already.
bool chartsItsTables(const QString &reportId);

ReadReport readReport(Report report, const QString &reportId = QString(), QString currency = QString());

} // namespace tandivo::reports
