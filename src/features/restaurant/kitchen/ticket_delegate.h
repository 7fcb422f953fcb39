#pragma once

// Paints a kitchen ticket as a dark card: a 5 px bar of the ticket's colour
// along the top, "#" and the number with the age in minutes, the service
// line, a divider, the items (a list that scrolls inside the card when it is
// longer than the card), and the one action button across the foot.

#include "core/clock.h"

#include <QHash>
#include <QStyledItemDelegate>

namespace tandivo::restaurant {

class TicketModel;

class TicketDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int buttonHeight = 42;
    static constexpr int padding = 12;

    TicketDelegate(const TicketModel &model, const Clock &clock, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The action button of a card of this size, in the card's coordinates.
    static QRect buttonRect(const QSize &card);
    // Scrolls the items of the ticket by a wheel's turn; false when they all fit.
    bool scrollItems(int row, const QSize &card, int wheelDelta);

private:
    QRect itemsRect(const QRect &card) const;
    int itemsHeight(int row) const;

    const TicketModel &m_model;
    const Clock &m_clock;
    QHash<QString, int> m_scroll; // pixels scrolled, by ticket id
};

} // namespace tandivo::restaurant
