#include "services/pricing/basket_shares.h"

#include "core/money.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tandivo::pricing {

namespace {

// Whole cents in proportion to the amounts: each the floor of its exact
// share, the cents left over to the largest fractions (the earlier line on a tie).
QList<double> largestRemainderShares(double discount, const QList<double> &amounts, double base)
{
    const auto cents = qint64(std::llround(discount * 100));
    QList<qint64> whole(amounts.size());
    QList<double> fraction(amounts.size());
    qint64 given = 0;
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        const double exact = double(cents) * amounts[i] / base;
        whole[i] = qint64(std::floor(exact));
        fraction[i] = exact - double(whole[i]);
        given += whole[i];
    }
    QList<qsizetype> order(amounts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return fraction[a] > fraction[b]; });
    for (qsizetype k = 0; given < cents && k < order.size(); ++k, ++given)
        ++whole[order[k]];
    QList<double> shares(amounts.size());
    for (qsizetype i = 0; i < amounts.size(); ++i)
        shares[i] = double(whole[i]) / 100;
    return shares;
}

} // namespace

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
    if (shares[last] < 0 || shares[last] > amounts[last] + 0.005)
        return largestRemainderShares(discount, amounts, base);
    return shares;
}

} // namespace tandivo::pricing
