// The two pricing rules of a product: the price shown in lists and the unit
// price for a tier and a quantity.

#include "data/models/product.h"

namespace tandivo {

double Product::displayPrice() const
{
    if (basePrice > 0)
        return basePrice;
    // The positive level of smallest minQty, the higher price between equals;
    // tiers play no part.
    const PriceLevel *best = nullptr;
    for (const PriceLevel &l : priceListItems) {
        if (!(l.price > 0))
            continue;
        if (!best || l.minQty < best->minQty || (l.minQty == best->minQty && l.price > best->price))
            best = &l;
    }
    return best ? best->price : basePrice;
}

double Product::unitPriceFor(const std::optional<QString> &tierId, double qty) const
{
    // A customer's tier price is final: no quantity level or bundle beats it.
    if (tierId) {
        for (const PriceLevel &l : priceListItems) {
            if (l.price > 0 && l.pricingCategoryId == *tierId)
                return l.price;
        }
    }

    const PriceLevel *level = nullptr;
    for (const PriceLevel &l : priceListItems) {
        if (!(l.price > 0) || !(l.minQty > 1 && l.minQty <= qty))
            continue;
        if (!level || l.minQty > level->minQty || (l.minQty == level->minQty && l.price > level->price))
            level = &l;
    }
    double working = level ? level->price : displayPrice();
    if (!(working > 0))
        working = basePrice;

    for (const BundlePrice &b : bundlePrices) {
        if (!(b.minQty <= qty))
            continue;
        const double perUnit = b.minQty > 0 ? b.price / b.minQty : b.price;
        if (!(perUnit > 0))
            continue;
        if (!(working > 0) || perUnit < working)
            working = perUnit;
    }
    return working > 0 ? working : basePrice;
}

} // namespace tandivo
