#pragma once

// The desk's arrivals or departures: one row per booking in the service's
// order, its title and subtitle worked out for the kind of list, under the
// sign-in (green) or sign-out (orange) glyph in a round badge. Shown by a
// StayCardDelegate with the row's button ("Check in", "Check out").

#include "services/hotel/reservation.h"

#include <QAbstractListModel>
#include <QList>

namespace tandivo::hotel {

class StayListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Kind { arrivals, departures };

    StayListModel(Kind kind, QObject *parent = nullptr) : QAbstractListModel(parent), m_kind(kind) {}

    Kind kind() const { return m_kind; }
    void setStays(QList<Reservation> stays, QString currency);
    const Reservation &at(int row) const { return m_stays.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // "Ama Owusu • Deluxe Room" for an arrival, "Ama Owusu • Room 202" (or
    // "• Room —" without one) for a departure.
    QString title(const Reservation &r) const;
    // The stay's number, days and nights for an arrival; the number and the
    // balance for a departure ("RES-7 • balance GHS -20.00").
    QString subtitle(const Reservation &r) const;

private:
    Kind m_kind;
    QList<Reservation> m_stays;
    QString m_currency;
};

} // namespace tandivo::hotel
