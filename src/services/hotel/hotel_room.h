#pragma once

// A room as the front desk shows it (the "rooms" of GET "/hotel/frontdesk"):
// its number, housekeeping status, type and who stays in it now.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo::hotel {

// The housekeeping statuses the service knows; any other text counts as ready.
namespace housekeeping {
inline const QString clean = QStringLiteral("CLEAN");
inline const QString dirty = QStringLiteral("DIRTY");
inline const QString inspected = QStringLiteral("INSPECTED");
inline const QString outOfOrder = QStringLiteral("OUT_OF_ORDER");
} // namespace housekeeping

struct RoomOccupant
{
    QString reservationId;
    QString guestName;
};

struct HotelRoom
{
    QString id;
    QString number;
    QString floor;        // "" when missing
    QString housekeeping; // as sent; "" when missing
    QString roomTypeId;   // "" without a type
    QString roomTypeName; // "" without a type
    std::optional<RoomOccupant> occupant; // none while the room is vacant

    bool isOccupied() const { return occupant.has_value(); }

    static HotelRoom fromJson(const json::bj::object &o);
};

} // namespace tandivo::hotel
