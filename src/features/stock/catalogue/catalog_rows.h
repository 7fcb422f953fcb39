#pragma once

// What the product catalogue shows of a product and how it searches: the
// price text of a row or tile, the subtitle with the variant count, and the
// search over name, SKU and every barcode.

#include "data/models/product.h"

#include <QHash>
#include <QString>

namespace tandivo::stock {

// The tiers' names by id.
using TierNames = QHash<QString, QString>;

// "GHS 12.50" for a product without tier prices; else each tier price above
// 0, highest first, as "<tier or Price> 12.50", joined by "  ·  ".
QString catalogPriceText(const Product &p, const TierNames &tiers);
// The SKU, and " • 3 variants" when it has variants.
QString catalogSubtitle(const Product &p);
// `searchKey` as catalog::productSearchKey makes it; `query` already
// trimmed and in lower case; empty matches everything.
bool catalogMatches(const QString &searchKey, const QString &query);
// The search text as the catalogue compares it.
QString catalogQuery(const QString &typed);

} // namespace tandivo::stock
