#include "services/pricing/basket_shares.h"

#include "core/money.h"

namespace tandivo::pricing {

QList<double> spreadBasketDiscount(double discount, const QList<double> &amounts)
{
    QList<double> shares(amounts.size(), 0.0);
    double base = 0;
    for (double a : amounts)
        base += a;
    if (amounts.isEmpty() || discount <= 0 || base <= 0)
        return shares;
    double given = 0;
    const qsizetype last = amounts.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        shares[i] = roundCents(discount * amounts[i] / base);
        given += shares[i];
    }
    // Rounded only to shed binary noise: discount and shares are whole cents.
    shares[last] = roundCents(discount - given);
    return shares;
}

} // namespace tandivo::pricing
