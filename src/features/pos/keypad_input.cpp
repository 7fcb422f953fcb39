/*
 * Turns keypad presses into a text buffer, and the buffer into a change of one cart line.
 * pressKey() changes nothing itself and returns the next buffer; applyBuffer() parses that text
 * and calls the cart's setter for the mode.
 */
#include "features/pos/keypad_input.h"

#include "features/pos/cart_provider.h"

#include <cmath>

namespace tandivo::pos {

QString pressKey(const QString &buffer, const QString &key)
{
    if (key == backKey)
        return buffer.left(buffer.size() - 1);
    if (key == QLatin1String(".")) {
        if (buffer.contains(QLatin1Char('.')))
            return buffer;
        return buffer.isEmpty() ? QStringLiteral("0.") : buffer + QLatin1Char('.');
    }
    if (key.size() == 1 && key.at(0).isDigit() && key.at(0).unicode() < 128)
        return buffer + key;
    return buffer;
}

std::optional<QString> applyBuffer(CartProvider &cart, const CartLineRef &line, KeypadMode mode,
                                   const QString &buffer)
{
    bool ok = true;
    // An empty buffer sends 0 to the discount and price setters, while a quantity is left as it
    // was.
    const double value = buffer.isEmpty() ? 0 : buffer.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt; // more digits than a double holds: the line keeps what it has
    switch (mode) {
    case KeypadMode::qty:
        if (buffer.isEmpty())
            break;
        if (std::optional<QString> refusal = quantityRefusal(line->product, value))
            return refusal;
        cart.setQuantity(line, value);
        break;
    case KeypadMode::discount:
        cart.setDiscount(line, value);
        break;
    case KeypadMode::price:
        cart.setUnitPrice(line, value);
        break;
    }
    return std::nullopt;
}

} // namespace tandivo::pos
