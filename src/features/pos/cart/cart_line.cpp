/*
 * Prices a till line in steps, each built on the one before, and words the refusal of too large a
 * quantity.
 */
#include "features/pos/cart/cart_line.h"

#include <algorithm>

namespace tandivo::pos {

std::optional<QString> quantityRefusal(const Product &product, double quantity)
{
    // The smaller cap is tested first, so 1,500 serial units get the serial message; exactly 1,000
    // pass.
    if (product.trackSerial && quantity > maxSerialQuantity)
        return QStringLiteral("At most 1,000 serial-numbered units per line.");
    if (quantity > maxLineQuantity)
        return QStringLiteral("At most 1,000,000 units per line.");
    return std::nullopt;
}

double CartLine::grossAfterDiscount() const
{
    return quantity * unitPrice * (1 - discountPct / 100);
}

double CartLine::amount() const
{
    // With 27 left after discount, an offer of 30 gives 0, not -3.
    return std::max(0.0, grossAfterDiscount() - offerDiscount);
}

double CartLine::taxAmount() const
{
    return amount() * taxRate / 100;
}

QString CartLine::displayName() const
{
    const QString label = variant ? variant->label() : QString();
    if (label.isEmpty())
        return product.name;
    return product.name + QStringLiteral(" (") + label + QLatin1Char(')');
}

} // namespace tandivo::pos
