/*
 * Builds a room type from one JSON object, with an empty text standing in for an id or name that
 * yields none.
 */
#include "services/hotel/room_type.h"

#include "services/hotel/hotel_json.h"

namespace tandivo::hotel {

RoomType RoomType::fromJson(const json::bj::object &o)
{
    RoomType t;
    t.id = idTextOf(o, "id").value_or(QString());
    t.name = plainTextOf(o, "name").value_or(QString());
    t.baseRate = amountOf(o, "baseRate");
    return t;
}

} // namespace tandivo::hotel
