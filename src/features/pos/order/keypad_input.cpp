/*
 * Turns key presses into a text buffer and writes that buffer's number into a cart line. pressKey
 * is a pure function from old buffer to new one; applyBuffer parses the result and, by mode,
 * checks it and then calls one setter of the cart. Each check comes before its setter, so a
 * refused value leaves the line untouched.
 */
#include "features/pos/order/keypad_input.h"

#include "features/pos/cart/cart_provider.h"

#include <algorithm>
#include <cmath>

namespace tandivo::pos {

QString pressKey(const QString &buffer, const QString &key)
{
    // On an empty buffer this asks for left(-1), which gives the whole string, still empty.
    if (key == backKey)
        return buffer.left(buffer.size() - 1);
    if (key == QLatin1String(".")) {
        if (buffer.contains(QLatin1Char('.')))
            return buffer;
        return buffer.isEmpty() ? QStringLiteral("0.") : buffer + QLatin1Char('.');
    }
    // isDigit also accepts digits of other scripts, so the limit of 128 keeps the buffer to ASCII
    // 0 to 9.
    if (key.size() == 1 && key.at(0).isDigit() && key.at(0).unicode() < 128)
        return buffer + key;
    return buffer;
}

namespace {

// What the cashier takes off one unit, in percent of its list price: the
// typed price below it and the line's own discount on top.
double cashierDiscountPct(double listPrice, double unitPrice, double discountPct)
{
    // Written as a negation so that NaN is caught along with zero and negative prices, before the
    // division below.
    if (!(listPrice > 0))
        return 0;
    // With a list price of 10, a typed price of 8 and a 10% discount, the customer pays 7.20,
    // which is 28% off.
    return (1 - unitPrice * (1 - discountPct / 100) / listPrice) * 100;
}

} // namespace

std::optional<QString> applyBuffer(CartProvider &cart, const CartLineRef &line, KeypadMode mode,
                                   const QString &buffer, const DiscountCheck &refusesDiscount)
{
    bool ok = true;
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
        if (refusesDiscount) {
            const double list = cart.listPrice(*line);
            // Only a typed price counts as the cashier's reduction; otherwise the calculation
            // starts from the list price. The percentage is clamped for the check, so 150 is
            // judged as 100.
            const double price = line->priceOverridden ? line->unitPrice : list;
            if (std::optional<QString> refusal =
                    refusesDiscount(cashierDiscountPct(list, price, std::clamp(value, 0.0, 100.0))))
                return refusal;
        }
        cart.setDiscount(line, value);
        break;
    case KeypadMode::price:
        if (refusesDiscount) {
            if (std::optional<QString> refusal =
                    refusesDiscount(cashierDiscountPct(cart.listPrice(*line), value, line->discountPct)))
                return refusal;
        }
        cart.setUnitPrice(line, value);
        break;
    }
    return std::nullopt;
}

} // namespace tandivo::pos
