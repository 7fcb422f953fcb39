#pragma once

// Typed routes to the hotel's pages (see route_registry.h).

namespace tandivo {

// The hotel's own reports, opened from the hotel home's "Report & Analytics"
// (not the general report catalogue).
struct HotelReportsRoute
{
    static constexpr const char *name = "hotel reports";
};

} // namespace tandivo
