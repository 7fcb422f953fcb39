#pragma once

// The pages of the pricing feature: the offers and vouchers manager, the
// panel of the settings screen's "Offers & Vouchers" tab (PricingManagerRoute).

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::pricing {

void registerPricingRoutes(RouteRegistry &routes);

} // namespace tandivo::pricing
