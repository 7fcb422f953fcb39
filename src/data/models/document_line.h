#pragma once

// A line of a sales document as the till sends it (a sale, a table's order
// handed to the service): keys in the order the service reads them.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

struct DocumentLine
{
    QString productId;
    std::optional<QString> variantId; // null when sent without one
    QString description;
    double quantity = 0;
    double unitPrice = 0;
    double discountPct = 0; // percent
    double taxRate = 0;     // percent

    json::bj::object toJson() const;
    bool operator==(const DocumentLine &) const = default;
};

} // namespace tandivo
