/*
 * Draws the till's upload state as a rounded button that sizes itself to its text. setState()
 * decides whether the chip shows and composes its text and tool tip; sizeHint() and paintEvent()
 * then read that text, and painting takes its colours and icon from the stored connection flag.
 * The chip starts hidden until setState() finds something to tell.
 */
#include "features/pos/uploads/uploads_chip.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QPainter>

namespace tandivo::pos {

namespace {

constexpr int chipHeight = 30;
constexpr int glyphSize = 18;

QFont chipFont()
{
    return ui::font(ui::TextRole::chip);
}

} // namespace

UploadsChip::UploadsChip(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("uploadsChip"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    hide();
}

void UploadsChip::setState(bool online, qint64 waiting, qint64 failed, const QString &failedReason)
{
    m_online = online;
    if (online && waiting <= 0 && failed <= 0) {
        hide();
        return;
    }
    QString text;
    QString tip;
    if (!online) {
        text = waiting <= 0 ? tr("Offline") : tr("Offline · %1 waiting").arg(waiting);
        tip = tr("Selling continues offline. Sales upload by themselves when the connection returns.");
    } else if (waiting > 0) {
        text = tr("%1 pending sync").arg(waiting);
        tip = tr("Tap to sync now");
    }
    // Refusals are added to whatever is already said: online with 3 waiting and 2 refused reads "3
    // pending sync · 2 failed", and with none waiting just "2 failed".
    if (failed > 0) {
        const QString failedText = tr("%1 failed").arg(failed);
        text = text.isEmpty() ? failedText : text + QStringLiteral(" · ") + failedText;
        const QString why = failedReason.isEmpty() ? tr("Refused by the server.")
                                                   : tr("Refused by the server: %1").arg(failedReason);
        tip = tip.isEmpty() ? why : tip + QLatin1Char('\n') + why;
    }
    setText(text);
    setToolTip(tip);
    // The width follows the text, so the layout has to ask sizeHint() again.
    updateGeometry();
    update();
    show();
}

QSize UploadsChip::sizeHint() const
{
    // Padding, icon, gap, text, padding: 48 pixels plus the text. paintEvent() uses the same 12,
    // 18 and 6, so they must change together.
    return {12 + glyphSize + 6 + QFontMetrics(chipFont()).horizontalAdvance(text()) + 12, chipHeight};
}

void UploadsChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the pill in a taller widget: at a height of 40 the box starts 5.5 down and is 29
    // high.
    const QRectF box = QRectF(rect()).adjusted(0.5, (height() - chipHeight) / 2.0 + 0.5, -0.5,
                                               -(height() - chipHeight) / 2.0 - 0.5);
    const QColor fill = ui::color(m_online ? ui::ColorRole::surface : ui::ColorRole::warningContainer);
    const QColor ink = ui::color(m_online ? ui::ColorRole::primary : ui::ColorRole::warning);
    p.setPen(hasFocus() ? QPen(ui::color(ui::ColorRole::onAppBar), 2) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, chipHeight / 2.0, chipHeight / 2.0);
    const QRectF glyph(box.left() + 12, box.top(), glyphSize, box.height());
    icons::paint(&p, glyph, m_online ? Glyph::syncProblem : Glyph::cloudOff, glyphSize, ink);
    p.setPen(ink);
    p.setFont(chipFont());
    p.drawText(box.adjusted(12 + glyphSize + 6, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace tandivo::pos
