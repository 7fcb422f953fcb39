/*
 * Turns a stored product into editable text, checks that text and builds the JSON body of a save
 * from it. ProductDraft::of fills the plain fields; applyStoredPrices comes after it, once the
 * tier ids are known, because it may replace the retail text and fills the tier and bundle fields
 * that the first step leaves empty. Prices shown rounded stay tied to their exact numbers through
 * the kept table, which applyStoredPrices writes and numberOf reads. toJson does not report
 * unreadable text but falls back to a default, a null or a left-out entry, so it relies on
 * problems() having come back empty. Check and save share the same number readers, so they agree
 * on what reads.
 */
#include "services/products/product_draft.h"

#include "core/json_convert.h"
#include "services/settings/business_settings.h"

#include <QHash>
#include <QObject>
#include <QRegularExpression>

#include <cmath>

namespace tandivo {

namespace {

namespace bj = boost::json;

QString optText(const std::optional<QString> &s)
{
    return s.value_or(QString());
}

QString optNumber(const std::optional<double> &x)
{
    return x ? shortNumber(*x) : QString();
}

// Zero and negative stored values show as a blank field; on saving, toJson turns the blank back
// into 0 for the fields filled this way.
QString aboveZero(double x)
{
    return x > 0 ? shortNumber(x) : QString();
}

// None stands for blank as well as unreadable text, so problemOf tests for blank first to tell the
// two apart.
std::optional<qint64> typedWhole(const QString &text)
{
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (utf8.isEmpty())
        return std::nullopt;
    // The view only borrows the bytes, so they must sit in a named local that lives through the
    // call.
    return json::parseWhole(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// Blank gives an explicit null, where putText would leave the key out.
bj::value numberOrNull(const QString &text)
{
    const std::optional<double> x = typedNumber(text);
    return x ? bj::value(*x) : bj::value(nullptr);
}

// The fallback covers blank and unreadable text alike; only the check in problems() keeps the
// second case from being saved as the fallback.
double numberOr(const QString &text, double fallback)
{
    return typedNumber(text).value_or(fallback);
}

// Blank text adds no key, so these fields never travel as empty strings.
void putText(bj::object &body, std::string_view key, const QString &text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty())
        body[key] = json::toJsonString(t);
}

// Without white space, in upper case; no pattern is compiled per call (a
// generation makes two of these for each of hundreds of rows).
QString squeezed(const std::optional<QString> &part)
{
    const QString s = optText(part);
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (!c.isSpace())
            out += c;
    return out.toUpper();
}

// Shows a stored price with two decimals and remembers the exact number behind it.
QString keptPrice(QHash<QString, KeptNumber> &kept, const QString &key, double value)
{
    // A price of 2.3456 is shown as "2.35" while 2.3456 is kept under the key.
    const QString shown = QString::number(value, 'f', 2);
    kept.insert(key, KeptNumber{shown, value});
    return shown;
}

// By row as well as box size: two rows of one size keep their own stored prices.
QString bundleKey(qsizetype row, const QString &qtyText)
{
    // Row 0 with quantity 12 gives "bundle 0 12". Editing the quantity changes the key, so the
    // stored price is no longer found and the price text itself is read.
    return QStringLiteral("bundle %1 ").arg(row) + qtyText.trimmed();
}

enum class Kind { decimal, whole };
// Zero passes as positive too: problemOf refuses only values below 0.
enum class Sign { positive, any };

// The field key comes back in FieldProblem. The defaults describe a decimal that may not be
// negative, so the lists in problems() spell out just the exceptions.
struct NumberCheck
{
    QString field;
    QString text;
    Kind kind = Kind::decimal;
    Sign sign = Sign::positive;
};

std::optional<QString> problemOf(const NumberCheck &check)
{
    // Blank passes for both kinds; whether a blank means 0, 1, null or no key is decided in
    // toJson.
    if (check.text.trimmed().isEmpty())
        return std::nullopt;
    std::optional<double> value;
    if (check.kind == Kind::whole) {
        // The conversion to double serves only the sign test below, so rounding of very large
        // whole numbers has no effect.
        if (const std::optional<qint64> w = typedWhole(check.text))
            value = double(*w);
        else
            return QObject::tr("Enter a whole number");
    } else {
        value = typedNumber(check.text);
        if (!value)
            return QObject::tr("Enter a number, e.g. 12.50");
    }
    // Both branches above return when nothing could be read, so value is set here and may be
    // dereferenced.
    if (check.sign == Sign::positive && *value < 0)
        return QObject::tr("Cannot be negative");
    return std::nullopt;
}

} // namespace

// The order of the tests decides: settings that answer yes to both count as a restaurant.
BusinessKind businessKindOf(const BusinessSettings &business)
{
    if (business.isRestaurant())
        return BusinessKind::restaurant;
    if (business.isRental())
        return BusinessKind::rental;
    return BusinessKind::shop;
}

// Size "XL" and colour "Navy" give "XL / Navy"; a missing or empty part leaves no stray separator,
// and a row with neither gives an empty label.
QString VariantRow::label() const
{
    QStringList parts;
    for (const std::optional<QString> &p : {size, colour})
        if (p && !p->isEmpty())
            parts << *p;
    return parts.join(QStringLiteral(" / "));
}

QString shortNumber(double x)
{
    // Casting a double outside the range of qint64 is undefined, so the size is bounded first.
    // Below 1e15 a double also holds every whole number exactly.
    if (std::isfinite(x) && x == std::trunc(x) && std::abs(x) < 1e15)
        return QString::number(qint64(x));
    // The shortest form has the fewest digits that still identify the same double, so 0.1 shows as
    // "0.1" without binary noise.
    return QString::number(x, 'f', QLocale::FloatingPointShortest);
}

QString plainDecimal(double x)
{
    QString s = shortNumber(x);
    // The text is tested, not the value, because whole numbers from 1e15 up take the other path in
    // shortNumber and also come without a point.
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}

std::optional<double> typedNumber(const QString &text)
{
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (utf8.isEmpty())
        return std::nullopt;
    return json::parseDecimal(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// Base "TEE01" with size "XL" and colour "Navy blue" gives "TEE01-XL-NAVYBLUE". The position,
// counted from 0, matters only when the row has neither: position 2 gives "TEE01-V3".
QString autoVariantSku(const QString &baseCode, const VariantRow &row, qsizetype position)
{
    QStringList parts;
    for (const std::optional<QString> &p : {row.size, row.colour})
        if (p && !p->isEmpty())
            parts << squeezed(p);
    const QString suffix = parts.isEmpty() ? QStringLiteral("V%1").arg(position + 1)
                                           : parts.join(QLatin1Char('-'));
    return (baseCode.isEmpty() ? QStringLiteral("SKU") : baseCode) + QLatin1Char('-') + suffix;
}

// What is not set here keeps the defaults of the struct, such as retail "0", one rental unit and
// item type "STOCK".
ProductDraft ProductDraft::forNew(bool asIngredient, bool defaultCanRent)
{
    ProductDraft d;
    d.isIngredient = asIngredient;
    d.canRent = defaultCanRent;
    return d;
}

ProductDraft ProductDraft::of(const Product &p)
{
    ProductDraft d;
    d.id = p.id;
    d.name = p.name;
    d.description = optText(p.description);
    d.supplier = optText(p.supplierName);
    d.notes = optText(p.notes);
    // This text carries the full stored price, unlike the two-decimal texts of applyStoredPrices,
    // so it needs no entry in kept.
    d.retail = plainDecimal(p.basePrice);
    d.cost = p.costPrice > 0 ? plainDecimal(p.costPrice) : QString();
    d.unit = optText(p.unit);
    d.bin = optText(p.binLocation);
    d.minLevel = aboveZero(p.minLevel);
    d.reorder = aboveZero(p.reorderQty);
    // Only a missing value is blank here; a stored 0 stays visible as "0", unlike minLevel and
    // reorder above.
    d.shelfLife = p.shelfLifeDays ? QString::number(*p.shelfLifeDays) : QString();
    d.image = optText(p.imageUrl);
    d.brand = optText(p.brand);
    d.shortDescription = optText(p.shortDescription);
    d.weight = optNumber(p.weightKg);
    d.length = optNumber(p.lengthCm);
    d.width = optNumber(p.widthCm);
    d.height = optNumber(p.heightCm);
    d.warranty = p.warrantyMonths ? QString::number(*p.warrantyMonths) : QString();
    d.rentalPrice = aboveZero(p.rentalPricePerDay.value_or(0));
    d.rentalUnits = QString::number(p.rentalUnits);
    d.isIngredient = p.isIngredient;
    d.itemType = p.itemType;
    d.categoryId = p.categoryId;
    d.taxId = p.taxId;
    d.printOnInvoice = p.printOnInvoice;
    d.trackExpiry = p.trackExpiry;
    d.trackSerial = p.trackSerial;
    d.canRent = p.canRent;
    d.isPackage = p.isPackage;
    d.prepStationId = p.prepStationId;
    d.sellOnline = p.sellOnline;
    // Trims each code and drops blanks and repeats that differ only in case, so the first spelling
    // and its place in the list win.
    const auto addCode = [&d](const QString &code) {
        const QString c = code.trimmed();
        if (!c.isEmpty() && !d.hasCode(c))
            d.codes << c;
    };
    // The SKU has to go in before the barcodes, since sku() returns the first code. A barcode
    // equal to it is then dropped as a repeat.
    addCode(p.sku);
    for (const QString &b : p.barcodes)
        addCode(b);
    // A price difference of 0 shows as blank, and an empty stored id becomes none, so that toJson
    // writes no "id" for the row.
    for (const ProductVariant &v : p.variants)
        d.variants << VariantRow{v.size, v.colour, v.sku, v.priceDelta != 0 ? shortNumber(v.priceDelta) : QString(),
                                 v.id.isEmpty() ? std::nullopt : std::optional<QString>(v.id)};
    d.hadVariants = !p.variants.isEmpty();
    for (const PackageComponent &c : p.packageItems)
        d.components << PackageRow{c.componentProductId, shortNumber(c.quantity)};
    return d;
}

// Splits the stored levels into those the editor has fields for and otherPrices, then fills the
// fields. otherPrices, kept and bundles are emptied first, so a second call does not add their
// entries twice.
void ProductDraft::applyStoredPrices(const Product &p, const StandardTiers &tiers)
{
    QHash<QString, PriceLevel> byTier;
    otherPrices.clear();
    // A standard tier whose id is not known matches nothing, so its levels would count as
    // unmanaged.
    const auto managed = [&tiers](const QString &id) {
        for (const std::optional<QString> &t : {tiers.retail, tiers.wholesale, tiers.trade, tiers.bundle})
            if (t && *t == id)
                return true;
        return false;
    };
    for (const PriceLevel &level : p.priceListItems) {
        // byTier holds one level per tier, the last one listed, whereas otherPrices collects every
        // unmanaged level.
        byTier.insert(level.pricingCategoryId, level);
        if (!managed(level.pricingCategoryId))
            otherPrices << level;
    }
    // None when the tier id is unknown or the product has no price in that tier; the field then
    // keeps the text it had.
    const auto levelOf = [&byTier](const std::optional<QString> &tier) -> std::optional<PriceLevel> {
        if (!tier || !byTier.contains(*tier))
            return std::nullopt;
        return byTier.value(*tier);
    };
    kept.clear();
    // The retail tier steps in only when the base price is 0 or less; otherwise the text set by
    // ProductDraft::of stands.
    if (const std::optional<PriceLevel> retailLevel = levelOf(tiers.retail);
        p.basePrice <= 0 && retailLevel && retailLevel->price > 0)
        retail = keptPrice(kept, QStringLiteral("retail"), retailLevel->price);
    if (const std::optional<PriceLevel> w = levelOf(tiers.wholesale)) {
        wholesalePrice = keptPrice(kept, QStringLiteral("wholesalePrice"), w->price);
        wholesaleQty = shortNumber(w->minQty);
    }
    if (const std::optional<PriceLevel> t = levelOf(tiers.trade)) {
        tradePrice = keptPrice(kept, QStringLiteral("tradePrice"), t->price);
        tradeQty = shortNumber(t->minQty);
    }
    bundles.clear();
    for (const BundlePrice &b : p.bundlePrices) {
        const QString qty = shortNumber(b.minQty);
        // The size is read before the row is appended, so it equals the index the new row gets,
        // which is the number toJson passes to bundleKey.
        bundles << BundleRow{qty, keptPrice(kept, bundleKey(bundles.size(), qty), b.price)};
    }
    // Only a product without bundle prices of its own gets a row from the bundle tier. The tier
    // price is per unit and the row's price is for the whole box: 2.5 from 12 units gives a box of
    // 12 at "30.00".
    if (const std::optional<PriceLevel> b = levelOf(tiers.bundle); bundles.isEmpty() && b && b->price > 0) {
        const QString qty = shortNumber(b->minQty);
        bundles << BundleRow{qty, keptPrice(kept, bundleKey(0, qty), b->price * b->minQty)};
    }
}

std::optional<double> ProductDraft::numberOf(const QString &key, const QString &text) const
{
    const auto k = kept.constFind(key);
    // With "2.35" shown for 2.3456, the text "2.35" gives 2.3456, also when it was changed and
    // typed back, while "2.350" is read as 2.35.
    if (k != kept.cend() && k->shown == text.trimmed())
        return k->value;
    return typedNumber(text);
}

// The code is compared as given, without trimming; addCode trims before it asks.
bool ProductDraft::hasCode(const QString &code) const
{
    for (const QString &c : codes)
        if (c.compare(code, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<FieldProblem> ProductDraft::problems() const
{
    QList<NumberCheck> checks{{QStringLiteral("retail"), retail},
                              {QStringLiteral("cost"), cost},
                              {QStringLiteral("wholesalePrice"), wholesalePrice},
                              // A starting quantity of 0 or less is taken as 1.
                              {QStringLiteral("wholesaleQty"), wholesaleQty, Kind::decimal, Sign::any},
                              {QStringLiteral("tradePrice"), tradePrice},
                              {QStringLiteral("tradeQty"), tradeQty, Kind::decimal, Sign::any},
                              {QStringLiteral("minLevel"), minLevel},
                              {QStringLiteral("reorder"), reorder},
                              {QStringLiteral("shelfLife"), shelfLife, Kind::whole}};
    // toJson reads the warranty only while serials are tracked, so text left in the field must not
    // block a save that ignores it. The rental fields below follow the same rule.
    if (trackSerial)
        checks << NumberCheck{QStringLiteral("warranty"), warranty, Kind::whole};
    if (canRent) {
        checks << NumberCheck{QStringLiteral("rentalPrice"), rentalPrice}
               << NumberCheck{QStringLiteral("rentalUnits"), rentalUnits, Kind::whole};
    }
    checks << NumberCheck{QStringLiteral("weight"), weight} << NumberCheck{QStringLiteral("length"), length}
           << NumberCheck{QStringLiteral("width"), width} << NumberCheck{QStringLiteral("height"), height};
    // Rows are numbered from 0, so the first one reports as "variants.0.priceDelta". A negative
    // difference is allowed because a variant may cost less than the base price.
    for (qsizetype i = 0; i < variants.size(); ++i)
        checks << NumberCheck{QStringLiteral("variants.%1.priceDelta").arg(i), variants[i].priceDelta,
                              Kind::decimal, Sign::any};
    for (qsizetype i = 0; i < bundles.size(); ++i) {
        // A box of 0 or less (or at no price) is left out of the save; only text that does not read blocks it.
        checks << NumberCheck{QStringLiteral("bundles.%1.qty").arg(i), bundles[i].qty, Kind::decimal, Sign::any}
               << NumberCheck{QStringLiteral("bundles.%1.price").arg(i), bundles[i].price, Kind::decimal, Sign::any};
    }
    for (qsizetype i = 0; i < components.size(); ++i)
        // A quantity of 0 or less leaves the row out of the save; only one that does not read blocks it.
        checks << NumberCheck{QStringLiteral("components.%1.qty").arg(i), components[i].qty, Kind::decimal, Sign::any};

    QList<FieldProblem> out;
    for (const NumberCheck &c : checks)
        if (const std::optional<QString> message = problemOf(c))
            out << FieldProblem{c.field, *message};
    return out;
}

// A value that is not there takes one of three forms: no key (putText, categoryId, shelfLifeDays),
// null (measures, warranty) or a default number (prices, levels). Moving a field from one form to
// another changes what the service receives.
boost::json::object ProductDraft::toJson(BusinessKind kind, const StandardTiers &tiers) const
{
    // Read through numberOf because the text may be a rounded tier price. The base price and the
    // retail tier below share this one number, so they cannot differ.
    const double retailPrice = numberOf(QStringLiteral("retail"), retail).value_or(0);
    bj::object body;
    body["sku"] = json::toJsonString(sku());
    body["name"] = json::toJsonString(name.trimmed());
    body["basePrice"] = retailPrice;
    body["costPrice"] = numberOr(cost, 0);
    body["itemType"] = json::toJsonString(itemType);
    body["printOnInvoice"] = printOnInvoice;
    body["trackExpiry"] = trackExpiry;
    body["trackSerial"] = trackSerial;
    const std::optional<qint64> months = trackSerial ? typedWhole(warranty) : std::nullopt;
    body["warrantyMonths"] = months ? bj::value(*months) : bj::value(nullptr);
    body["canRent"] = canRent;
    // Without renting, both keys are left out, whatever the fields hold; with it, blank units
    // count as 1.
    if (canRent) {
        body["rentalPricePerDay"] = numberOr(rentalPrice, 0);
        body["rentalUnits"] = typedWhole(rentalUnits).value_or(1);
    }
    if (kind == BusinessKind::restaurant) {
        // An ingredient is sent without a station even if the draft still holds a choice.
        body["prepStationId"] = isIngredient ? bj::value(nullptr) : json::toJsonValue(prepStationId);
        body["isIngredient"] = isIngredient;
    }
    body["isPackage"] = isPackage;
    body["minLevel"] = numberOr(minLevel, 0);
    body["reorderQty"] = numberOr(reorder, 0);
    putText(body, "description", description);
    putText(body, "supplierName", supplier);
    putText(body, "notes", notes);
    putText(body, "unit", unit);
    putText(body, "binLocation", bin);
    if (categoryId)
        body["categoryId"] = json::toJsonString(*categoryId);
    body["taxId"] = json::toJsonValue(taxId);
    if (const std::optional<qint64> days = typedWhole(shelfLife))
        body["shelfLifeDays"] = *days;
    putText(body, "imageUrl", image);
    body["sellOnline"] = sellOnline;
    putText(body, "brand", brand);
    putText(body, "shortDescription", shortDescription);
    body["weightKg"] = numberOrNull(weight);
    body["lengthCm"] = numberOrNull(length);
    body["widthCm"] = numberOrNull(width);
    body["heightCm"] = numberOrNull(height);

    // A product that neither has nor had variants sends no key, which differs from the empty list
    // sent once all rows are removed.
    if (!variants.isEmpty() || hadVariants) {
        bj::array rows;
        for (qsizetype i = 0; i < variants.size(); ++i) {
            const VariantRow &v = variants[i];
            bj::object row;
            if (v.id)
                row["id"] = json::toJsonString(*v.id);
            const QString typed = v.sku.trimmed();
            // A blank SKU is derived at save time from the current product SKU and the row's
            // current place, so it follows later edits of both.
            row["sku"] = json::toJsonString(typed.isEmpty() ? autoVariantSku(sku(), v, i) : typed);
            if (v.size && !v.size->isEmpty())
                row["size"] = json::toJsonString(*v.size);
            if (v.colour && !v.colour->isEmpty())
                row["colour"] = json::toJsonString(*v.colour);
            row["priceDelta"] = numberOr(v.priceDelta, 0);
            rows.push_back(std::move(row));
        }
        body["variants"] = std::move(rows);
    }

    bj::array levels;
    const auto level = [&levels](const QString &tier, double price, double minQty) {
        levels.push_back(bj::object{{"pricingCategoryId", json::toJsonString(tier)},
                                    {"price", price},
                                    {"minQty", minQty}});
    };
    if (tiers.retail && retailPrice > 0)
        level(*tiers.retail, retailPrice, 1);
    // Adds nothing without a tier id or a price above 0. A quantity that is blank, 0 or negative
    // becomes 1, so "9" with quantity "0" goes out as price 9 from 1.
    const auto tierLevel = [this, &level](const std::optional<QString> &tier, const QString &key,
                                          const QString &priceText, const QString &qtyText) {
        const std::optional<double> price = numberOf(key, priceText);
        if (!tier || !price || *price <= 0)
            return;
        const double qty = numberOr(qtyText, 1);
        level(*tier, *price, qty > 0 ? qty : 1);
    };
    tierLevel(tiers.wholesale, QStringLiteral("wholesalePrice"), wholesalePrice, wholesaleQty);
    tierLevel(tiers.trade, QStringLiteral("tradePrice"), tradePrice, tradeQty);
    // Box prices travel in "bundlePrices", so the tier itself carries 0. Read back, a level at 0
    // fails the price test in applyStoredPrices and makes no extra row.
    if (tiers.bundle)
        level(*tiers.bundle, 0, 1);
    for (const PriceLevel &other : otherPrices)
        level(other.pricingCategoryId, other.price, other.minQty);
    if (!levels.empty())
        body["priceListItems"] = std::move(levels);

    bj::array boxes;
    // The index counts skipped rows too, because bundleKey needs the place in bundles, not the
    // place in boxes.
    for (qsizetype row = 0; row < bundles.size(); ++row) {
        const BundleRow &b = bundles.at(row);
        const std::optional<double> qty = typedNumber(b.qty);
        const std::optional<double> price = numberOf(bundleKey(row, b.qty), b.price);
        if (qty && price && *qty > 0 && *price > 0)
            boxes.push_back(bj::object{{"minQty", *qty}, {"price", *price}});
    }
    // Sent even when empty, as are the barcodes and package components, whereas "priceListItems"
    // is left out when it has no entries.
    body["bundlePrices"] = std::move(boxes);

    bj::array barcodes;
    // Starts at 1 because the first code already went out as the SKU.
    for (qsizetype i = 1; i < codes.size(); ++i)
        barcodes.push_back(json::toJsonString(codes[i]));
    body["barcodes"] = std::move(barcodes);

    bj::array parts;
    for (const PackageRow &c : components) {
        const std::optional<double> qty = typedNumber(c.qty);
        // A row without a chosen product is left out as well; problems() looks only at its
        // quantity.
        if (c.productId && qty && *qty > 0)
            parts.push_back(
                bj::object{{"componentProductId", json::toJsonString(*c.productId)}, {"quantity", *qty}});
    }
    body["packageComponents"] = std::move(parts);
    return body;
}

} // namespace tandivo
