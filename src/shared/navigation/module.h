#pragma once

namespace tandivo {

// The modules a user reaches from the home screen: its tiles, and the hotel
// screens shown in its place. A feature registers the root page of its
// module, and its tile, with the route registry. The home screen shows the
// tiles in the order written here.
enum class Module {
    production,
    pointOfSale,
    rentals,
    sales,
    customers,
    stock,
    purchase,
    payroll,
    accounting,
    diary,
    cash,
    reports,
    settings,
    hotelHome,    // a hotel business's own home screen
    housekeeping, // the housekeeping-only hotel screen
};

} // namespace tandivo
