#pragma once

// The hotel as the stand-in keeps it: room types, rooms and bookings, one
// record kind each, and what the front desk is told of them. Days are the
// business's local calendar days (local_days.h): a stay from the 5th at
// 14:00 to the 7th at 11:00 is two nights, in winter and in summer time.
//
// A booking moves money (deposit, paid now): it is taken once per
// "clientUuid" (document_kinds.h) and refused when no room of its type is
// free for its days, with a negative amount, or with more paid than its
// total. Door PINs ("doorPasscode") are never shown to a cleaner.

#include "document_kinds.h"
#include "routes.h"
#include "standin_store.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kRoomTypeKind = "hotel_room_type";
inline constexpr std::string_view kRoomKind = "hotel_room";
inline constexpr std::string_view kReservationKind = "hotel_reservation";

// The business's local day today, "yyyy-MM-dd".
std::string hotelToday();
// The moment at `hour`:00 local time of the day `days` after today, as UTC text.
std::string hotelMoment(int days, int hour);
// Whole days from one local day text to another; 0 when either does not read.
int64_t daysBetween(std::string_view fromDay, std::string_view toDay);

// The day a stay ends: its check-out day, or the day after its check-in when
// both fall on one day (a stay is at least one night).
std::string stayEndDay(const std::string &inDay, const std::string &outDay);

// A user whose position is "Cleaner".
bool isCleaner(const Caller &caller);
// The booking without its door PIN, at any depth of the value.
void dropPasscodes(boost::json::value &value);

// The answer of GET "/hotel/frontdesk" on `today`: the active rooms with
// their type and occupant, the arrivals (confirmed, due in by today and not
// yet due out), the departures (in house, due out by today), the in-house
// count and the day's occupancy, average daily rate and revenue per
// available room.
boost::json::object frontDeskAnswer(StandinStore &store, std::string_view today);

struct RoomsFree
{
    int64_t available = 0;
    int64_t total = 0;
};
// The rooms of a type (out of order ones aside) not taken by a confirmed or
// in-house booking whose days overlap `fromDay` to `toDay`.
RoomsFree roomsFree(StandinStore &store, std::string_view roomTypeId, std::string_view fromDay,
                    std::string_view toDay);

// The booking kind: POST "/hotel/reservations", applied once per client UUID.
const DocumentKind &bookingKind();

// Sets a room's housekeeping status; false when there is no such room.
bool setHousekeeping(StandinStore &store, std::string_view roomId, std::string_view status);
// Whether the text is a housekeeping status the service knows.
bool isHousekeepingStatus(std::string_view status);

} // namespace tandivo::standin
