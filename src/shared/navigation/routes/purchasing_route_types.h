#pragma once

// Typed routes to the purchasing pages (see route_registry.h).

namespace tandivo {

// The purchasing screen on a new order filled with what is low at the
// delivery branch (the stock screen's "Order these").
struct LowStockOrderRoute
{
    static constexpr const char *name = "order what is low";
};

} // namespace tandivo
