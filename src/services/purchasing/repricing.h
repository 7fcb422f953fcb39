#pragma once

// Tier prices proposed after a receipt: each tier the product is priced in
// keeps the markup it used to earn over the old cost, now over the new
// landed cost. All of it in the business currency: a landed cost of a
// foreign receipt is converted by the receipt's rate first.
//
//     const Repricing r = repricing(product, tiers, landedInBase(landed, receipt), line.tierPrices);
//     // old cost 10, wholesale 15, new cost 12.50: wholesale suggested at 18.75

#include "data/models/business_records.h"
#include "data/models/product.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tandivo::purchasing {

struct TierOffer
{
    QString id;
    QString name;
    double oldPrice = 0;
    double start = 0; // the field's starting value
};

struct Repricing
{
    double oldCost = 0;
    double newCost = 0;
    QList<TierOffer> tiers; // in the order of the price tiers
};

// `earlier`: the prices chosen in an earlier opening, which start their fields.
Repricing repricing(const Product &product, const QList<PricingCategory> &categories, double newCost,
                    const QList<std::pair<QString, double>> &earlier);

// A landed cost in the receipt's currency, in the business currency.
double landedInBase(double landed, bool foreign, double fxRate);

// (price / cost - 1) x 100 as a whole number and "%"; none when the cost is not above 0.
std::optional<double> markup(double price, double cost);
QString markupText(double price, double cost);

// The note above the tiers.
QString costMovedNote(double oldCost, double newCost, const QString &currency);

// The prices of the tiers whose typed text (in tier order) reads above 0.
QList<std::pair<QString, double>> chosenTierPrices(const QList<TierOffer> &tiers, const QStringList &typed);

} // namespace tandivo::purchasing
