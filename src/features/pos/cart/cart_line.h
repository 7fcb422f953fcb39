#pragma once

// One line of the sale being rung up at the till.

#include "data/models/product.h"

#include <QString>

#include <memory>
#include <optional>

namespace tandivo::pos {

// Lines are owned by the cart and changed only through its operations;
// screens hold them by pointer (the selected line) and hand them back. A held
// order keeps the very same line objects, so a recall brings them back as
// they were.
struct CartLine
{
    Product product;
    std::optional<ProductVariant> variant;
    // Three decimals at most, whole units for serial-tracked products; a line
    // at 0 waits to be swept away.
    double quantity = 0;
    double unitPrice = 0;         // one unit before any discount, unrounded
    double discountPct = 0;       // the manual discount, 0 to 100
    double taxRate = 0;           // percent
    bool priceOverridden = false; // a typed price: never repriced, takes no offer
    // Money taken off by offers (its own line offer plus its share of a basket
    // offer); worked out again before every notification of the cart.
    double offerDiscount = 0;
    std::optional<QString> offerLabel;

    // quantity × unitPrice × (1 − discountPct ÷ 100): the line before offers.
    double grossAfterDiscount() const;
    // What the line costs, never below 0; every total is built from it.
    double amount() const;
    // The line's tax when prices exclude tax.
    double taxAmount() const;
    // The product's name, and the variant's label in brackets when it has one.
    QString displayName() const;
};

// The most one line may hold: any product, and a serial-tracked one (each
// unit asks for its own serial at checkout).
inline constexpr double maxLineQuantity = 1'000'000;
inline constexpr double maxSerialQuantity = 1'000;

// Why a line of this product cannot hold that quantity, or none.
std::optional<QString> quantityRefusal(const Product &product, double quantity);

using CartLinePtr = std::shared_ptr<CartLine>;
// How screens hold a line: they read it, the cart changes it.
using CartLineRef = std::shared_ptr<const CartLine>;

} // namespace tandivo::pos
