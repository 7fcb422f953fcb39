#pragma once

// Spreading a whole-basket discount over the lines it came from.

#include <QList>

namespace tandivo::pricing {

// Each amount but the last gets discount × amount ÷ (sum of amounts), rounded
// to cents; the last gets what is left, so that the shares add up to the
// discount exactly. When that remainder would be below 0 or above the last
// amount, the cents go by largest remainder instead, so that no line is
// charged more than its price nor takes off more than it costs. All shares are
// 0 when the discount or the sum of the amounts is 0 or less.
QList<double> spreadBasketDiscount(double discount, const QList<double> &amounts);

} // namespace tandivo::pricing
