#pragma once

// What the till's keypad does with a key: the typed buffer, and its value
// written into the selected line at once, so the line follows the typing.

#include "features/pos/cart/cart_line.h"

#include <QString>

#include <functional>
#include <optional>

namespace tandivo::pos {

class CartProvider;

enum class KeypadMode { qty, discount, price };

// The keys: "0" to "9", "." and "back".
inline const QString backKey = QStringLiteral("back");

// The buffer after one key. It holds digits and at most one ".", never
// first: "." on an empty buffer gives "0.", a second "." is ignored; "back"
// drops the last character. Any other key changes nothing.
QString pressKey(const QString &buffer, const QString &key);

// Writes the buffer into the line by the mode: the quantity (an empty buffer
// leaves it as it is), the manual discount or the typed price (an empty
// buffer is 0). The cart rounds, clamps and marks the typed price. A value
// the line may not take leaves the line as it is and gives the reason: a
// quantity beyond the line's limit, or a discount or typed price that takes
// off more than `refusesDiscount` allows (it answers why for a percentage
// off the line's list price, or none).
using DiscountCheck = std::function<std::optional<QString>(double percent)>;
std::optional<QString> applyBuffer(CartProvider &cart, const CartLineRef &line, KeypadMode mode,
                                   const QString &buffer, const DiscountCheck &refusesDiscount = {});

} // namespace tandivo::pos
