#pragma once

// Typed routes to the reports (see route_registry.h).

#include <QString>

#include <optional>

namespace tandivo {

// The reports screen, on the report of `reportId` ("expiring" for the stock
// expiry banner), or on its first report when none is given.
struct ReportsRoute
{
    static constexpr const char *name = "reports";
    std::optional<QString> reportId;
};

} // namespace tandivo
