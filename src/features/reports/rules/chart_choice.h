#pragma once

// Which chart a table block gets, from the block alone: bars or a line
// along time, a ring for a small composition of parts, ranked bars
// otherwise, or none. Also the figures the charts write beside their bars.
// Pure functions of a read table (table_reading.h): each cell's number is
// the one it was made from, else the one its text holds.
//
//     const ChartPlan plan = planChart(readTable(block));   // plan.kind, plan.points

#include "features/reports/rules/table_reading.h"

#include "shared/charts/chart_point.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tandivo::reports {

enum class ChartKind { none, timeBars, timeLine, composition, ranking };
// "ChartKind.timeBars".
QString chartKindName(ChartKind kind);

// The first text column; -1 when every column holds figures.
int chartLabelColumn(const QList<ColumnKind> &kinds);
// The number column (never a percentage) whose numbers' absolute values add
// up to the most, the leftmost of equal sums; -1 when none adds up above 0.
int chartValueColumn(const QStringList &headers, const QList<ui::BlockRow> &rows,
                     const QList<ColumnKind> &kinds);
// A year from 1900 to 2100, "2025-03", "2025-03-14", "14 Mar...", "5/Mar...",
// "Mar 2025", "Mar-2025".
bool looksLikeDate(QStringView text);
// None for fewer than 2 rows, no label or value column, fewer than 2 values
// or a flat series; along time when more than 80 % of the labels look like
// dates (bars up to 45 rows, a line beyond); a composition for at most 6 rows
// of values not below 0; ranked bars otherwise.
ChartKind pickChart(const QStringList &headers, const QList<ColumnKind> &kinds,
                    const QList<ui::BlockRow> &rows);

struct ChartPlan
{
    ChartKind kind = ChartKind::none;
    // The label and value of each row that has both and whose value reads.
    QList<charts::ChartPoint> points;
};
// The chart of a table: none with fewer than 2 points.
ChartPlan planChart(const QStringList &headers, const ReadTable &table);

// What the column and line charts write above them.
struct ChartFigures
{
    double total = 0;
    double average = 0;
    int best = -1; // the first point of the largest value
};
ChartFigures chartFigures(const QList<charts::ChartPoint> &points);

// Ranked bars: by absolute value, largest first; the first ten shown, the rest summed.
struct RankedPoints
{
    QList<charts::ChartPoint> top;
    int restCount = 0;
    double restSum = 0;
    double total = 0;  // of all points, signs kept
    double maxAbs = 0; // of the ones shown
};
RankedPoints rankPoints(const QList<charts::ChartPoint> &points, int shown = 10);

// A bottom-axis label: from its sixth character on when it has 10 or more
// ("2025-03-14" shows as "03-14"), else whole.
QString axisLabelText(const QString &label);

} // namespace tandivo::reports
