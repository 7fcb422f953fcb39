/*
 * Draws one ticket per grid cell and keeps how far each ticket's item list is scrolled. The view
 * calls paint() with a cell, the ticket is read from the model by row, and its age is worked out
 * from the clock at that moment. The wheel reaches scrollItems(), which stores an offset by ticket
 * id for the next paint() to use. buttonRect(), itemsRect() and lineHeight() are shared by
 * drawing, hit testing and scrolling, so a change of layout has to go through them.
 */
#include "features/restaurant/kitchen/ticket_delegate.h"

#include "features/restaurant/kitchen/ticket_model.h"
#include "features/restaurant/kitchen/ticket_rules.h"
#include "features/restaurant/card_grid/card_grid_view.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tandivo::restaurant {

namespace {

QFont numberFont()
{
    return ui::font(ui::TextRole::title, ui::Emphasis::strong, 1.3);
}
QFont itemFont()
{
    return ui::font(ui::TextRole::body, ui::Emphasis::asRole, 1.1);
}
int lineHeight()
{
    // The row step for drawing and for measuring alike; two different values would put the end of
    // the scroll in the wrong place.
    return QFontMetrics(itemFont()).height() + 4;
}

} // namespace

TicketDelegate::TicketDelegate(const TicketModel &model, const Clock &clock, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_clock(clock)
{}

QSize TicketDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Asks for no size of its own and hands back the rectangle it was given; the grid size of the
    // view decides.
    return option.rect.size();
}

QRect TicketDelegate::buttonRect(const QSize &card)
{
    // A card of 238 by 290 has its button at x 12, y 290 - 12 - 42 = 236, and 214 wide.
    return QRect(padding, card.height() - padding - buttonHeight, card.width() - 2 * padding, buttonHeight);
}

QRect TicketDelegate::itemsRect(const QRect &card) const
{
    // This sum has to match the header in paint(): padding and bar, the number, 4 px, the service
    // line, then 10 px that hold the divider. A change there needs the same change here.
    const int head = padding + 5 + QFontMetrics(numberFont()).height() + 4 +
                     QFontMetrics(ui::font(ui::TextRole::caption)).height() + 10;
    const QRect button = buttonRect(card.size()).translated(card.topLeft());
    // Ends 8 px above the button; on a card too low for any items the height is 0, not negative.
    return QRect(card.left() + padding, card.top() + head, card.width() - 2 * padding,
                 std::max(0, button.top() - 8 - (card.top() + head)));
}

int TicketDelegate::itemsHeight(int row) const
{
    return int(m_model.at(row).items.size()) * lineHeight();
}

bool TicketDelegate::scrollItems(int row, const QSize &card, int wheelDelta)
{
    const int room = itemsRect(QRect(QPoint(0, 0), card)).height();
    const int most = itemsHeight(row) - room;
    if (most <= 0)
        return false;
    const QString id = m_model.at(row).id;
    const int now = m_scroll.value(id);
    // A standard wheel notch is 120 and moves one line; turning down is negative and so adds to
    // the offset. With lines of 24, ten items and 150 px of room, `most` is 90: a notch down from
    // 72 gives 96, held at 90.
    const int next = std::clamp(now - wheelDelta / 120 * lineHeight(), 0, most);
    m_scroll.insert(id, next);
    // True even at either end of the list, so the grid does not start to move under a card that
    // scrolls.
    return true;
}

void TicketDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const KitchenOrder &t = m_model.at(index.row());
    const int minutes = minutesSince(t.createdAt, m_clock.now());
    const QColor tone = ui::color(toneRole(ticketTone(t.status, minutes)));
    const QColor ink = ui::color(ui::ColorRole::onKitchen);
    const QColor muted = ui::color(ui::ColorRole::onKitchenMuted);
    const QRect card = CardGridView::cardRect(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), 10, 10);
    painter->fillPath(shape, ui::color(ui::ColorRole::kitchenCard));
    // Clipping to the card's shape lets the plain rectangle of the bar follow the rounded corners.
    // It also cuts the outer half of the focus line below.
    painter->setClipPath(shape);
    painter->fillRect(QRect(card.left(), card.top(), card.width(), 5), tone);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(muted, 2));
        painter->drawPath(shape);
    }

    // Header: the number at the left, the age at the right.
    const QFont number = numberFont();
    const int headTop = card.top() + 5 + padding;
    const int headHeight = QFontMetrics(number).height();
    const QRect head(card.left() + padding, headTop, card.width() - 2 * padding, headHeight);
    const QFont ageFont = ui::font(ui::TextRole::rowTitle, ui::Emphasis::strong);
    const QString age = QObject::tr("%1 min").arg(minutes);
    // The age is measured first and drawn in full; the number gets what is left and is elided.
    const int ageWidth = QFontMetrics(ageFont).horizontalAdvance(age) + 4;
    painter->setFont(ageFont);
    painter->setPen(tone);
    painter->drawText(head, Qt::AlignRight | Qt::AlignVCenter, age);
    painter->setFont(number);
    painter->setPen(ink);
    const QString title = QStringLiteral("#") + t.ticketNo;
    painter->drawText(head.adjusted(0, 0, -ageWidth - 8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(number).elidedText(title, Qt::ElideRight, head.width() - ageWidth - 8));

    // The service line, then a divider.
    const QFont caption = ui::font(ui::TextRole::caption);
    const QRect service(head.left(), head.bottom() + 5, head.width(), QFontMetrics(caption).height());
    painter->setFont(caption);
    painter->setPen(muted);
    painter->drawText(service, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(caption).elidedText(serviceLine(t), Qt::ElideRight, service.width()));
    painter->fillRect(QRect(head.left(), service.bottom() + 5, head.width(), 1), muted);

    // The items, scrolled as far as this card was.
    const QRect items = itemsRect(card);
    const int step = lineHeight();
    const int most = std::max(0, int(t.items.size()) * step - items.height());
    // The list may have become shorter since the offset was stored, so it is held to the present
    // end. The stored value stays, as paint() is const.
    const int scrolled = std::min(m_scroll.value(t.id), most);
    painter->save();
    // Intersecting keeps the rounded clip of the card in force as well.
    painter->setClipRect(items, Qt::IntersectClip);
    const QFont itemText = itemFont();
    painter->setFont(itemText);
    painter->setPen(ink);
    const QFontMetrics itemMetrics(itemText);
    // Starts at the first line still partly in sight. With lines of 24 and an offset of 60 that is
    // item 2, drawn 12 px above the area and cut by the clip.
    for (int i = std::max(0, scrolled / step); i < t.items.size(); ++i) {
        const int top = items.top() + i * step - scrolled;
        if (top > items.bottom())
            break;
        painter->drawText(QRect(items.left(), top, items.width(), step), Qt::AlignLeft | Qt::AlignVCenter,
                          itemMetrics.elidedText(itemLine(t.items.at(i)), Qt::ElideRight, items.width()));
    }
    painter->restore();
    if (most > 0) {
        // A thin thumb says the list goes on.
        const int thumb = std::max(12, items.height() * items.height() / (items.height() + most));
        const int thumbTop = items.top() + (items.height() - thumb) * scrolled / most;
        painter->fillRect(QRect(items.right() - 2, thumbTop, 3, thumb), muted);
    }

    // The one step the cook takes.
    const TicketStep next = nextStep(t.status);
    const QRect button = buttonRect(card.size()).translated(card.topLeft());
    QPainterPath buttonShape;
    buttonShape.addRoundedRect(QRectF(button), 8, 8);
    painter->fillPath(buttonShape, ui::color(next.colour));
    painter->setFont(ui::font(ui::TextRole::body, ui::Emphasis::strong, 1.1));
    painter->setPen(ui::color(ui::ColorRole::onPrimary));
    painter->drawText(button, Qt::AlignCenter, next.label);
    painter->restore();
}

} // namespace tandivo::restaurant
