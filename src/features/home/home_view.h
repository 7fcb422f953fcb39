#pragma once

// What the home screen shows a user: the hotel screens in its place, or the
// module tiles (their rules are registered with the route registry).

namespace tandivo {
struct BusinessSettings;
struct SessionUser;
} // namespace tandivo

namespace tandivo::home {

enum class HomeView {
    housekeeping, // a user whose position is "Cleaner": the housekeeping-only hotel screen
    hotelHome,    // a hotel business: its own home screen
    tiles,
};

HomeView homeView(const SessionUser &user, const BusinessSettings &settings);

} // namespace tandivo::home
