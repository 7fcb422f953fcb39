/*
 * Builds the Qt Charts pieces that a chart widget assembles: a stripped chart, its view, a left
 * and a bottom axis, and the tooltip of a point. Both axes are category axes whose categories end
 * exactly at a tick or point position, with the label drawn at that end, which is how free text
 * lands on chosen values. The functions keep nothing between calls. A new axis has no effect until
 * the caller adds it to a chart and attaches the series to it.
 */
#include "shared/charts/chart_parts.h"

#include "core/format.h"
#include "shared/ui/theme.h"

#include <QCursor>
#include <QEasingCurve>
#include <QGraphicsLayout>
#include <QPen>
#include <QToolTip>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <QSet>

namespace tandivo::charts::detail {

namespace {

// Category labels must differ: a repeated one gets invisible spaces added.
QString distinct(QString label, QSet<QString> &used)
{
    // QCategoryAxis ignores an append whose label it already has, so two ticks that both read "1K"
    // would lose the second one. The zero-width space makes them differ without showing.
    while (used.contains(label))
        label += QChar(0x200B);
    used.insert(label);
    return label;
}

void lookOf(QCategoryAxis *axis)
{
    // By default a label sits in the middle of its category; here the category's end value is the
    // position that matters.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsFont(ui::font(ui::TextRole::caption));
    axis->setLabelsColor(ui::color(ui::ColorRole::mutedText));
    axis->setLineVisible(false);
    axis->setMinorGridLineVisible(false);
    axis->setTruncateLabels(false);
}

} // namespace

QChart *bareChart(int animationMs)
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // A duration of 0 also switches the animation off, so the chart shows its final state at once.
    chart->setAnimationOptions(animationMs > 0 ? QChart::SeriesAnimations : QChart::NoAnimation);
    chart->setAnimationDuration(animationMs);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);
    return chart;
}

QChartView *chartView(QChart *chart, QWidget *parent)
{
    // The view takes ownership of the chart, so deleting the view deletes both.
    auto *view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::NoBrush);
    view->setFocusPolicy(Qt::NoFocus);
    view->setAttribute(Qt::WA_TranslucentBackground);
    return view;
}

QCategoryAxis *valueAxis(const ValueRange &range, const QList<double> &ticks, const ValueText &text)
{
    auto *axis = new QCategoryAxis;
    lookOf(axis);
    axis->setGridLineVisible(true);
    axis->setGridLinePen(QPen(ui::color(ui::ColorRole::chartGrid), 1));
    axis->setRange(range.min, range.max);
    // Set before the first append, because the first category runs from this value to its own end.
    axis->setStartValue(range.min);
    QSet<QString> used;
    for (double t : ticks) {
        // Categories must end at rising values, so a tick at or below the minimum is accepted just
        // as the first one.
        if (t <= range.min && t != ticks.constFirst())
            continue;
        axis->append(distinct(text ? text(t) : plainValue(t), used), t);
    }
    return axis;
}

QCategoryAxis *bottomAxis(const QList<ChartPoint> &points, double from, double to, int step, const LabelText &text)
{
    auto *axis = new QCategoryAxis;
    lookOf(axis);
    axis->setGridLineVisible(false);
    axis->setRange(from, to);
    axis->setStartValue(from);
    QSet<QString> used;
    // Point i sits at position i even when labels are skipped, so with step 3 the labels land at
    // 0, 3, 6 and still line up with their points.
    for (int i = 0; i < points.size(); ++i) {
        if (!labelShown(i, step))
            continue;
        const QString &label = points.at(i).label;
        axis->append(distinct(text ? text(label) : label, used), i);
    }
    return axis;
}

void showPointTip(const ChartPoint &point, const ValueText &valueText)
{
    // An empty function object would throw when called, so it is tested first and the plain
    // decimal stands in.
    QToolTip::showText(QCursor::pos(), point.label + u'\n' + (valueText ? valueText(point.value) : plainValue(point.value)));
}

QString plainValue(double value)
{
    return format::shortestDecimal(value);
}

} // namespace tandivo::charts::detail
