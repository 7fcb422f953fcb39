#pragma once

// A sale parked at the till (held), and the payload its row in `held_orders`
// keeps. Offer discounts and labels are not stored: they are worked out again
// once the order is back in the cart.

#include "core/json.h"
#include "data/models/customer.h"
#include "features/pos/cart/cart_line.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tandivo::pos {

struct HeldOrder
{
    QString ref;                      // "HOLD-" and a number, unique among the till's held orders
    QList<CartLinePtr> lines;         // the cart's own line objects, in cart order
    std::optional<Customer> customer; // none for a walk-in sale
    QDateTime at;                     // local time it was held
    std::optional<QString> note;

    // The amount to pay under the given tax rule, with the offer discounts
    // the lines carried when held (none for orders read back after a restart).
    double total(bool taxInclusive) const;

    // {"customerId", "note", "lines": [{"productId", "variantId", "quantity",
    // "unitPrice", "discountPct", "taxRate", "priceOverridden"}]}
    json::bj::object toJson() const;

    // Rebuilds a stored order against the loaded products and customers. A
    // line whose product is gone is dropped; a variant that is gone leaves the
    // line without one; a customer that is gone leaves a walk-in sale. None
    // when no line is left. Throws json::FormatError when a value has the
    // wrong JSON type.
    // `productOf` gives the loaded product of an id, nullptr for none.
    using ProductLookup = std::function<const Product *(const QString &id)>;
    static std::optional<HeldOrder> fromJson(QString ref, QDateTime at, const json::bj::object &payload,
                                             const ProductLookup &productOf,
                                             const QHash<QString, const Customer *> &customers);
};

// The number of the reference "HOLD-7" (the text after the last "-"), or none
// when that is not a whole number.
std::optional<qint64> holdNumberOf(const QString &ref);

} // namespace tandivo::pos
