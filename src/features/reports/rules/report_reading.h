#pragma once

// A report as the views take it: each table read once (table_reading.h),
// each summary as its lines. Made where the report is built, off the
// interface thread, so that showing it only places what is ready.

#include "features/reports/blocks/report_block.h"
#include "features/reports/blocks/report_hero.h"
#include "features/reports/rules/chart_choice.h"
#include "features/reports/rules/table_reading.h"

#include <QList>
#include <QString>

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

struct ReadReport
{
    QString title;
    // The key figures and headline chart above the blocks.
    ReportHero hero;
    QList<ReadBlock> blocks;
    // Money in the charts' captions and tooltips.
    QString currency;
};

// Whether the tables of a report get charts of their own: not those whose
// key figures chart the same figures already.
bool chartsItsTables(const QString &reportId);

ReadReport readReport(Report report, const QString &reportId = QString(), QString currency = QString());

} // namespace tandivo::reports
