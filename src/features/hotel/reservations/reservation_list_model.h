#pragma once

// The bookings of the reservations view: the whole list as the screen loaded
// it (tens of thousands over the years), shown through StatusFilter, which
// keeps the rows of one status or all of them. A row reads as its status
// glyph in the status's colour, the title over the number, days and nights,
// and the total over "owes …" in red or "paid" in green (ui::RowTexts,
// painted by a ui::RowDelegate); texts are worked out only for the rows in view.

#include "services/hotel/reservation.h"

#include <QAbstractListModel>
#include <QList>
#include <QSortFilterProxyModel>

namespace tandivo::hotel {

class ReservationListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setReservations(QList<Reservation> reservations, QString currency);
    const Reservation &at(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Reservation> m_rows;
    QString m_currency;
};

// The rows of one status ("" for all), in the model's order.
class StatusFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setStatus(const QString &status);
    QString status() const { return m_status; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_status;
};

} // namespace tandivo::hotel
