#pragma once

// The delivery note: the cart's lines and totals as a 42-column receipt that
// records no payment and ends with the receiver's signature block. It is made
// from the cart at any time and changes nothing.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo {
struct BusinessSettings;
struct ReceiptTemplate;
} // namespace tandivo

namespace tandivo::pos {

class CartProvider;

// "DN-" and the time in milliseconds since the epoch in base 36, upper case.
QString deliveryNoteNumber(const QDateTime &at);

// The note of the cart at `at` (its number and date), served by `userName`.
ReceiptTemplate deliveryNoteFor(const CartProvider &cart, const BusinessSettings &settings,
                                const std::optional<QString> &userName, const QDateTime &at);

} // namespace tandivo::pos
