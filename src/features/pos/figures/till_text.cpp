/*
 * Formats money, percentages and cart line details as text, with lineDetail() building on the
 * other two.
 */
#include "features/pos/figures/till_text.h"

#include "core/format.h"
#include "core/quantities.h"

#include <cmath>

namespace tandivo::pos {

QString tillMoney(double amount)
{
    return QStringLiteral("GHS ") + format::fixed(amount, 2);
}

QString percentText(double percent)
{
    if (!std::isfinite(percent))
        return QStringLiteral("0");
    // Six decimals drop the noise of binary fractions ("12.5", not "12.500000000001").
    QString text = QString::number(percent, 'f', 6);
    // The point stops this loop, so the zeros of whole numbers survive: 10 goes from "10.000000"
    // to "10." and then "10".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative value such as -0.0000001 is written "-0.000000" and would end up as "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString lineDetail(const CartLine &line)
{
    QString text =
        qtyWithUnit(line.quantity, line.product.unit) + QStringLiteral(" x ") + tillMoney(line.unitPrice);
    if (line.discountPct > 0)
        text += QStringLiteral("  -") + percentText(line.discountPct) + QLatin1Char('%');
    if (line.priceOverridden)
        text += QStringLiteral("  (manual)");
    return text;
}

} // namespace tandivo::pos
