/*
 * Holds the board's rooms as a flat list that is only ever replaced whole: setRooms swaps it
 * inside a model reset, and the reset signal is what makes the view lay out its tiles again.
 */
#include "features/hotel/desk/room_board_model.h"

#include "features/hotel/desk/room_tile_look.h"

namespace tandivo::hotel {

void RoomBoardModel::setRooms(QList<HotelRoom> rooms)
{
    beginResetModel();
    m_rooms = std::move(rooms);
    endResetModel();
}

int RoomBoardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rooms.size());
}

QVariant RoomBoardModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HotelRoom &room = m_rooms.at(index.row());
    if (role == Qt::DisplayRole)
        return room.number;
    // Repeats the words at the tile's foot: a vacant, clean room 202 reads "202, Ready", an
    // occupied one "202, " and its guest's name.
    if (role == Qt::AccessibleTextRole)
        return QString(room.number + QStringLiteral(", ") + roomTileLook(room).bottomLine);
    return {};
}

} // namespace tandivo::hotel
