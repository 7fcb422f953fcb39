/*
 * Works out suggested selling prices for a product's tiers when its cost changes, and reads back
 * the prices typed for them. landedInBase prepares the new cost, repricing turns it into offers
 * for the tiers the product is priced in, and chosenTierPrices pairs the typed texts with those
 * offers by position. No state is kept between calls.
 */
#include "services/purchasing/repricing.h"

#include "core/format.h"
#include "core/json_convert.h"
#include "core/money.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>

namespace tandivo::purchasing {

namespace {

QString repriceText(const char *text)
{
    return QCoreApplication::translate("tandivo::purchasing::Repricing", text);
}

} // namespace

Repricing repricing(const Product &product, const QList<PricingCategory> &categories, double newCost,
                    const QList<std::pair<QString, double>> &earlier)
{
    Repricing r;
    r.oldCost = product.costPrice;
    r.newCost = newCost;
    // Quantity breaks name a tier more than once: the last one listed counts.
    QHash<QString, double> old;
    for (const PriceLevel &level : product.priceListItems)
        old.insert(level.pricingCategoryId, level.price);
    for (const PricingCategory &c : categories) {
        const auto found = old.constFind(c.id);
        // A tier without a price gets no offer, so the offers can be fewer than the categories.
        if (found == old.cend())
            continue;
        TierOffer offer{c.id, c.name, *found, *found};
        const auto chosen = std::find_if(earlier.cbegin(), earlier.cend(), [&](const auto &e) { return e.first == c.id; });
        // An earlier choice wins over the calculation. Otherwise the old price is scaled by the
        // change in cost: 10 over a cost of 8 starts at 12.5 when the cost becomes 10. Unless both
        // costs are above 0, the field keeps the old price.
        if (chosen != earlier.cend())
            offer.start = chosen->second;
        else if (r.oldCost > 0 && newCost > 0)
            offer.start = roundCents(offer.oldPrice / r.oldCost * newCost);
        r.tiers.append(offer);
    }
    return r;
}

double landedInBase(double landed, bool foreign, double fxRate)
{
    return foreign && fxRate > 0 ? roundCents(landed * fxRate) : landed;
}

std::optional<double> markup(double price, double cost)
{
    // Written as a negation so that a NaN cost is turned away along with 0 and negatives.
    if (!(cost > 0))
        return std::nullopt;
    // A price of 15 over a cost of 12 gives 25.
    return roundHalfAway((price / cost - 1) * 100, 0);
}

QString markupText(double price, double cost)
{
    const std::optional<double> m = markup(price, cost);
    return m ? QString::number(qint64(*m)) + u'%' : QString();
}

QString costMovedNote(double oldCost, double newCost, const QString &currency)
{
    // Differences up to half a cent count as no move, so 10 to 10.004 gets the plain note.
    if (oldCost > 0 && std::fabs(newCost - oldCost) > 0.005)
        return repriceText("Cost moved %1 to %2. Each tier is suggested at the margin it used to earn - change any of them.")
            .arg(format::money(currency, oldCost), format::money(currency, newCost));
    return repriceText("Set what each tier should sell for.");
}

QList<std::pair<QString, double>> chosenTierPrices(const QList<TierOffer> &tiers, const QStringList &typed)
{
    QList<std::pair<QString, double>> out;
    // Texts belong to tiers by index alone, so both lists must keep the same order; the shorter
    // one ends the pairing.
    for (qsizetype i = 0; i < tiers.size() && i < typed.size(); ++i) {
        const std::optional<double> price = json::parseDecimal(typed.at(i).trimmed().toStdString());
        if (price && *price > 0)
            out.append({tiers.at(i).id, *price});
    }
    return out;
}

} // namespace tandivo::purchasing
