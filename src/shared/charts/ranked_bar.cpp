/*
 * Paints horizontal bars that fill part of a rounded track, alone or in a row between a label and
 * a value. Both widgets paint through paintShareBar(), which gets the bar's rectangle from barIn()
 * as their barRect() methods do, so the reported place matches the painted one. The widgets clamp
 * their fill to 0..1 on construction and keep it from then on.
 */
#include "shared/charts/ranked_bar.h"

#include "shared/charts/chart_geometry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tandivo::charts {

namespace {

constexpr int rankGap = 10;
constexpr int shareBarHeight = 8;

QRectF barIn(const QRectF &track, double fill, double least)
{
    QRectF bar = track;
    bar.setWidth(barLength(fill, track.width(), least));
    return bar;
}

} // namespace

void paintShareBar(QPainter &painter, const QRectF &track, double fill, const QColor &bar, const QColor &trackColour,
                   double radius, double least)
{
    // The caller gets its pen, brush and render hints back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColour);
    painter.drawRoundedRect(track, radius, radius);
    // With both at zero the track stays bare. ShareBar relies on this for an empty share, while
    // RankedBarRow passes leastBar and so shows a stub even at zero.
    if (fill > 0 || least > 0) {
        painter.setBrush(bar);
        const QRectF filled = barIn(track, fill, least);
        // The horizontal radius is held to half the bar's width, so that the corners fit a narrow
        // bar: one 2 px wide gets 1 instead of 4.
        painter.drawRoundedRect(filled, std::min(radius, filled.width() / 2), radius);
    }
    painter.restore();
}

ShareBar::ShareBar(double fill, ui::ColorRole bar, QWidget *parent)
    : QWidget(parent), m_fill(std::clamp(fill, 0.0, 1.0)), m_bar(bar)
{
    setFixedHeight(shareBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::setTrack(ui::ColorRole track, int height)
{
    m_track = track;
    setFixedHeight(height);
    // A new colour at the same height would not cause a repaint by itself.
    update();
}

QRectF ShareBar::barRect() const
{
    // A bar that fills anything is at least as wide as it is high: a dot, not a sliver.
    return m_fill > 0 ? barIn(QRectF(rect()), m_fill, height()) : QRectF();
}

void ShareBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Half the height as radius makes the ends round, and the least width is the one barRect()
    // uses.
    paintShareBar(p, QRectF(rect()), m_fill, ui::color(m_bar), ui::color(m_track), height() / 2.0,
                  m_fill > 0 ? height() : 0);
}

RankedBarRow::RankedBarRow(const QString &objectName, QString label, double fill, QString value, bool negative,
                           QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_fill(std::clamp(fill, 0.0, 1.0)), m_value(std::move(value)),
      m_negative(negative)
{
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Built from the members, since the parameters have been moved from by now. It gives in full
    // what paintEvent() may cut.
    setToolTip(m_label + QStringLiteral(": ") + m_value);
}

QSize RankedBarRow::sizeHint() const
{
    // 140 + 96 + 2 * 10 + 160 = 416 px, which leaves a track of 160 px; the minimum below leaves
    // 40.
    return {labelWidth + valueWidth + 2 * rankGap + 160, std::max(trackHeight, fontMetrics().height()) + 8};
}

QSize RankedBarRow::minimumSizeHint() const
{
    return {labelWidth + valueWidth + 2 * rankGap + 40, sizeHint().height()};
}

QRectF RankedBarRow::trackRect() const
{
    const double left = labelWidth + rankGap;
    const double right = width() - valueWidth - rankGap;
    // In a row 416 px wide the track runs from 150 to 310. Below 256 px nothing is left between
    // the columns, and the width stops at zero instead of turning negative.
    return {left, (height() - trackHeight) / 2.0, std::max(0.0, right - left), double(trackHeight)};
}

QRectF RankedBarRow::barRect() const
{
    return barIn(trackRect(), m_fill, leastBar);
}

void RankedBarRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont body = ui::font(ui::TextRole::body);
    p.setFont(body);
    p.setPen(ui::color(ui::ColorRole::onSurface));
    const QRectF name(0, 0, labelWidth, height());
    p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_label, Qt::ElideRight, labelWidth));
    paintShareBar(p, trackRect(), m_fill,
                  ui::color(m_negative ? ui::ColorRole::chartNegative : ui::ColorRole::primary),
                  ui::color(ui::ColorRole::chartTrack), trackRadius, leastBar);
    QFont strong = body;
    strong.setWeight(QFont::DemiBold);
    p.setFont(strong);
    p.setPen(ui::color(m_negative ? ui::ColorRole::error : ui::ColorRole::onSurface));
    // The metrics are those of the heavier font just set, so the cut fits what is drawn. Cutting
    // at the left keeps the end of the value.
    p.drawText(QRectF(width() - valueWidth, 0, valueWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_value, Qt::ElideLeft, valueWidth));
}

} // namespace tandivo::charts
