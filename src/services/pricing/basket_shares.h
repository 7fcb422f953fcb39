#pragma once

// Spreading a whole-basket discount over the lines it came from.

#include <QList>

namespace tandivo::pricing {

// Each amount but the last gets discount × amount ÷ (sum of amounts), rounded
// to cents; the last gets what is left, so that the shares add up to the
// discount exactly (that remainder may be negative). All shares are 0 when the
// discount or the sum of the amounts is 0 or less.
QList<double> spreadBasketDiscount(double discount, const QList<double> &amounts);

} // namespace tandivo::pricing
