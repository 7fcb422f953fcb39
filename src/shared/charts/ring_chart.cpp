/*
 * Shows the first values of a list as sections of a ring with a legend row for each, or a text
 * when the total is not above zero. Changes to the points, the section limit or the share text go
 * through rebuild(), which trims, refills or extends what is already there. Slice i of m_series
 * and entry i of m_rows both stand for point i and take their colour from i alone, which is why
 * they can be reused for new points. m_series is null while the empty page is shown.
 */
#include "shared/charts/ring_chart.h"

#include "shared/charts/chart_geometry.h"
#include "shared/charts/chart_parts.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <cmath>
#include <numbers>

namespace tandivo::charts {

namespace {

constexpr int ringAnimationMs = 150;
constexpr int swatchSize = 10;
constexpr int legendMostWidth = 320;

// The small square of a section's colour in the legend.
class Swatch : public QWidget
{
public:
    Swatch(QColor colour, QWidget *parent) : QWidget(parent), m_colour(std::move(colour))
    {
        setFixedSize(swatchSize, swatchSize);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// A label cut with an ellipsis to the width it is given.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // QLabel would ask for the width of its whole text; a small minimum lets the layout squeeze
    // the label so that the ellipsis comes into play.
    QSize minimumSizeHint() const override { return {20, QLabel::minimumSizeHint().height()}; }

protected:
    // Replaces QLabel's own painting. The cut is made anew for the current width at each paint,
    // and text() stays whole.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(contentsRect(), int(Qt::AlignLeft | Qt::AlignVCenter),
                   fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

} // namespace

RingChart::RingChart(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);
    m_empty = ui::label(tr("No data."), ui::TextRole::helper, m_pages, objectName + QStringLiteral("Empty"));
    m_pages->addWidget(m_empty);

