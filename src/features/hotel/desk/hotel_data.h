#pragma once

// What the front desk screen loaded: its three reads, kept as they came.

#include "services/hotel/front_desk.h"
#include "services/hotel/reservation.h"
#include "services/hotel/room_type.h"

#include <QList>

#include <optional>

namespace tandivo::hotel {

struct HotelData
{
    FrontDesk desk;                  // GET "/hotel/frontdesk"
    QList<Reservation> reservations; // GET "/hotel/reservations", the service's order
    QList<RoomType> roomTypes;       // GET "/hotel/room-types"

    // The booking of that id among the reservations; none when it is not listed.
    std::optional<Reservation> reservation(const QString &id) const;
};

} // namespace tandivo::hotel
