/*
 * Crosses listed sizes with listed colours into variant rows and works out a variant's price.
 * Typed text goes through addListedValues into the lists generateVariants reads; that call appends
 * to the caller's rows and then rebuilds them in label order, so row positions held from before it
 * no longer apply.
 */
#include "services/products/product_variants.h"

#include <QSet>

#include <algorithm>

namespace tandivo {

namespace {

// A row's size and colour, none taken as empty, as one key.
QString pairKey(const std::optional<QString> &size, const std::optional<QString> &colour)
{
    // The separator keeps size "A" with colour "BC" apart from size "AB" with colour "C".
    return size.value_or(QString()) + QChar(0x1F) + colour.value_or(QString());
}

} // namespace

bool addListedValues(QStringList &values, const QString &text)
{
    bool added = false;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        const QString value = piece.trimmed();
        if (value.isEmpty() || values.contains(value, Qt::CaseInsensitive))
            continue;
        values << value;
        added = true;
    }
    return added;
}

qsizetype generateVariants(QList<VariantRow> &rows, const QStringList &sizes, const QStringList &colours,
                           const QString &baseCode)
{
    // An empty list stands as one missing value so the loops still run: no sizes and two colours
    // give two pairs.
    const QList<std::optional<QString>> sizeList = sizes.isEmpty()
                                                       ? QList<std::optional<QString>>{std::nullopt}
                                                       : QList<std::optional<QString>>(sizes.begin(), sizes.end());
    const QList<std::optional<QString>> colourList =
        colours.isEmpty() ? QList<std::optional<QString>>{std::nullopt}
                          : QList<std::optional<QString>>(colours.begin(), colours.end());
    QSet<QString> have;
    have.reserve(rows.size() + sizeList.size() * colourList.size());
    for (const VariantRow &r : rows)
        have.insert(pairKey(r.size, r.colour));
    const qsizetype before = rows.size();
    for (const std::optional<QString> &size : sizeList) {
        for (const std::optional<QString> &colour : colourList) {
            if (size.value_or(QString()).isEmpty() && colour.value_or(QString()).isEmpty())
                continue;
            const QString key = pairKey(size, colour);
            if (have.contains(key))
                continue;
            // Recorded at once, so a value repeated within the lists adds no second row.
            have.insert(key);
            VariantRow row{size, colour, QString(), QString()};
            // The size and colour must be in the row by now, and the number passed is its position
            // before sorting.
            row.sku = autoVariantSku(baseCode, row, rows.size());
            rows << std::move(row);
        }
    }
    // Labels worked out once: sorting compares each many times.
    QList<std::pair<QString, VariantRow>> keyed;
    keyed.reserve(rows.size());
    // The label is taken before the row is moved into the pair; rows holds emptied entries until
    // it is refilled below.
    for (VariantRow &r : rows)
        keyed.append({r.label(), std::move(r)});
    // Stable, so rows with equal labels keep their order; by code unit, "Z" comes before "a".
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return QStringView(a.first) < QStringView(b.first); });
    rows.clear();
    for (auto &k : keyed)
        rows << std::move(k.second);
    return rows.size() - before;
}

QString variantFinalPrice(const QString &retailText, const QString &deltaText)
{
    // A retail text read as 7.5 with a difference that does not read gives "7.50".
    return QString::number(typedNumber(retailText).value_or(0) + typedNumber(deltaText).value_or(0), 'f', 2);
}

} // namespace tandivo
