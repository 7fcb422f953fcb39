#pragma once

// What ten reports put above their blocks: key-figure tiles, a headline
// chart, or both. Built with the report from the same inputs (and the same
// stock figures), so that a tile and the block under it never disagree.
//
//     const ReportHero hero = reportHero(inputs, stockFiguresOf(inputs));
//     for (const Kpi &k : hero.tiles) ...            // label, value, glyph, hue
//     if (hero.chart) ...                            // columns or a ring, with its title

#include "features/reports/blocks/report_inputs.h"
#include "features/reports/blocks/stock_reports.h"

#include "shared/charts/chart_point.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::reports {

struct Kpi
{
    QString label;
    QString value; // formatted
    Glyph glyph;
    ui::Hue hue;
};

enum class HeadlineKind { columns, ring };

struct HeadlineChart
{
    QString title;
    HeadlineKind kind = HeadlineKind::columns;
    QList<charts::ChartPoint> points;
};

struct ReportHero
{
    QList<Kpi> tiles;
    std::optional<HeadlineChart> chart;
    bool isEmpty() const { return tiles.isEmpty() && !chart; }
};

// Empty for a report that has none.
ReportHero reportHero(const ReportInputs &inputs, const StockFigures &stock);

// Tiles a row for a grid of the given width: three when wider than 640, else two.
int kpiColumns(int width);

} // namespace tandivo::reports
