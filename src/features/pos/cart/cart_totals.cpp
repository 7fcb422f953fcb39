/*
 * Adds up the lines in one pass, taking tax out of each amount or putting it on top.
 */
#include "features/pos/cart/cart_totals.h"

namespace tandivo::pos {

CartTotals totalsOf(const QList<CartLinePtr> &lines, bool taxInclusive)
{
    CartTotals t;
    for (const CartLinePtr &line : lines) {
        const double amount = line->amount();
        if (taxInclusive) {
            // At a rate of 25, an amount of 125 splits into 100 net and 25 tax.
            const double net = line->taxRate > 0 ? amount / (1 + line->taxRate / 100) : amount;
            t.subtotal += net;
            t.taxTotal += amount - net;
            t.total += amount;
        } else {
            t.subtotal += amount;
            t.taxTotal += line->taxAmount();
        }
    }
    if (!taxInclusive)
        t.total = t.subtotal + t.taxTotal;
    return t;
}

} // namespace tandivo::pos