    m_ring = new QWidget(m_pages);
    auto *row = new QHBoxLayout(m_ring);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_chart = detail::bareChart(ringAnimationMs);
    m_view = detail::chartView(m_chart, m_ring);
    m_view->setObjectName(objectName + QStringLiteral("View"));
    m_view->setFixedSize(diameter, diameter);
    // The plot fills the square view, so the ring's centre is at (75, 75), where sectionPoint()
    // looks for it.
    m_chart->setPlotArea(QRectF(0, 0, diameter, diameter));
    row->addWidget(m_view, 0, Qt::AlignTop);
    m_legend = new QWidget(m_ring);
    m_legend->setObjectName(objectName + QStringLiteral("Legend"));
    // Shares stay near their labels however wide the card.
    m_legend->setMaximumWidth(legendMostWidth);
    m_legendRows = new QVBoxLayout(m_legend);
    m_legendRows->setContentsMargins(0, 0, 0, 0);
    m_legendRows->setSpacing(6);
    row->addWidget(m_legend, 1, Qt::AlignVCenter);
    m_pages->addWidget(m_ring);
    // With no points yet, this selects the empty page and sets its height.
    rebuild();
}

void RingChart::setPoints(QList<ChartPoint> points)
{
    m_points = std::move(points);
    rebuild();
}

void RingChart::setSections(int most)
{
    // A limit of zero would show the empty text even for a total above zero.
    m_most = std::max(1, most);
    rebuild();
}

void RingChart::setShareText(std::function<QString(int percent)> text)
{
    m_shareText = std::move(text);
    rebuild();
}

void RingChart::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

void RingChart::setAnimated(bool animated)
{
    m_chart->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);
}

int RingChart::sectionCount() const
{
    return m_series ? int(m_series->count()) : 0;
}

void RingChart::rebuild()
{
    double total = 0;
    QList<double> values;
    for (const ChartPoint &p : std::as_const(m_points)) {
        total += p.value;
        values.append(p.value);
    }
    // The total runs over all points, also those past the limit, and negative values lower it: 5
    // and -5 give 0 and so the empty page.
    const int shown = total > 0 ? std::min(int(m_points.size()), m_most) : 0;
    // Rows past those shown go; the rest take the new points in place, so
    // that a ring given points again and again (a card refilled as a report
    // scrolls) makes no widgets and no series anew.
    while (m_rows.size() > shown) {
        const LegendRow row = m_rows.takeLast();
        m_legendRows->removeWidget(row.line);
        // The name and share labels are children of the line and go with it; the row has already
        // left m_rows, so no dangling pointers stay there.
        delete row.line;
    }
    if (m_series) {
        if (shown == 0) {
            // The chart deletes the series here, so the pointer has to be cleared at once; a later
            // rebuild() then makes a new one.
            m_chart->removeAllSeries();
            m_series = nullptr;
        } else {
            while (m_series->count() > shown)
                m_series->remove(m_series->slices().constLast());
        }
    }
    if (shown == 0) {
        m_pages->setCurrentWidget(m_empty);
        // A stacked widget sizes itself for its largest page, so the height is fixed to that of
        // the page shown.
        m_pages->setFixedHeight(m_empty->sizeHint().height());
        return;
    }
    m_pages->setCurrentWidget(m_ring);
    m_pages->setFixedHeight(diameter);
    const bool added = !m_series;
    if (added) {
        // QPieSeries takes its sizes as fractions of the plot area, not in pixels.
        const RingSizes sizes = ringSizes(diameter, thickness, holeRadius);
        m_series = new QPieSeries;
        m_series->setPieSize(sizes.pieSize);
        m_series->setHoleSize(sizes.holeSize);
    }
    // Taken from all the values, not just those shown, so the legend's shares need not add up to
    // 100 when points are left out.
    const QList<int> shares = wholeShares(values);
    for (int i = 0; i < shown; ++i) {
        const ChartPoint &p = m_points.at(i);
        const QString share =
            m_shareText ? m_shareText(shares.at(i)) : QStringLiteral("%1%").arg(shares.at(i));
        if (i < m_series->count()) {
            QPieSlice *slice = m_series->slices().at(i);
            slice->setLabel(p.label);
            // A negative value gets a section of no width.
            slice->setValue(std::max(0.0, p.value));
        } else {
            QPieSlice *slice = m_series->append(p.label, std::max(0.0, p.value));
            // Colour and border are set only when a slice is made, since they do not depend on the
            // point.
            slice->setColor(ui::seriesColor(i));
            // The gap between sections: a border in the colour behind the ring.
            slice->setBorderColor(ui::color(ui::ColorRole::surface));
            slice->setBorderWidth(sectionGap);
            slice->setLabelVisible(false);
        }
        if (i < m_rows.size()) {
            // A reused row needs new texts only; its swatch already has the colour of index i.
            m_rows.at(i).name->setText(p.label);
            m_rows.at(i).share->setText(share);
            continue;
        }
        LegendRow row;
        row.line = new QWidget(m_legend);
        row.line->setObjectName(objectName() + QStringLiteral("LegendRow"));
        auto *l = new QHBoxLayout(row.line);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        l->addWidget(new Swatch(ui::seriesColor(i), row.line));
        row.name = new ElidedLabel(p.label, row.line);
        row.name->setObjectName(objectName() + QStringLiteral("LegendLabel"));
        // Keeps QLabel from measuring a label that looks like markup as rich text, since
        // paintEvent() draws it as plain text.
        row.name->setTextFormat(Qt::PlainText);
        ui::setTextRole(row.name, ui::TextRole::body);
        // The stretch gives the name the spare width, which pushes the share to the right edge.
        l->addWidget(row.name, 1);
        row.share =
            ui::label(share, ui::TextRole::body, row.line, objectName() + QStringLiteral("LegendShare"));
        ui::setEmphasis(row.share, true);
        l->addWidget(row.share);
        m_legendRows->addWidget(row.line);
        m_rows.append(row);
    }
    if (added)
        m_chart->addSeries(m_series);
}

QPointF RingChart::sectionPoint(int index) const
{
    // A null point, (0, 0), stands for an empty ring or an index with no section.
    if (!m_series || index < 0 || index >= m_series->count())
        return {};
    const QPieSlice *slice = m_series->slices().at(index);
    // Angles from twelve o'clock, clockwise.
    const double middle = (slice->startAngle() + slice->angleSpan() / 2) * std::numbers::pi / 180;
    const double radius = holeRadius + thickness / 2.0;
    const QRectF plot = m_chart->plotArea();
    const QPointF centre = plot.center();
    // Sine goes with x and cosine with y, as the angle starts at the top; y is subtracted because
    // it grows downwards. A first section of a quarter has its middle at 45 degrees, and with the
    // radius 32 + 20 = 52 the point is about (75 + 36.8, 75 - 36.8) = (111.8, 38.2).
    const QPointF scene(centre.x() + radius * std::sin(middle), centre.y() - radius * std::cos(middle));
    // Adding the view's offset turns the position into this widget's coordinates.
    return scene + QPointF(m_view->mapTo(this, QPoint(0, 0)));
}

} // namespace tandivo::charts
