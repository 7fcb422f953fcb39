#pragma once

// Typed routes to the pricing pages (see route_registry.h).

namespace tandivo {

// The offers and vouchers manager (the settings section "Offers & Vouchers").
struct PricingManagerRoute
{
    static constexpr const char *name = "offers and vouchers";
};

} // namespace tandivo
