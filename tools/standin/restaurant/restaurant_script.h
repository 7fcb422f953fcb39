#pragma once

// What the restaurant endpoints share: the kinds they keep, the ticket
// numbers, and the script of PUT "/standin/restaurant" (a hand-over refused
// once, an endpoint that hangs until told otherwise).

#include "routes.h"
#include "standin_store.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kFloorKind = "dining_floor";
inline constexpr std::string_view kTableKind = "dining_table";
inline constexpr std::string_view kStationKind = "station";
inline constexpr std::string_view kWaitingKind = "waiting_order";
inline constexpr std::string_view kTicketKind = "kitchen_ticket";
inline constexpr std::string_view kRestaurantState = "restaurant_state";

struct RestaurantScript
{
    std::mutex mutex;
    bool refuseHoldOnce = false;
    std::string hang; // the endpoint that does not answer, "" for none
};

// A hanging endpoint waits until the hang is set off (at most ten minutes).
void hangWhile(RestaurantScript &script, std::string_view endpoint);

// The next ticket number, counted in the stored state.
int64_t nextTicketNo(StandinStore &s);

// Floors, tables and preparation stations: reads and changes.
void addFloorPlanRoutes(Routes &routes, const std::shared_ptr<RestaurantScript> &script);
// Kitchen tickets: one per station an order concerns, read and moved on by the kitchen display.
void addKitchenRoutes(Routes &routes, const std::shared_ptr<RestaurantScript> &script);

} // namespace tandivo::standin
