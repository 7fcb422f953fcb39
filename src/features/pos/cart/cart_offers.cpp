/*
 * Works out the offers on a cart's lines afresh: line offers first, then each line's share of a
 * basket offer, returning the basket's label if one applied. Results are matched to lines by
 * index, so eligible, basket and amounts must keep the same order.
 */
#include "features/pos/cart/cart_offers.h"

#include "services/pricing/basket_shares.h"
#include "services/pricing/offer_engine.h"

namespace tandivo::pos {

std::optional<QString> applyOffers(const QList<CartLinePtr> &lines, const QList<pricing::Offer> &offers,
                                   const QDateTime &now, const std::optional<QString> &branchId)
{
    QList<CartLine *> eligible;
    for (const CartLinePtr &line : lines) {
        // Cleared before the early returns, so a line keeps no offer that has ended.
        line->offerDiscount = 0;
        line->offerLabel.reset();
        if (!line->priceOverridden)
            eligible.push_back(line.get());
    }
    if (offers.isEmpty() || eligible.isEmpty())
        return std::nullopt;

    QList<pricing::BasketLine> basket;
    basket.reserve(eligible.size());
    for (const CartLine *line : eligible) {
        const double q = line->quantity;
        // The unit price includes the manual discount: 3 at 10 less 10% is 27 / 3 = 9. A line at 0
        // would divide by zero.
        const double unit = q == 0 ? 0 : line->grossAfterDiscount() / q;
        basket.push_back({line->product.id, line->product.categoryId, q, unit});
    }
    const pricing::BasketOutcome outcome = pricing::priceBasket(basket, offers, now, branchId);
    for (qsizetype i = 0; i < eligible.size(); ++i) {
        eligible[i]->offerDiscount = outcome.lines[i].discount;
        eligible[i]->offerLabel = outcome.lines[i].label;
    }
    if (outcome.basketDiscount <= 0)
        return std::nullopt;

    QList<double> amounts;
    amounts.reserve(eligible.size());
    double base = 0;
    for (const CartLine *line : eligible) {
        // amount() already has the line offer taken off, so the basket discount is spread over
        // what remains.
        amounts.push_back(line->amount());
        base += amounts.back();
    }
    if (base <= 0)
        return outcome.basketLabel;
    const QList<double> shares = pricing::spreadBasketDiscount(outcome.basketDiscount, amounts);
    for (qsizetype i = 0; i < eligible.size(); ++i) {
        eligible[i]->offerDiscount += shares[i];
        // A line's own offer label wins over the basket's.
        if (!eligible[i]->offerLabel)
            eligible[i]->offerLabel = outcome.basketLabel;
    }
    return outcome.basketLabel;
}

} // namespace tandivo::pos
