/*
 * Turns the prices being typed into short hint texts with a loss flag. Each typed price passes
 * through priceAboveZero, so empty, unreadable, zero or negative input gives no figure and the
 * part of the hint that needs it is left out.
 */
#include "services/products/price_hints.h"

#include "services/products/product_draft.h"

#include <QObject>
#include <QStringList>

#include <cmath>

namespace tandivo {

namespace {

const QString kJoin = QStringLiteral("  ·  ");

// `cost` is the divisor and must be above 0, as costValue ensures. Cost 4 and price 5 give a
// markup of 25% and a profit of 1.00.
QString markupText(double cost, double price)
{
    const double markup = (price - cost) / cost * 100;
    // std::round takes halves away from zero: 12.5 gives 13, -12.5 gives -13.
    return QObject::tr("Markup: %1%  ·  profit %2/unit")
        .arg(qint64(std::round(markup)))
        .arg(QString::number(price - cost, 'f', 2));
}

std::optional<double> priceAboveZero(const QString &text)
{
    const std::optional<double> x = typedNumber(text);
    // Written as a negation so that NaN is rejected too.
    if (!x || !(*x > 0))
        return std::nullopt;
    return x;
}

} // namespace

std::optional<double> costValue(const QString &costText)
{
    return priceAboveZero(costText);
}

std::optional<PriceHint> markupHint(std::optional<double> cost, const QString &priceText, double perUnitDivisor)
{
    std::optional<double> price = priceAboveZero(priceText);
    if (!cost || !price)
        return std::nullopt;
    // A box at 24 over 12 units is 2.00 each; a divisor of 0 or less leaves the price as typed.
    if (perUnitDivisor > 0)
        *price /= perUnitDivisor;
    return PriceHint{markupText(*cost, *price), *price < *cost};
}

std::optional<PriceHint> tierHint(std::optional<double> cost, const QString &priceText, const QString &retailText)
{
    const std::optional<double> price = priceAboveZero(priceText);
    if (!price)
        return std::nullopt;
    QStringList parts;
    if (cost)
        parts << markupText(*cost, *price);
    // Retail 10 and price 9 give 10% off; a price at or above retail adds no part.
    if (const std::optional<double> retail = priceAboveZero(retailText); retail && *price < *retail)
        parts << QObject::tr("%1% off retail").arg(qint64(std::round((*retail - *price) / *retail * 100)));
    if (parts.isEmpty())
        return std::nullopt;
    // Without a cost there is no loss to warn of.
    return PriceHint{parts.join(kJoin), cost && *price < *cost};
}

} // namespace tandivo
