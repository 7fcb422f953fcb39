#pragma once

// The totals of a list of cart lines under one of the two tax rules. Nothing
// is rounded here: screens and documents show two decimals.

#include "features/pos/cart/cart_line.h"

#include <QList>

namespace tandivo::pos {

struct CartTotals
{
    double subtotal = 0; // before tax
    double taxTotal = 0;
    double total = 0; // to pay
};

// Prices exclude tax: subtotal is the sum of line amounts and each line adds
// its tax on top. Prices include tax: the total is the sum of line amounts
// and each line's net is its amount ÷ (1 + rate ÷ 100) (the amount itself at
// a rate of 0 or less).
CartTotals totalsOf(const QList<CartLinePtr> &lines, bool taxInclusive);

} // namespace tandivo::pos
