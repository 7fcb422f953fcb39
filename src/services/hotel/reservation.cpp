/*
 * Reads one booking, for the front desk's arrivals and departures as well as the full list. No
 * member is required: texts fall back to empty, amounts to 0 and days to invalid dates.
 */
#include "services/hotel/reservation.h"

#include "services/hotel/hotel_json.h"

#include "core/json_convert.h"

namespace tandivo::hotel {

Reservation Reservation::fromJson(const json::bj::object &o)
{
    Reservation r;
    r.id = idTextOf(o, "id").value_or(QString());
    r.resNo = idTextOf(o, "resNo").value_or(QString());
    r.guestName = plainTextOf(o, "guestName").value_or(QString());
    r.guestPhone = plainTextOf(o, "guestPhone");
    r.status = sentTextOf(o, "status").value_or(QString());
    r.roomTypeId = idTextOf(o, "roomTypeId").value_or(QString());
    if (const json::bj::value *type = json::member(o, "roomType"); type && type->is_object())
        r.roomTypeName = plainTextOf(type->get_object(), "name").value_or(QString());
    // Read apart from the "room" object below, so either can be present without the other.
    r.roomId = idTextOf(o, "roomId");
    if (const json::bj::value *room = json::member(o, "room"); room && room->is_object())
        r.room = AssignedRoom{idTextOf(room->get_object(), "id").value_or(QString()),
                              idTextOf(room->get_object(), "number").value_or(QString())};
    r.checkInDay = localDayOf(o, "checkIn");
    r.checkOutDay = localDayOf(o, "checkOut");
    // Kept as the text sent, not worked out from the two days.
    r.nights = sentTextOf(o, "nights").value_or(QStringLiteral("0"));
    r.rate = amountOf(o, "rate");
    r.total = amountOf(o, "total");
    r.amountPaid = amountOf(o, "amountPaid");
    // A numeric PIN is taken as text too; a copy saved without the field gives none.
    r.doorPasscode = idTextOf(o, "doorPasscode");
    return r;
}

} // namespace tandivo::hotel
