/*
 * Prices a basket in two passes over the offers live at one instant. priceBasket splits the live
 * offers into line offers and basket offers, gives each line the covering offer that saves most,
 * and sums what is left to pay. The basket offers then compete on that remainder, so line
 * discounts can push it below a basket offer's least spend. Offers do not stack within a pass: a
 * line takes at most one line offer, the basket at most one basket offer.
 */
#include "services/pricing/offer_engine.h"

#include "core/money.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tandivo::pricing {

namespace {

enum class Kind { None, PercentOff, AmountOff, SpecialPrice, Multibuy, Basket };
enum class Scope { All, Category, Products };

// The match is exact and case-sensitive: "multibuy" gives Kind::None, and priceBasket then drops
// the offer.
Kind kindOf(const Offer &offer)
{
    if (!offer.kind)
        return Kind::None;
    const QString &k = *offer.kind;
    if (k == QLatin1String("PERCENT_OFF"))
        return Kind::PercentOff;
    if (k == QLatin1String("AMOUNT_OFF"))
        return Kind::AmountOff;
    if (k == QLatin1String("SPECIAL_PRICE"))
        return Kind::SpecialPrice;
    if (k == QLatin1String("MULTIBUY"))
        return Kind::Multibuy;
    if (k == QLatin1String("BASKET"))
        return Kind::Basket;
    return Kind::None;
}

Scope scopeOf(const Offer &offer)
{
    if (offer.scope == QLatin1String("ALL"))
        return Scope::All;
    if (offer.scope == QLatin1String("CATEGORY"))
        return Scope::Category;
    return Scope::Products;
}

// An offer with its kind and scope read once per pricing run.
struct Prepared
{
    const Offer *offer;
    Kind kind;
    Scope scope;
};

bool coversLine(const Prepared &p, const BasketLine &line)
{
    switch (p.scope) {
    case Scope::All:
        return true;
    case Scope::Category:
        // An offer scoped to a category but holding no categoryId covers no line.
        return p.offer->categoryId && line.categoryId == p.offer->categoryId;
    case Scope::Products:
        return p.offer->productIds.contains(line.productId);
    }
    return false;
}

double rawDiscount(const Prepared &p, double q, double u)
{
    const Offer &o = *p.offer;
    const double v = o.value;
    switch (p.kind) {
    case Kind::PercentOff:
        return v / 100 * q * u;
    case Kind::AmountOff:
        return v * q;
    case Kind::SpecialPrice:
        // A special price above the unit price gives 0, not a surcharge.
        return std::max(0.0, (u - v) * q);
    case Kind::Multibuy:
        // A group needs at least one bought unit; a buyQty of 0 would also be the divisor below.
        if (!o.buyQty || *o.buyQty < 1)
            return 0;
        // A bundle price wins over freeQty when both are set. Only whole groups save: 7 units at
        // 2.00 with 3 for 5.00 make 2 groups, each saving 6.00 - 5.00, so 2.00 comes off.
        if (o.bundlePrice) {
            const double groups = std::trunc(q / double(*o.buyQty));
            return groups == 0 ? 0 : groups * (double(*o.buyQty) * u - *o.bundlePrice);
        }
        if (!o.freeQty || *o.freeQty < 1)
            return 0;
        // Buy 2 get 1 free on 7 units at 4.00: trunc(7 / 3) is 2 sets, so 2 units are free and
        // 8.00 comes off. The counts are added as doubles, so large ones cannot overflow an
        // integer.
        return std::trunc(q / (double(*o.buyQty) + double(*o.freeQty))) * double(*o.freeQty) * u;
    case Kind::Basket:
    case Kind::None:
        return 0;
    }
    return 0;
}

// What a line offer takes off the line, in cents: never more than the line
// is worth, never below 0.
double lineDiscount(const Prepared &p, const BasketLine &line)
{
    double d = rawDiscount(p, line.quantity, line.unitPrice);
    // Drops NaN and infinity, and a bundle dearer than its units, which comes out negative.
    if (!std::isfinite(d) || d <= 0)
        return 0;
    const double worth = line.quantity * line.unitPrice;
    if (d > worth)
        d = worth;
    // A line worth nothing (or less) has nothing to take off.
    if (!(d > 0))
        return 0;
    return roundCents(d);
}

} // namespace

bool isLive(const Offer &offer, const QDateTime &now, const std::optional<QString> &branchId)
{
    return isLiveAt(offer, toInstant(now), branchId);
}

bool isLiveAt(const Offer &offer, Instant at, const std::optional<QString> &branchId)
{
    if (!offer.active)
        return false;
    // An offer whose endsAt stayed at offerDateFallback() has ended for any later instant.
    if (at < offer.startsAt || at > offer.endsAt)
        return false;
    return offer.branchIds.isEmpty() || !branchId || offer.branchIds.contains(*branchId);
}

BasketOutcome priceBasket(const QList<BasketLine> &lines, const QList<Offer> &offers, const QDateTime &now,
                          const std::optional<QString> &branchId)
{
    BasketOutcome out;
    // One outcome per basket line, at the same index.
    out.lines.resize(lines.size());

    std::vector<Prepared> lineOffers;
    std::vector<const Offer *> basketOffers;
    // One instant for the whole call: converting "now" is dearer than judging an offer.
    const Instant at = toInstant(now);
    for (const Offer &offer : offers) {
        if (!isLiveAt(offer, at, branchId))
            continue;
        const Prepared p{&offer, kindOf(offer), scopeOf(offer)};
        if (p.kind == Kind::Basket)
            basketOffers.push_back(&offer);
        else if (p.kind != Kind::None) // an unknown kind never gives anything
            lineOffers.push_back(p);
    }

    double rest = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const BasketLine &line = lines[i];
        LineOutcome &outcome = out.lines[i];
        const Offer *chosen = nullptr;
        for (const Prepared &p : lineOffers) {
            if (!coversLine(p, line))
                continue;
            // Discounts are compared after rounding to cents: 1.004 and 1.001 both count as 1.00,
            // a tie.
            const double d = lineDiscount(p, line);
            // Of two offers that save the same, the earlier one stays.
            if (d > 0 && (!chosen || d > outcome.discount)) {
                chosen = p.offer;
                outcome.discount = d;
            }
        }
        if (chosen)
            outcome.label = chosen->name;
        rest += line.quantity * line.unitPrice - outcome.discount;
    }
    // Rounded before the least spend is tested: ten lines of 0.10 add up to 0.9999999999999999 in
    // doubles and would miss a minSpend of 1.00.
    rest = roundCents(rest);

    double best = 0;
    const Offer *basketChoice = nullptr;
    for (const Offer *offer : basketOffers) {
        if (offer->minSpend && rest < *offer->minSpend)
            continue;
        // The percentage applies to the whole remainder; a basket offer's scope plays no part.
        const double c = roundCents(offer->value / 100 * rest);
        // Starting from 0 with a strict comparison, an offer that gives nothing is not chosen, and
        // of equal ones the earlier stays.
        if (c > best) {
            best = c;
            basketChoice = offer;
        }
    }
    if (best > rest)
        best = rest;
    out.basketDiscount = roundCents(best);
    if (basketChoice)
        out.basketLabel = basketChoice->name;
    return out;
}

} // namespace tandivo::pricing
