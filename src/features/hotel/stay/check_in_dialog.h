#pragma once

// "Check in Ama Owusu": the free rooms of the booked type, the booked room
// marked when it is free, else the first one. "Check in" sends the marked
// room while the dialog stays open (busy); a refusal keeps the dialog with
// its reason, and a retry goes under the same client UUID.

#include "services/hotel/door_access.h"
#include "services/hotel/hotel_room.h"
#include "services/hotel/hotel_service.h"
#include "services/hotel/reservation.h"
#include "services/sync/action_key.h"
#include "shared/ui/dialog_frame.h"

#include <QList>

#include <optional>

class QButtonGroup;

namespace tandivo::hotel {

class CheckInDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `free` is never empty.
    CheckInDialog(QWidget *parent, HotelService hotel, Reservation booking, QList<HotelRoom> free,
                  ActionKey key);

    QString chosenRoomId() const;
    // The lock's answer once checked in; none without one.
    const std::optional<DoorResult> &door() const { return m_door; }

private:
    QCoro::Task<> checkIn();

    HotelService m_hotel;
    const Reservation m_booking;
    const QList<HotelRoom> m_free;
    ActionKey m_key;
    QButtonGroup *m_rooms;
    std::optional<DoorResult> m_door;
};

} // namespace tandivo::hotel
