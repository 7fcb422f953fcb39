#pragma once

// Typed routes to the pages the till opens full screen (see
// route_registry.h); the features that own them register them.

#include <functional>

namespace tandivo {

struct ShiftRoute
{
    static constexpr const char *name = "till shift";
};
struct ReprintRoute
{
    static constexpr const char *name = "reprint receipt";
};
// A refund against an invoice found on the page. `onRefunded` runs once a
// refund was recorded and its receipt closed, as the page closes (guard the
// opener with a QPointer); going back calls nothing.
struct RefundRoute
{
    static constexpr const char *name = "refund a sale";
    std::function<void()> onRefunded;
};
struct TrackingRoute
{
    static constexpr const char *name = "serials and expiry";
};
struct KitchenDisplayRoute
{
    static constexpr const char *name = "kitchen display";
};

} // namespace tandivo
