/*
 * Draws a line through labelled values, with a filled area under it, using Qt Charts. The setters
 * that change the series or axes store their value and call rebuild(), which discards both and
 * makes them anew from m_points. It ends in place(), which fits the plot area and the bottom axis
 * to the widget's current size; a resize runs place() alone. m_line and m_x are null while there
 * are no points, and pointAt() and place() test them for that.
 */
#include "shared/charts/line_chart.h"

#include "shared/charts/chart_parts.h"
#include "shared/ui/theme.h"

#include <QFontMetrics>
#include <QPen>
#include <QVBoxLayout>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

namespace tandivo::charts {

namespace {

constexpr int lineAnimationMs = 150;
constexpr int lineTopRoom = 8;
// The area under the line: the primary colour at 12 %.
constexpr int areaAlpha = 31;
// The marker size in pixels; place() also uses half of it to widen the bottom axis.
constexpr int dotSize = 7;

} // namespace

LineChart::LineChart(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_chart = detail::bareChart(lineAnimationMs);
    m_view = detail::chartView(m_chart, this);
    m_view->setObjectName(objectName + QStringLiteral("View"));
    column->addWidget(m_view);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_height);
    rebuild();
}

void LineChart::setPoints(QList<ChartPoint> points)
{
    m_points = std::move(points);
    rebuild();
}

void LineChart::setDots(bool dots)
{
    m_dots = dots;
    rebuild();
}

void LineChart::setLabelsWanted(int wanted)
{
    m_labelsWanted = wanted;
    rebuild();
}

void LineChart::setValueText(std::function<QString(double)> text)
{
    // No rebuild is needed: the hover handler reads m_valueText each time it shows a tip.
    m_valueText = std::move(text);
}

void LineChart::setAxisValueText(std::function<QString(double)> text)
{
    m_axisValueText = std::move(text);
    rebuild();
}

void LineChart::setAxisLabel(std::function<QString(const QString &)> text)
{
    m_axisLabel = std::move(text);
    rebuild();
}

void LineChart::setValueRange(std::optional<ValueRange> range, std::optional<double> tickStep)
{
    m_range = range;
    m_tickStep = tickStep;
    rebuild();
}

void LineChart::setChartHeight(int height)
{
    m_height = height;
    // The new height reaches place() through resizeEvent().
    setFixedHeight(height);
}

void LineChart::setAnimated(bool animated)
{
    m_chart->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);
}

void LineChart::rebuild()
{
    // This deletes the series too, so m_line must be cleared before pointAt() can use it again.
    m_chart->removeAllSeries();
    m_line = nullptr;
    m_x = nullptr;
    for (QAbstractAxis *axis : m_chart->axes()) {
        // removeAxis() hands the axis back to the caller, who has to delete it.
        m_chart->removeAxis(axis);
        delete axis;
    }
    if (m_points.isEmpty())
        return;
    QList<double> values;
    for (const ChartPoint &p : std::as_const(m_points))
        values.append(p.value);
    ValueRange range = m_range.value_or(headroomRange(values));
    const QList<double> ticks = m_tickStep ? axisTicks(range, *m_tickStep) : axisTicks(range, 4);

    // The line draws over its area: both from the same points.
    auto *upper = new QLineSeries;
    m_line = new QLineSeries;
    for (int i = 0; i < m_points.size(); ++i) {
        upper->append(i, m_points.at(i).value);
        m_line->append(i, m_points.at(i).value);
    }
    auto *area = new QAreaSeries(upper);
    upper->setParent(area); // the area does not own its line
    QColor fill = ui::color(ui::ColorRole::primary);
    fill.setAlpha(areaAlpha);
    area->setBrush(fill);
    area->setPen(Qt::NoPen);
    QPen pen(ui::color(ui::ColorRole::primary), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_line->setPen(pen);
    m_line->setPointsVisible(m_dots);
    m_line->setMarkerSize(dotSize);
    m_chart->addSeries(area);
    m_chart->addSeries(m_line);

    const auto axisText = m_axisValueText ? m_axisValueText : std::function<QString(double)>(compactNumber);
    QCategoryAxis *y = detail::valueAxis(range, ticks, axisText);
    // The axis spans the indices 0 to n - 1. A lone point would give an empty span, so it gets 0
    // to 1 here, which place() then replaces with -0.5 to 0.5.
    QCategoryAxis *x = detail::bottomAxis(m_points, 0, std::max<double>(1, m_points.size() - 1),
                                          labelStep(int(m_points.size()), m_labelsWanted), m_axisLabel);
    m_x = x;
    m_chart->addAxis(y, Qt::AlignLeft);
    m_chart->addAxis(x, Qt::AlignBottom);
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(area), static_cast<QAbstractSeries *>(m_line)}) {
        // An axis can be attached only once it and the series are both in the chart.
        s->attachAxis(x);
        s->attachAxis(y);
    }
    connect(m_line, &QLineSeries::hovered, this, [this](const QPointF &at, bool on) {
        // Point i lies at x = i, so rounding finds the nearest point: hovering at 2.4 shows the
        // tip of point 2.
        const int i = int(std::lround(at.x()));
        if (on && i >= 0 && i < m_points.size())
            detail::showPointTip(m_points.at(i), m_valueText);
    });
    place();
}

void LineChart::place()
{
    // Room at the right for the other half of the last label shown.
    int right = 16;
    if (!m_points.isEmpty()) {
        const int step = labelStep(int(m_points.size()), m_labelsWanted);
        // The integer division finds the last multiple of the step: 10 points at a step of 4 give
        // 9 / 4 * 4 = 8.
        const int last = (int(m_points.size()) - 1) / step * step;
        const QString &label = m_points.at(last).label;
        const QString shown = m_axisLabel ? m_axisLabel(label) : label;
        right = std::max(right, QFontMetrics(ui::font(ui::TextRole::caption)).horizontalAdvance(shown) / 2 + 4);
    }
    // At least 1 px each way, however small the widget, which also keeps the division by the
    // plot's width below from being one by zero.
    const QRectF plot(axisWidth, lineTopRoom, std::max(1, width() - axisWidth - right),
                      std::max(1, height() - lineTopRoom - labelHeight));
    m_chart->setPlotArea(plot);
    if (!m_x)
        return;
    // The first and last dots whole, not cut by the plot's edges; a lone point in the middle.
    const int n = int(m_points.size());
    const double from = n > 1 ? 0 : -0.5;
    const double to = n > 1 ? n - 1 : 0.5;
    // Pixels turned into axis units. With dots the edge is 7 / 2 + 2 = 5.5 px; for 11 points on a
    // plot 550 px wide that is 5.5 * 10 / 550 = 0.1, so the axis runs from -0.1 to 10.1.
    const double edge = (m_dots ? dotSize / 2.0 + 2 : 2) * (to - from) / plot.width();
    // The first category begins at the start value, so it has to move with the lower end of the
    // range.
    m_x->setStartValue(from - edge);
    m_x->setRange(from - edge, to + edge);
}

QPointF LineChart::pointAt(int index) const
{
    // A null point, (0, 0), stands for no line or an index out of range.
    if (!m_line || index < 0 || index >= m_points.size())
        return {};
    const QPointF scene = m_chart->mapToPosition(QPointF(index, m_points.at(index).value), m_line);
    return scene + QPointF(m_view->mapTo(this, QPoint(0, 0)));
}

void LineChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The points are unchanged, but the axis' edge is a fixed number of pixels and so depends on
    // the width.
    place();
}

} // namespace tandivo::charts
