#pragma once

// The rooms of the board, one item per room in the service's order.

#include "services/hotel/hotel_room.h"

#include <QAbstractListModel>
#include <QList>

namespace tandivo::hotel {

class RoomBoardModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRooms(QList<HotelRoom> rooms);
    const QList<HotelRoom> &rooms() const { return m_rooms; }
    const HotelRoom &at(int row) const { return m_rooms.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    // The room's number (and its guest or state, for screen readers).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<HotelRoom> m_rooms;
};

} // namespace tandivo::hotel
