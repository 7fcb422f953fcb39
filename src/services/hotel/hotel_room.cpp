/*
 * Reads one room of the front desk answer; missing members become empty texts, and only the
 * occupant can be absent altogether.
 */
#include "services/hotel/hotel_room.h"

#include "services/hotel/hotel_json.h"

#include "core/json_convert.h"

namespace tandivo::hotel {

HotelRoom HotelRoom::fromJson(const json::bj::object &o)
{
    HotelRoom r;
    r.id = idTextOf(o, "id").value_or(QString());
    r.number = idTextOf(o, "number").value_or(QString());
    r.floor = idTextOf(o, "floor").value_or(QString());
    r.housekeeping = sentTextOf(o, "housekeeping").value_or(QString());
    // Both type fields come from the nested object, so they stay empty together when it is missing
    // or of another kind.
    if (const json::bj::value *type = json::member(o, "roomType"); type && type->is_object()) {
        r.roomTypeId = idTextOf(type->get_object(), "id").value_or(QString());
        r.roomTypeName = plainTextOf(type->get_object(), "name").value_or(QString());
    }
    // Any occupant that is there and not null makes the room occupied.
    if (const json::bj::value *who = json::member(o, "occupant")) {
        // Set before the kind is checked: an occupant that is no object, such as a bare text,
        // still leaves the room occupied, with an empty id and name. Dropping this line would show
        // such a room as vacant.
        r.occupant = RoomOccupant{};
        if (const json::bj::object *found = who->if_object())
            r.occupant = RoomOccupant{idTextOf(*found, "reservationId").value_or(QString()),
                                      plainTextOf(*found, "guestName").value_or(QString())};
    }
    return r;
}

} // namespace tandivo::hotel
