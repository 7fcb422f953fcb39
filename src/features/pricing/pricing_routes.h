#pragma once

// The pages of the pricing feature: the offers and vouchers manager, for the
// settings screen's "Offers & Vouchers" section (PricingManagerRoute).

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::pricing {

void registerPricingRoutes(RouteRegistry &routes);

} // namespace tandivo::pricing
