/*
 * Paints one tile of the hotel home and turns pointer and keyboard input into clicked(). The
 * tile's data is fixed at construction, while the look follows the button's state: enterEvent()
 * and leaveEvent() record the hover and ask for a repaint, and paintEvent() combines that with the
 * pressed and focus states. What a click opens is decided by whoever connects the signal.
 */
#include "features/hotel/home/hotel_tile_button.h"

#include "shared/ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace tandivo::hotel {

namespace {

constexpr int kBadge = 56;
constexpr int kRadius = 12;

} // namespace

HotelTileButton::HotelTileButton(HotelTile tile, QWidget *parent) : QAbstractButton(parent), m_tile(std::move(tile))
{
    // Read from m_tile, because the parameter has already been moved from.
    setObjectName(m_tile.objectName);
    setText(m_tile.title);
    setAccessibleName(m_tile.title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize HotelTileButton::sizeHint() const
{
    return {200, 130};
}

void HotelTileButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor face = ui::color(ui::ColorRole::surface);
    // Pressed is tested before hovered, since a tile pressed with the mouse is normally hovered
    // too and would otherwise not show the press.
    if (isDown())
        face = ui::color(ui::ColorRole::surfacePressed);
    else if (m_hovered)
        face = ui::color(ui::ColorRole::surfaceVariant);
    p.setPen(hasFocus() ? QPen(ui::color(ui::ColorRole::primary), 2) : QPen(ui::color(ui::ColorRole::outlineVariant), 1));
    p.setBrush(face);
    p.drawRoundedRect(card, kRadius, kRadius);

    const QFont titleFont = ui::font(ui::TextRole::rowTitle);
    const int titleHeight = QFontMetrics(titleFont).height();
    // Centres badge, gap of 10 and title as one block. At height 130 with a title of 20 the badge
    // starts at 22 and ends at 78, and the title runs from 88 to 108, which leaves 22 below.
    const int top = (height() - kBadge - 10 - titleHeight) / 2;
    const QRectF badge((width() - kBadge) / 2.0, top, kBadge, kBadge);
    QColor faint = m_tile.colour;
    faint.setAlphaF(0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(faint);
    p.drawEllipse(badge);
    icons::paint(&p, badge, m_tile.glyph, 28, m_tile.colour);

    p.setFont(titleFont);
    p.setPen(ui::color(ui::ColorRole::onSurface));
    const QRect titleBox(8, int(badge.bottom()) + 10, width() - 16, titleHeight);
    p.drawText(titleBox, Qt::AlignCenter,
               QFontMetrics(titleFont).elidedText(m_tile.title, Qt::ElideRight, titleBox.width()));
}

void HotelTileButton::keyPressEvent(QKeyEvent *event)
{
    // Return clicks here; keys that do not match, Space among them, go on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void HotelTileButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HotelTileButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace tandivo::hotel
