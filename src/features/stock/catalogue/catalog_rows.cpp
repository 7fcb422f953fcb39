/*
 * Makes the texts of a product's row or tile and compares search texts, in functions that keep no
 * state.
 */
#include "features/stock/catalogue/catalog_rows.h"

#include <QObject>
#include <QStringList>

#include <algorithm>

namespace tandivo::stock {

QString catalogPriceText(const Product &p, const TierNames &tiers)
{
    QList<PriceLevel> levels;
    for (const PriceLevel &l : p.priceListItems)
        if (l.price > 0)
            levels << l;
    // Reached also when tier prices exist but none is above 0.
    if (levels.isEmpty())
        return QStringLiteral("GHS ") + QString::number(p.displayPrice(), 'f', 2);
    // Stable, so tiers of equal price keep the product's order. Prices of 10, 0 and 12.5 become
    // 12.50, then 10.00.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const PriceLevel &a, const PriceLevel &b) { return a.price > b.price; });
    QStringList parts;
    for (const PriceLevel &l : levels)
        parts << tiers.value(l.pricingCategoryId, QObject::tr("Price")) + QLatin1Char(' ') +
                     QString::number(l.price, 'f', 2);
    return parts.join(QStringLiteral("  ·  "));
}

QString catalogSubtitle(const Product &p)
{
    if (p.variants.isEmpty())
        return p.sku;
    return p.sku + QStringLiteral(" • ") + QString::number(p.variants.size()) + QObject::tr(" variants");
}

bool catalogMatches(const QString &searchKey, const QString &query)
{
    // The comparison is case-sensitive, so the typed text must go through catalogQuery() first,
    // which turns " Milk " into "milk".
    return query.isEmpty() || searchKey.contains(query);
}

QString catalogQuery(const QString &typed)
{
    return typed.trimmed().toLower();
}

} // namespace tandivo::stock
