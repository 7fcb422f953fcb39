#pragma once

// The hints under the editor's prices while the user types: the markup over
// cost with the profit per unit, and for the quantity tiers the discount
// against retail. A loss is a warning.
//
//     const std::optional<double> cost = costValue(draft.cost);
//     if (const std::optional<PriceHint> h = tierHint(cost, draft.wholesalePrice, draft.retail))
//         show(h->text, h->warning);   // "Markup: 13%  ·  profit 1.00/unit  ·  10% off retail"

#include <QString>

#include <optional>

namespace tandivo {

struct PriceHint
{
    QString text;
    bool warning = false;
    bool operator==(const PriceHint &) const = default;
};

// The cost typed, when it is a number above 0.
std::optional<double> costValue(const QString &costText);

// The markup of a price (a box price over `perUnitDivisor` units) over the
// cost; none without a cost or a price above 0.
std::optional<PriceHint> markupHint(std::optional<double> cost, const QString &priceText, double perUnitDivisor = 1);

// A tier price's markup (with a cost) and its discount against retail (when
// below it); none when neither applies.
std::optional<PriceHint> tierHint(std::optional<double> cost, const QString &priceText, const QString &retailText);

} // namespace tandivo
