/*
 * Paints one design as a checkable card, top to bottom: the sketch in the design's own colours,
 * then name and blurb, then the border over everything. The checked state decides shade, check
 * mark and border colour, but the card does not decide which design is chosen: whoever owns the
 * cards sets the check after a click.
 */
#include "features/hotel/setup/website/template_card.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace tandivo::hotel {

namespace {

constexpr int kSketchHeight = 104;
constexpr int kCardRadius = 12;

void fillRounded(QPainter &p, const QRectF &r, qreal radius, const QColor &colour)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, colour);
}

} // namespace

TemplateCard::TemplateCard(SiteDesign design, QWidget *parent)
    : QAbstractButton(parent), m_design(std::move(design))
{
    // Reads m_design, because the parameter has been moved from by now.
    setObjectName(QStringLiteral("siteDesign_") + m_design.id);
    // A click flips the check before clicked() goes out, so clicking the chosen card unchecks it
    // until the owner sets it again. Nothing here unchecks the other cards.
    setCheckable(true);
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_design.name);
    setAccessibleDescription(m_design.blurb);
    setText(m_design.name);
    setFixedSize(sizeHint());
}

void TemplateCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Dark designs get light lines and light ones dark lines. The faint lines have 0.6 of that
// strength: 0.45 on dark, 0.33 on light. With the card's inner width of 208, w is 184 and the two
// lines beside the block are 108 and about 76 long.
void TemplateCard::paintSketch(QPainter &p, const QRectF &area) const
{
    const qreal r = m_design.radius;
    QColor line = ui::color(m_design.dark ? ui::ColorRole::surface : ui::ColorRole::onSurface);
    line.setAlphaF(m_design.dark ? 0.75 : 0.55);
    QColor faint = line;
    faint.setAlphaF(line.alphaF() * 0.6);
    const qreal x = area.left() + 12;
    const qreal w = area.width() - 24;
    fillRounded(p, QRectF(x, area.top() + 12, w, 18), r, m_design.swatch);
    fillRounded(p, QRectF(x, area.top() + 40, w * 0.55, 9), r / 2, line);
    QColor block = m_design.swatch;
    block.setAlphaF(0.35);
    fillRounded(p, QRectF(x, area.top() + 58, 64, 34), r, block);
    fillRounded(p, QRectF(x + 76, area.top() + 62, w - 76, 7), 3, faint);
    fillRounded(p, QRectF(x + 76, area.top() + 78, (w - 76) * 0.7, 7), 3, faint);
}

void TemplateCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (chosen) {
        // Raised: a soft shade under the card.
        QColor shade = ui::color(ui::ColorRole::onSurface);
        shade.setAlphaF(0.12);
        // Painted before the card's own surface, which covers all but its lower edge.
        fillRounded(p, outer.translated(0, 2), kCardRadius, shade);
    }
    fillRounded(p, outer, kCardRadius, ui::color(ui::ColorRole::surface));

    // The sketch fills the top, clipped to the card's corners.
    QPainterPath card;
    card.addRoundedRect(outer, kCardRadius, kCardRadius);
    p.save();
    // Without the clip the square corners of the background would show outside the rounded card;
    // restore() lifts it before the texts are drawn.
    p.setClipPath(card);
    const QRectF sketch(outer.left(), outer.top(), outer.width(), kSketchHeight);
    p.fillRect(sketch, m_design.background);
    paintSketch(p, sketch);
    p.restore();

    const qreal pad = 12;
    const QFont nameFont = ui::font(ui::TextRole::rowTitle, ui::Emphasis::strong);
    p.setFont(nameFont);
    p.setPen(ui::color(ui::ColorRole::onSurface));
    const QFontMetrics nameMetrics(nameFont);
    const QRectF nameBox(outer.left() + pad, sketch.bottom() + 8, outer.width() - 2 * pad,
                         nameMetrics.height());
    p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, m_design.name);
    if (chosen) {
        // The mark follows the measured name, so the metrics must be of the font the name is drawn
        // in.
        const qreal after = nameBox.left() + nameMetrics.horizontalAdvance(m_design.name) + 6;
        icons::paint(&p, QRectF(after, nameBox.top(), 18, nameBox.height()), Glyph::checkCircle, 18,
                     ui::color(ui::ColorRole::primary));
    }
    const QFont blurbFont = ui::font(ui::TextRole::caption);
    p.setFont(blurbFont);
    p.setPen(ui::color(ui::ColorRole::mutedText));
    // Starts 4 below the name and ends 6 above the card's bottom edge.
    const QRectF blurbBox(nameBox.left(), nameBox.bottom() + 4, nameBox.width(),
                          outer.bottom() - nameBox.bottom() - 10);
    p.drawText(blurbBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_design.blurb);

    QPen border(ui::color(chosen ? ui::ColorRole::primary : ui::ColorRole::outlineVariant), chosen ? 2 : 1);
    // Focus is told by dashes and the choice by width: focused only is 1 px dashed, chosen and
    // focused 2 px dashed.
    if (hasFocus() && !chosen) {
        border = QPen(ui::color(ui::ColorRole::primary), 1, Qt::DashLine);
    } else if (hasFocus()) {
        border.setStyle(Qt::DashLine);
    }
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    p.drawPath(card);
}

} // namespace tandivo::hotel
