#pragma once

// The quantity of one product, or one variant of it, at one branch. Plain
// value: made by fromJson and only read afterwards.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

struct StockItem
{
    QString branchId;
    QString productId;
    double quantity = 0;
    // Empty when the service embeds no product.
    QString productName;
    // Null when the service embeds no variant; otherwise as ProductVariant::label.
    std::optional<QString> variantLabel;
    QString id;
    // The variant the quantity is of; none for the product itself.
    std::optional<QString> variantId;

    // Throws json::FormatError when a required value is missing or of the wrong type.
    static StockItem fromJson(const boost::json::object &o);
    bool operator==(const StockItem &) const = default;
};

} // namespace tandivo

// Texts, numbers and lists only: a long list grows by moving its buffer, not by copying it.
Q_DECLARE_TYPEINFO(tandivo::StockItem, Q_RELOCATABLE_TYPE);
