#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::cash {

// The "Cash Tracker" module (the owner's tile) and the cash categories page
// under CashCategoriesRoute.
void registerCashRoutes(RouteRegistry &routes);

} // namespace tandivo::cash
