/*
 * Shows a list of points as columns, scrolling sideways when they do not fit, or a short text when
 * the list is empty. Work is split in two: rebuild() makes the series and the value axis from the
 * data, while place() sets sizes, bar width and bottom labels from the current width and height.
 * rebuild() ends by way of place(), so a change of data runs both, and a resize or a new height
 * runs place() alone. Both share m_points, m_series and m_shownRange, and a null m_series means
 * that nothing is drawn.
 */
#include "shared/charts/column_chart.h"

#include "shared/charts/chart_parts.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <algorithm>

namespace tandivo::charts {

namespace {

constexpr int columnAnimationMs = 150;
// Room above the top tick's label.
constexpr int columnTopRoom = 8;
constexpr int columnEmptyHeight = 60;

} // namespace

// Creates the two pages, the empty text and the scrolled chart, with the note below them.
// rebuild() comes last because it and place() use all of these widgets; with no points yet it
// selects the empty text.
ColumnChart::ColumnChart(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);

    m_empty = ui::label(tr("No data."), ui::TextRole::helper, m_pages, objectName + QStringLiteral("Empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFixedHeight(columnEmptyHeight);
    m_pages->addWidget(m_empty);

    m_scroll = new QScrollArea(m_pages);
    m_scroll->setObjectName(objectName + QStringLiteral("Scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The view keeps the size that place() gives it. If resizable, the scroll area would adjust
    // the view itself.
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chart = detail::bareChart(columnAnimationMs);
    m_view = detail::chartView(m_chart, m_scroll);
    m_view->setObjectName(objectName + QStringLiteral("View"));
    m_scroll->setWidget(m_view);
    m_pages->addWidget(m_scroll);

    m_note = ui::label(QString(), ui::TextRole::helper, this, objectName + QStringLiteral("Note"));
    m_note->hide();
    column->addWidget(m_note);
    // The height is fixed by the pages and the note, so a parent layout can stretch the chart
    // sideways but not upwards.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
}

void ColumnChart::setPoints(QList<ChartPoint> points, std::optional<int> highlighted)
{
    m_points = std::move(points);
    // Checked against the new points, since m_points has just been replaced. An index outside them
    // counts as no highlight, so rebuild() can pass it to selectBar() unchecked.
    m_highlighted = highlighted && *highlighted >= 0 && *highlighted < m_points.size() ? highlighted : std::nullopt;
    rebuild();
}

void ColumnChart::setValueText(std::function<QString(double)> text)
{
    // No rebuild is needed: the function is read when a bar is hovered, not while the chart is
    // built.
    m_valueText = std::move(text);
}

void ColumnChart::setAxisValueText(std::function<QString(double)> text)
{
    m_axisValueText = std::move(text);
    rebuild();
}

void ColumnChart::setAxisLabel(std::function<QString(const QString &)> text)
{
    m_axisLabel = std::move(text);
    rebuild();
}

void ColumnChart::setValueRange(std::optional<ValueRange> range, std::optional<double> tickStep)
{
    // Without a range, rebuild() derives one from the values; without a tick step, it picks a
    // round one. The two can be set independently.
    m_range = range;
    m_tickStep = tickStep;
    rebuild();
}

void ColumnChart::setChartHeight(int height)
{
    m_height = height;
    // The series and the value axis do not depend on the height, so placing is enough.
    place();
}

void ColumnChart::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

void ColumnChart::setScrollNote(const QString &text)
{
    m_scrollNote = text;
    place();
}

void ColumnChart::setAnimated(bool animated)
{
    m_animated = animated;
    // Changes the option alone; the duration given to bareChart() stays, so turning animation on
    // again restores the same speed.
    m_chart->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);
}

void ColumnChart::rebuild()
{
    // This deletes the series as well, so the pointer is cleared at once; place() and barRect()
    // test it before use.
    m_chart->removeAllSeries();
    m_series = nullptr;
    for (QAbstractAxis *axis : m_chart->axes()) {
        // removeAxis() hands ownership back to the caller, hence the delete.
        m_chart->removeAxis(axis);
        delete axis;
    }
    m_pages->setCurrentWidget(m_points.isEmpty() ? static_cast<QWidget *>(m_empty) : m_scroll);
    if (m_points.isEmpty()) {
        place();
        return;
    }
    QList<double> values;
    for (const ChartPoint &p : std::as_const(m_points))
        values.append(p.value);
    // Kept as a member because barRect() needs the same range later to find where the bars start.
    m_shownRange = m_range.value_or(headroomRange(values));
    // The argument's type picks the overload: a double is the step itself, the integer 4 is the
    // wanted number of intervals.
    const QList<double> ticks = m_tickStep ? axisTicks(m_shownRange, *m_tickStep) : axisTicks(m_shownRange, 4);

    auto *set = new QBarSet(QString());
    set->append(values);
    set->setColor(ui::color(ui::ColorRole::primary));
    set->setBorderColor(Qt::transparent);
    set->setPen(Qt::NoPen);
    set->setSelectedColor(ui::color(ui::ColorRole::chartHighlight));
    if (m_highlighted)
        set->selectBar(*m_highlighted);
    m_series = new QBarSeries;
    m_series->append(set);
    m_chart->addSeries(m_series);
    // Axis figures are shortened by default, whereas the tooltip falls back to the full decimal.
    const auto axisText = m_axisValueText ? m_axisValueText : std::function<QString(double)>(compactNumber);
    QCategoryAxis *y = detail::valueAxis(m_shownRange, ticks, axisText);
    m_chart->addAxis(y, Qt::AlignLeft);
    m_series->attachAxis(y);
    // Must follow addSeries(), since an axis can be attached just to a series that is already in
    // the chart.
    place(); // the label step depends on the width
    // The connection ends with its series, so repeated rebuilds do not pile up handlers. The index
    // is checked against m_points as it is at hover time.
    connect(m_series, &QBarSeries::hovered, this, [this](bool on, int index) {
        if (on && index >= 0 && index < m_points.size())
            detail::showPointTip(m_points.at(index), m_valueText);
    });
}

// Fits everything to the current width and height, and can be run again at any time because it
// replaces the bottom axis and overwrites the sizes. With no points it gives the pages the height
// of the empty text.
void ColumnChart::place()
{
    const int n = int(m_points.size());
    m_layout = columnLayout(width(), n);
    if (n == 0 || !m_series) {
        m_note->hide();
        m_pages->setFixedHeight(columnEmptyHeight);
        return;
    }
    const int viewWidth = int(std::ceil(m_layout.chartWidth));
    // m_height covers the top room, the bars and the bottom labels; the scroll bar is added on top
    // of it further down.
    const int barBand = m_height - columnTopRoom - labelHeight;
    m_view->setFixedSize(viewWidth, m_height);
    const QRectF plot(axisWidth, columnTopRoom, viewWidth - axisWidth, barBand);
    m_chart->setPlotArea(plot);
    // Qt takes the bar width as a share of one column's slot: a 14 pixel bar in a 22 pixel slot
    // gives about 0.64.
    m_series->setBarWidth(std::clamp(m_layout.barWidth / (plot.width() / n), 0.0, 1.0));

    // The bottom labels follow the width: replaced, not kept.
    for (QAbstractAxis *axis : m_chart->axes(Qt::Horizontal)) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    // Bars are centred on whole positions, so half a slot is added at both ends: three points span
    // -0.5 to 2.5.
    QCategoryAxis *x = detail::bottomAxis(m_points, -0.5, n - 0.5, m_layout.labelStep, m_axisLabel);
    m_chart->addAxis(x, Qt::AlignBottom);
    m_series->attachAxis(x);

    // Room for the horizontal scroll bar, which would otherwise cover the bottom of the chart.
    const int bar = m_layout.scrolls ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_pages->setFixedHeight(m_height + bar);
    m_note->setText(m_scrollNote);
    m_note->setVisible(m_layout.scrolls && !m_scrollNote.isEmpty());
}

// Gives a bar's rectangle in this widget's coordinates, or an empty one when the index has no bar.
// The horizontal extent comes from equal slots across the plot area, the vertical one from the
// chart's own mapping of the value and the base line.
QRectF ColumnChart::barRect(int index) const
{
    if (!m_series || index < 0 || index >= m_points.size())
        return {};
    const QRectF plot = m_chart->plotArea();
    const double slot = plot.width() / m_points.size();
    const double centre = plot.left() + (index + 0.5) * slot;
    // Bars grow from zero, or from the nearest end of the range when zero is outside it: a range
    // of 20 to 80 gives 20.
    const double base = std::clamp(0.0, m_shownRange.min, m_shownRange.max);
    const double top = m_chart->mapToPosition(QPointF(index, m_points.at(index).value), m_series).y();
    const double bottom = m_chart->mapToPosition(QPointF(index, base), m_series).y();
    const double half = m_series->barWidth() * slot / 2;
    // A negative value lies below the base line, so the two heights are ordered to keep the
    // rectangle's height positive.
    QRectF scene(QPointF(centre - half, std::min(top, bottom)), QPointF(centre + half, std::max(top, bottom)));
    // The view moves inside the scroll area, so this offset includes the scroll position, and a
    // bar scrolled out of sight gets a rectangle outside the visible part.
    const QPointF offset = m_view->mapTo(this, QPoint(0, 0));
    return scene.translated(offset);
}

void ColumnChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Capacity, bar width and label step all follow from the width, while the series and its
    // values stay as they are.
    place();
}

} // namespace tandivo::charts
