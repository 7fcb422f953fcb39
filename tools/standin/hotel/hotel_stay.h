#pragma once

// What the front desk does with one booking, as the stand-in applies it:
// check-in into a free room of its type (the room then occupied), payments
// and charges added to the stay, check-out (refused while money is owed
// unless credit is allowed; the room then needs cleaning), cancel and
// no-show of a confirmed booking. Payments, charges and the check-out move
// money: each is taken once per "clientUuid", and a repeat is answered with
// the booking as it stands.
//
// The door lock is simulated: a room with a "lockId" gets a door PIN made
// here at check-in or on "/issue-access" (kept on the booking); a room
// without one is skipped with the reason. Each PIN issued leaves an unlock
// record on the room, which "/hotel/rooms/{id}/records" lists.

#include "document_kinds.h"
#include "routes.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <string_view>

namespace tandivo::standin {

// The booking checked in to the room; its answer carries "door", the lock's result.
boost::json::object checkIn(StandinStore &store, std::string_view bookingId, const boost::json::object &body);
// "cancel" or "no-show" of a confirmed booking. A check-in, cancel or
// no-show sent again under its "clientUuid" is answered as done.
boost::json::object endUnstayed(StandinStore &store, std::string_view bookingId, std::string_view action,
                                const boost::json::object &body);
// The answer of "/issue-access": {"issued": true, "passcode"?, "ekeyId"?}, or
// {"issued": false, "skipped": why} for a room without a lock.
boost::json::object issueAccess(StandinStore &store, std::string_view bookingId, const boost::json::object &body);
// The answer of GET "/hotel/rooms/{id}/records"; none for an unknown room.
std::optional<boost::json::object> doorRecords(StandinStore &store, std::string_view roomId);

// The money kinds; the body carries "reservationId", put in from the path.
const DocumentKind &stayPaymentKind();
const DocumentKind &stayChargeKind();
const DocumentKind &checkOutKind();

void addHotelStayRoutes(Routes &routes);

} // namespace tandivo::standin
