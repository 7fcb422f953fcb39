#pragma once

// Variants made from the sizes and colours a user lists: each missing
// combination becomes a row with its automatic SKU, and all rows are kept
// in label order.
//
//     addListedValues(sizes, u"S, M, l, m"_s);            // S, M, l  (repeats dropped, case ignored)
//     generateVariants(rows, sizes, colours, draft.sku()); // "TEE01-S-RED", ...

#include "services/products/product_draft.h"

#include <QList>
#include <QStringList>

namespace tandivo {

// Appends each comma-separated piece of `text`, trimmed, that the list does
// not hold yet (case ignored, the list growing as it goes); true when any was.
bool addListedValues(QStringList &values, const QString &text);

// Adds a row for every size and colour pair no row has yet (an empty list
// counts as one empty value; a pair of two empty values is skipped), then
// sorts every row by label, code unit by code unit. Returns how many were added.
qsizetype generateVariants(QList<VariantRow> &rows, const QStringList &sizes, const QStringList &colours,
                           const QString &baseCode);

// The variant's price: the retail text plus the difference text, each 0 when
// it does not read, with two decimals ("8.00").
QString variantFinalPrice(const QString &retailText, const QString &deltaText);

} // namespace tandivo
