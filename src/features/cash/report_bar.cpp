/*
 * Paints a fixed-height bar in two layers: the whole track first, then the filled part over its
 * left end.
 */
#include "features/cash/report_bar.h"

#include "shared/ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace tandivo::cash {

ReportBar::ReportBar(double fill, bool red, QWidget *parent) : QWidget(parent), m_fill(fill), m_red(red)
{
    setObjectName(QStringLiteral("categoryBar"));
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ReportBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect());
    const qreal radius = track.height() / 2;
    p.setBrush(ui::color(ui::ColorRole::outlineVariant));
    p.drawRoundedRect(track, radius, radius);
    if (m_fill <= 0)
        return;
    QRectF filled = track;
    // The filled part is at least as wide as it is high, so its ends stay round: at 120 by 8, a
    // fill of 0.02 gives 2.4 and is drawn 8 wide.
    filled.setWidth(std::max(track.height(), track.width() * m_fill));
    p.setBrush(ui::color(m_red ? ui::ColorRole::error : ui::ColorRole::success));
    p.drawRoundedRect(filled, radius, radius);
}

} // namespace tandivo::cash
