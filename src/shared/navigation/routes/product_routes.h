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

} // namespace tandivo
