#pragma once

// The hotel's set-up as the stand-in keeps it: room types and rooms created,
// changed and removed softly ({"active": false} hides them from the lists
// and the desk; bookings keep them), the channel calendars with their last
// sync, and the door-lock integration over a simulated vendor account.
// Every change throws Refusal for what cannot be true.
//
// The lock integration keeps the client id, the client secret (only to
// answer as connected; never returned), the account's user name and region;
// the password signs in once and is not kept. The simulated vendor takes the
// password "demo1234" and refuses any other, which the status then reports
// as its "lastError".

#include "document_kinds.h"
#include "standin_store.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kChannelKind = "hotel_channel";

// The active room types, each with "roomCount", its active rooms.
boost::json::array activeRoomTypes(StandinStore &store);
boost::json::object saveRoomType(StandinStore &store, std::string_view id, const boost::json::object &body);

// The active rooms, each with its "roomType" {id, name}.
boost::json::array activeRooms(StandinStore &store);
boost::json::object saveRoom(StandinStore &store, std::string_view id, const boost::json::object &body);
boost::json::object setRoomLock(StandinStore &store, std::string_view roomId,
                                const boost::json::object &body);

boost::json::array channels(StandinStore &store);
boost::json::object saveChannel(StandinStore &store, std::string_view id, const boost::json::object &body);
// {"imported","updated","cancelled"} of a sync, worked out without reaching
// the address: a channel's feed holds two bookings the first time it is read
// and nothing new afterwards. The time and a note are kept on the channel.
boost::json::object syncChannel(StandinStore &store, std::string_view id);

// The bookings of a room type as an iCal calendar; none without such a type.
std::optional<std::string> roomTypeCalendar(StandinStore &store, std::string_view typeId);

// {"connected", "username", "region", "lastError"}: never a secret.
boost::json::object lockStatus(StandinStore &store);
// The vendor's refusal (kept as the status's "lastError"), none when connected.
std::optional<std::string> connectLocks(StandinStore &store, const boost::json::object &body);
void disconnectLocks(StandinStore &store);
// The simulated account's locks; refused while not connected.
boost::json::array accountLocks(StandinStore &store);

} // namespace tandivo::standin
