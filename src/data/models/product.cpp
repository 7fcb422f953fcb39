#include "data/models/product.h"

#include "core/json_convert.h"
#include "data/models/product_text_pool.h"
#include "data/models/variant_label.h"

namespace tandivo {

using namespace json;

namespace {

// textOrNull / textOr for a text many products repeat: the same checks, and
// the text shared with the records before.
template <typename Obj> std::optional<QString> sharedTextOrNull(const Obj &o, std::string_view key)
{
    const bj::value *v = member(o, key);
    if (v && v->is_string())
        return productText::shared(v->get_string());
    return textOrNullAt(v, key);
}

template <typename Obj> QString sharedTextOr(const Obj &o, std::string_view key, const QString &def)
{
    const bj::value *v = member(o, key);
    if (v && v->is_string())
        return productText::shared(v->get_string());
    return textOrAt(v, key, def);
}

template <typename Obj> QString sharedText(const Obj &o, std::string_view key)
{
    const bj::value *v = member(o, key);
    if (v && v->is_string())
        return productText::shared(v->get_string());
    return textAt(v, key);
}

} // namespace

// Parts hold a handful of members, which Boost.JSON finds by a plain scan
// (no key table below 19 members): cheaper than indexing them first.
ProductVariant ProductVariant::fromJson(const bj::object &o)
{
    ProductVariant v;
    v.id = text(o, "id");
    requireText(o, "productId");
    v.size = sharedTextOrNull(o, "size");
    v.colour = sharedTextOrNull(o, "colour");
    v.sku = text(o, "sku");
    v.priceDelta = numberOr(o, "priceDelta", 0);
    return v;
}

QString ProductVariant::label() const
{
    return variantLabel(size, colour);
}

PriceLevel PriceLevel::fromJson(const bj::object &o)
{
    PriceLevel l;
    l.pricingCategoryId = sharedText(o, "pricingCategoryId");
    l.price = numberOr(o, "price", 0);
    l.minQty = numberOr(o, "minQty", 1);
    return l;
}

BundlePrice BundlePrice::fromJson(const bj::object &o)
{
    BundlePrice b;
    b.minQty = numberOr(o, "minQty", 1);
    b.price = numberOr(o, "price", 0);
    return b;
}

bj::object BundlePrice::toJson() const
{
    bj::object o;
    o["minQty"] = minQty;
    o["price"] = price;
    return o;
}

PackageComponent PackageComponent::fromJson(const bj::object &o)
{
    PackageComponent c;
    c.componentProductId = text(o, "componentProductId");
    c.quantity = numberOr(o, "quantity", 1);
    // The embedded component's name is checked for its shape only.
    if (const bj::object *component = objectOrNull(o, "component"))
        requireTextOrNull(*component, "name");
    return c;
}

namespace {

QStringList barcodesOf(const Members &o)
{
    QStringList out;
    const bj::value *v = member(o, "barcodes");
    if (!v)
        return out;
    const bj::array *a = v->if_array();
    if (!a)
        failField("barcodes", "a list");
    out.reserve(qsizetype(a->size()));
    for (const bj::value &e : *a) {
        const bj::object *eo = e.if_object();
        const bj::value *code = eo ? member(*eo, "barcode") : (e.is_null() ? nullptr : &e);
        // A missing code is no code at all, never the text "null".
        if (code)
            out.push_back(textForm(*code));
    }
    return out;
}

} // namespace

Product Product::fromJson(const bj::object &object)
{
    const Members o(object);
    Product p;
    p.id = text(o, "id");
    p.sku = text(o, "sku");
    p.name = text(o, "name");
    p.description = textOrNull(o, "description");
    p.basePrice = numberOr(o, "basePrice", 0);
    p.costPrice = numberOr(o, "costPrice", 0);
    p.categoryId = sharedTextOrNull(o, "categoryId");
    if (const bj::object *category = objectOrNull(o, "category"))
        p.categoryName = sharedTextOrNull(*category, "name");
    p.shelfLifeDays = wholeOrNull(o, "shelfLifeDays");
    p.imageUrl = textOrNull(o, "imageUrl");
    p.itemType = sharedTextOr(o, "itemType", QStringLiteral("STOCK"));
    p.supplierName = sharedTextOrNull(o, "supplierName");
    p.unit = sharedTextOrNull(o, "unit");
    p.binLocation = sharedTextOrNull(o, "binLocation");
    p.minLevel = numberOr(o, "minLevel", 0);
    p.reorderQty = numberOr(o, "reorderQty", 0);
    p.notes = textOrNull(o, "notes");
    p.printOnInvoice = flagOr(o, "printOnInvoice", true);
    p.trackExpiry = flagOr(o, "trackExpiry", false);
    p.trackSerial = flagOr(o, "trackSerial", false);
    p.warrantyMonths = wholeOrNull(o, "warrantyMonths");
    p.canRent = flagOr(o, "canRent", false);
    p.rentalPricePerDay = numberOrNull(o, "rentalPricePerDay");
    p.rentalUnits = wholeOr(o, "rentalUnits", 1);
    p.prepStationId = sharedTextOrNull(o, "prepStationId");
    p.isIngredient = flagOr(o, "isIngredient", false);
    p.isPackage = flagOr(o, "isPackage", false);
    p.taxId = sharedTextOrNull(o, "taxId");
    if (const bj::object *tax = objectOrNull(o, "tax"))
        p.taxRate = numberOr(*tax, "rate", 0);
    p.sellOnline = flagOr(o, "sellOnline", true);
    p.brand = sharedTextOrNull(o, "brand");
    p.shortDescription = sharedTextOrNull(o, "shortDescription");
    p.weightKg = numberOrNull(o, "weightKg");
    p.lengthCm = numberOrNull(o, "lengthCm");
    p.widthCm = numberOrNull(o, "widthCm");
    p.heightCm = numberOrNull(o, "heightCm");
    p.variants = listOf<ProductVariant>(o, "variants");
    p.priceListItems = listOf<PriceLevel>(o, "priceListItems");
    p.bundlePrices = listOf<BundlePrice>(o, "bundlePrices");
    p.barcodes = barcodesOf(o);
    p.packageItems = listOf<PackageComponent>(o, "packageItems");
    return p;
}

} // namespace tandivo
