/*
 * Holds the tickets in row order and turns each new list into the smallest row signals it can
 * find, instead of a reset that would lose the view's place. setTickets() takes the service's
 * list, setStatus() makes the local step ahead of it, and touchAll() asks for a repaint without
 * changing data. Tickets are matched by id, and the same id may occur more than once.
 */
#include "features/restaurant/kitchen/ticket_model.h"

#include "features/restaurant/kitchen/ticket_rules.h"

#include <QSet>

namespace tandivo::restaurant {

int TicketModel::rowOf(const QString &id) const
{
    for (int row = 0; row < m_tickets.size(); ++row)
        if (m_tickets.at(row).id == id)
            return row;
    return -1;
}

void TicketModel::setTickets(const QList<KitchenOrder> &tickets)
{
    // Tickets that went first, from the end, so that rows ahead keep their places.
    QSet<QString> wanted;
    // For example, A B C becoming C A D: B is removed, C moves from row 1 to row 0, A is found in
    // place and D is inserted at row 2.
    for (const KitchenOrder &t : tickets)
        wanted.insert(t.id);
    for (int row = int(m_tickets.size()) - 1; row >= 0; --row) {
        if (!wanted.contains(m_tickets.at(row).id)) {
            beginRemoveRows({}, row, row);
            m_tickets.removeAt(row);
            endRemoveRows();
        }
    }
    // Then row by row: the ticket already in place, one further down moved
    // up, or a new one put in.
    for (int row = 0; row < tickets.size(); ++row) {
        const KitchenOrder &t = tickets.at(row);
        if (row < m_tickets.size() && m_tickets.at(row).id == t.id) {
            // Only a ticket that differs is reported, so an unchanged answer repaints nothing.
            if (!(m_tickets.at(row) == t)) {
                m_tickets[row] = t;
                Q_EMIT dataChanged(index(row), index(row));
            }
            continue;
        }
        int from = -1;
        for (int later = row + 1; later < m_tickets.size(); ++later) {
            if (m_tickets.at(later).id == t.id) {
                from = later;
                break;
            }
        }
        if (from >= 0) {
            // The search began after `row`, so `from` is always greater. Qt refuses a move onto
            // the same place, and for a move upwards its target row is the one QList::move()
            // takes.
            beginMoveRows({}, from, from, {}, row);
            m_tickets.move(from, row);
            endMoveRows();
            if (!(m_tickets.at(row) == t)) {
                m_tickets[row] = t;
                Q_EMIT dataChanged(index(row), index(row));
            }
        } else {
            beginInsertRows({}, row, row);
            m_tickets.insert(row, t);
            endInsertRows();
        }
    }
    // Left over: tickets whose id came twice in the old list.
    if (m_tickets.size() > tickets.size()) {
        // The loop has made the first rows equal to the new list, so what follows is surplus: A A
        // becoming A keeps the first card and drops the second.
        beginRemoveRows({}, int(tickets.size()), int(m_tickets.size()) - 1);
        m_tickets.resize(tickets.size());
        endRemoveRows();
    }
}

void TicketModel::setStatus(const QString &id, const QString &status)
{
    // Backwards, so that removing a row shifts only rows already looked at. An unknown id changes
    // nothing.
    for (int row = int(m_tickets.size()) - 1; row >= 0; --row) {
        if (m_tickets.at(row).id != id)
            continue;
        if (status == servedStatus) {
            beginRemoveRows({}, row, row);
            m_tickets.removeAt(row);
            endRemoveRows();
        } else {
            m_tickets[row].status = status;
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
}

void TicketModel::touchAll()
{
    // An empty model has no first or last index to report.
    if (!m_tickets.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_tickets.size()) - 1));
}

int TicketModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: no ticket has children.
    return parent.isValid() ? 0 : int(m_tickets.size());
}

QVariant TicketModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const KitchenOrder &t = m_tickets.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // For the view and accessibility tools; the delegate draws from at() instead.
        return QString(QStringLiteral("#") + t.ticketNo);
    case idRole:
        return t.id;
    default:
        return {};
    }
}

} // namespace tandivo::restaurant
