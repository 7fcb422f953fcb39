#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::cash {

// The "Cash Tracker" module (the owner's tile) and its pages: categories,
// reports, the history import and the daily reminder.
void registerCashRoutes(RouteRegistry &routes);

} // namespace tandivo::cash
