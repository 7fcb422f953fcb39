#pragma once

// Rental orders: items hired out by the day. An order holds its lines priced
// at the item's daily price x the quantity x the days booked, the deposit
// held, and moves RESERVED -> PICKED_UP -> RETURNED, or to CANCELLED from
// either of the first two. Days are the calendar days between the local days
// of pick-up and return, at least 1. An order reserved or out holds its units
// over the local days from its pick-up day up to its return day.

#include "document_kinds.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kRentalOrderKind = "rental_order";

// Days booked between two time texts; 0 when either does not read.
int64_t rentalDays(std::string_view pickupText, std::string_view returnText);

// Units of a rentable product free over the dates: those owned less those of
// orders reserved or out over overlapping days. Refused when the product is
// not rentable or a date does not read.
int64_t unitsFree(StandinStore &s, std::string_view productId, std::string_view fromText,
                  std::string_view toText);

// The booking, applied once per "clientUuid" through receiveDocument.
const DocumentKind &rentalOrderKind();

// "pickup", "return" or "cancel" of an order; a move sent again under the
// client UUID that made it is answered with the order as it stands. Throws
// Refusal (404 unknown order, 409 a move its status does not allow).
boost::json::object moveRental(StandinStore &s, std::string_view id, std::string_view verb,
                               const boost::json::object &body);

// The order as the clients read it: "overdue" when it is out past its return.
boost::json::object shownRental(boost::json::object order, int64_t nowSeconds);

// A few rentable items for a rental business's demo.
void ensureDemoRentals(StandinStore &s);

} // namespace tandivo::standin
