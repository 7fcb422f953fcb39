#pragma once

// Typed routes to the products' pages (see route_registry.h).

#include <QString>

#include <optional>

namespace tandivo {

// The product editor: a new product, or the product of that id.
struct ProductEditorRoute
{
    static constexpr const char *name = "product editor";
    std::optional<QString> productId;
};

// The strip warning of expired and soon-expiring stock that the home screen
// puts above its tiles (a widget for a page's layout, not a page of its own).
struct ExpiryBannerRoute
{
    static constexpr const char *name = "expiry banner";
};

} // namespace tandivo
