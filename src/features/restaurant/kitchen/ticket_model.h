#pragma once

// The open kitchen tickets as the display's grid shows them, in the order of
// the service's answer. A new answer is laid over the cards in place: cards
// of tickets still open stay (moved when the order changed, repainted when
// they changed), new ones come in, gone ones leave; a ticket's own scroll
// and the grid's position survive the eight-second reads.

#include "services/restaurant/kitchen_order.h"

#include <QAbstractListModel>
#include <QList>

namespace tandivo::restaurant {

class TicketModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Qt::DisplayRole is "#" and the ticket number.
    static constexpr int idRole = Qt::UserRole + 1;

    void setTickets(const QList<KitchenOrder> &tickets);
    const QList<KitchenOrder> &tickets() const { return m_tickets; }
    const KitchenOrder &at(int row) const { return m_tickets.at(row); }
    // The row of the ticket; -1 when it is not shown.
    int rowOf(const QString &id) const;

    // The local step before the service answers: a served ticket leaves, any
    // other takes the new status. Every ticket of that id.
    void setStatus(const QString &id, const QString &status);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Every card repainted (their ages moved on).
    void touchAll();

private:
    QList<KitchenOrder> m_tickets;
};

} // namespace tandivo::restaurant
