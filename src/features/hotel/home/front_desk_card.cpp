/*
 * Paints the wide button that leads to the front desk as one card, with no child widgets.
 * setShopName() stores the name and asks for a repaint; paintEvent() then works out the layout
 * afresh from the current size, fonts, focus and pressed state, so no geometry is kept between
 * paints. Mouse and keyboard both end in the clicked() signal of QAbstractButton, which the hotel
 * home connects.
 */
#include "features/hotel/home/front_desk_card.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace tandivo::hotel {

namespace {

QColor faded(ui::ColorRole role, double alpha)
{
    QColor c = ui::color(role);
    c.setAlphaF(alpha);
    return c;
}

} // namespace

FrontDeskCard::FrontDeskCard(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("frontDeskCard"));
    setText(tr("Front Desk"));
    setAccessibleName(tr("Front Desk"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FrontDeskCard::setShopName(const QString &name)
{
    m_shopName = name;
    update();
}

// With the Fixed vertical policy a layout holds the card at this height of 128, while the width of
// 600 is a wish that may grow or shrink.
QSize FrontDeskCard::sizeHint() const
{
    return {600, 128};
}

void FrontDeskCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one because the focus pen is 2 wide and centred on the path: its outer half would
    // otherwise be cut off at the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, ui::color(ui::ColorRole::primary));
    gradient.setColorAt(1, ui::color(ui::ColorRole::primaryContainer));
    p.setPen(hasFocus() ? QPen(ui::color(ui::ColorRole::onPrimaryContainer), 2) : Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(card, 16, 16);
    if (isDown()) {
        p.setBrush(faded(ui::ColorRole::onPrimary, 0.12));
        p.drawRoundedRect(card, 16, 16);
    }

    const QColor white = ui::color(ui::ColorRole::onPrimary);
    const QRectF glyph(24, (height() - 56) / 2.0, 56, 56);
    icons::paint(&p, glyph, Glyph::hotel, 56, white);
    const QRectF chevron(width() - 24 - 32, (height() - 32) / 2.0, 32, 32);
    icons::paint(&p, chevron, Glyph::chevronRight, 32, ui::color(ui::ColorRole::onPrimaryContainer));

    // The text gets what glyph and chevron leave. At width 600 the glyph ends at 80 and the
    // chevron starts at 544, so the text starts at 100 and is 428 wide.
    const int left = int(glyph.right()) + 20;
    const int textWidth = int(chevron.left()) - 16 - left;
    const QFont small = ui::font(ui::TextRole::caption);
    const QFont big = ui::font(ui::TextRole::headline, ui::Emphasis::strong);
    const int smallHeight = QFontMetrics(small).height();
    const int bigHeight = QFontMetrics(big).height();
    // Centres the three lines and their two gaps of 4 as one block: line heights of 16, 32 and 16
    // make 72, so in a card of 128 the first line starts at 28.
    int y = (height() - (2 * smallHeight + bigHeight + 8)) / 2;
    p.setFont(small);
    p.setPen(faded(ui::ColorRole::onPrimary, 0.8));
    p.drawText(QRect(left, y, textWidth, smallHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(small).elidedText(m_shopName, Qt::ElideRight, textWidth));
    y += smallHeight + 4;
    p.setFont(big);
    p.setPen(white);
    p.drawText(QRect(left, y, textWidth, bigHeight), Qt::AlignLeft | Qt::AlignVCenter, tr("Front Desk"));
    y += bigHeight + 4;
    p.setFont(small);
    p.setPen(faded(ui::ColorRole::onPrimary, 0.8));
    p.drawText(QRect(left, y, textWidth, smallHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(small).elidedText(
                   tr("Room board • arrivals & departures • reservations • housekeeping"), Qt::ElideRight,
                   textWidth));
}

void FrontDeskCard::keyPressEvent(QKeyEvent *event)
{
    // The base class deals with Space. click() gives Return the same clicked() signal, and the
    // early return keeps the base class from handling that key too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace tandivo::hotel
