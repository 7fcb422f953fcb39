#pragma once

// Typed routes to the products' pages (see route_registry.h).

#include <QString>

#include <functional>
#include <optional>

namespace tandivo {

// The product editor: a new product, or the product of that id. A new one
// may start as an item hired out; `onSaved` is told after a save, once the
// editor has closed.
struct ProductEditorRoute
{
    static constexpr const char *name = "product editor";
    std::optional<QString> productId;
    bool startRentable = false;
    std::function<void()> onSaved;
};

// The strip warning of expired and soon-expiring stock that the home screen
// puts above its tiles (a widget for a page's layout, not a page of its own).
struct ExpiryBannerRoute
{
    static constexpr const char *name = "expiry banner";
};

} // namespace tandivo
