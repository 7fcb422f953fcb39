#pragma once

// Typed routes to the cash book pages (see route_registry.h).

namespace tandivo {

struct CashCategoriesRoute
{
    static constexpr const char *name = "cash categories";
};

} // namespace tandivo
