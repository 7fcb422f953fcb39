#pragma once

// Typed routes to the pricing panels (see route_registry.h).

namespace tandivo {

// The offers and vouchers manager: the panel of the settings tab "Offers &
// Vouchers", without app bar of its own.
struct PricingManagerRoute
{
    static constexpr const char *name = "offers and vouchers";
};

} // namespace tandivo
