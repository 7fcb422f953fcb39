#pragma once

// GET "/hotel/reports": the hotel's figures for a period, worked out from
// the stored bookings, rooms and room types in one reading: the summary, the
// sellable rooms, one entry per day, week or month, the room types that sold
// nights, the guests who owe, and the arrivals and departures. A night
// counts for the local day it starts on; a stay's nights are priced at its
// rate. Cancelled and no-show bookings count for nothing.

#include "routes.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <string_view>

namespace tandivo::standin {

// The report of the local days from the day of `from` up to the moment
// `to` (a day that starts before `to` is in), grouped by "day", "week"
// (Monday to Sunday) or "month".
boost::json::object hotelReport(StandinStore &store, int64_t from, int64_t to, std::string_view groupBy);

void addHotelReportRoutes(Routes &routes);

} // namespace tandivo::standin
