#pragma once

// The demo hotel: three room types, a dozen rooms over three floors, guests
// in house, arriving and leaving today, bookings to come and a few from the
// past, and a cleaner ("cleaner@demo.tandivo", who signs in with the demo
// owner's password). Added once, the first time the business is a hotel
// (at start, or at the first hotel request after the settings made it one).

#include "standin_store.h"

namespace tandivo::standin {

inline constexpr std::string_view kDemoCleanerEmail = "cleaner@demo.tandivo";

// Adds the demo hotel when the business is a hotel and the store has none yet.
void ensureDemoHotel(StandinStore &store);

// The demo's room types, added when missing (the generated rooms and
// bookings of --demo-scale are of these types).
void ensureDemoRoomTypes(StandinStore &store);

} // namespace tandivo::standin
