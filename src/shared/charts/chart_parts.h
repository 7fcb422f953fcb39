#pragma once

// What the chart widgets share: a bare chart in the theme's look (no
// legend, no border, no background of its own), value and bottom axes with
// text of the caller's making, and the tooltip of a point. Internal to the
// charts: screens use column_chart.h, line_chart.h and ring_chart.h.

#include "shared/charts/chart_geometry.h"
#include "shared/charts/chart_point.h"

#include <QString>

#include <functional>

class QCategoryAxis;
class QChart;
class QChartView;
class QWidget;

namespace tandivo::charts::detail {

using ValueText = std::function<QString(double)>;
using LabelText = std::function<QString(const QString &)>;

// A chart with nothing of Qt Charts' own look; animated over `animationMs`
// when above 0.
QChart *bareChart(int animationMs);
// A view of it that draws smoothly and takes no focus.
QChartView *chartView(QChart *chart, QWidget *parent);

// The left axis: a label at each tick, a faint grid line across at each.
QCategoryAxis *valueAxis(const ValueRange &range, const QList<double> &ticks, const ValueText &text);
// The bottom axis over positions [from, to]: point i's label at i when its
// step shows it, no grid.
QCategoryAxis *bottomAxis(const QList<ChartPoint> &points, double from, double to, int step,
                          const LabelText &text);

// "label\nvalue" shown at the pointer.
void showPointTip(const ChartPoint &point, const ValueText &valueText);

// The plain text of a value: its shortest decimal.
QString plainValue(double value);

} // namespace tandivo::charts::detail
