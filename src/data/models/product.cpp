/*
 * Reads a product with its variants, price levels, bundles, package components and barcodes from
 * one JSON object. Product::readJson works in two passes: ownTextsOf first finds and measures the
 * texts peculiar to this product, then one buffer of that size is made and the fields are filled,
 * those texts being placed in it one after another. Texts that many products repeat, such as a
 * unit or a brand, go through a shared pool instead. A value that is not a string falls through to
 * the plain reader for its key, so both ways keep the same checks.
 */
#include "data/models/product.h"

#include "core/json_convert.h"
#include "data/models/product_text_block.h"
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
    // Reached when the member is missing or not a string; textOrNullAt then settles the outcome,
    // and the pool never sees such a value.
    return textOrNullAt(v, key);
}

template <typename Obj> QString sharedTextOr(const Obj &o, std::string_view key, const QString &def)
{
    const bj::value *v = member(o, key);
    if (v && v->is_string())
        return productText::shared(v->get_string());
    return textOrAt(v, key, def);
}

// The same for a required text: there is no default to fall back on, so textAt gets whatever is
// not a string.
template <typename Obj> QString sharedText(const Obj &o, std::string_view key)
{
    const bj::value *v = member(o, key);
    if (v && v->is_string())
        return productText::shared(v->get_string());
    return textAt(v, key);
}

// A required text placed in the product's block. The caller passes the value already looked up,
// and the key as well for the plain reader.
QString ownTextAt(const bj::value *v, std::string_view key, productText::TextBlock &block)
{
    if (v && v->is_string())
        return block.take(v->get_string());
    return textAt(v, key);
}

std::optional<QString> ownTextOrNullAt(const bj::value *v, std::string_view key,
                                       productText::TextBlock &block)
{
    if (v && v->is_string())
        return block.take(v->get_string());
    return textOrNullAt(v, key);
}

// The id and sku go to the block because they differ from variant to variant, and ownTextsOf
// measures just these two; size and colour repeat and are pooled. A further text taken from the
// block here should be counted there too.
ProductVariant variantFromJson(const bj::object &o, productText::TextBlock &block)
{
    ProductVariant v;
    v.id = ownTextAt(member(o, "id"), "id", block);
    // Checked only; the record does not keep it.
    requireText(o, "productId");
    v.size = sharedTextOrNull(o, "size");
    v.colour = sharedTextOrNull(o, "colour");
    v.sku = ownTextAt(member(o, "sku"), "sku", block);
    v.priceDelta = numberOr(o, "priceDelta", 0);
    return v;
}

} // namespace

// Parts hold a handful of members, which Boost.JSON finds by a plain scan
// (no key table below 19 members): cheaper than indexing them first.
ProductVariant ProductVariant::fromJson(const bj::object &o)
{
    // A block without room: take() then makes an ordinary string of each text, so a variant read
    // alone needs no measuring.
    productText::TextBlock block(0, 0);
    return variantFromJson(o, block);
}

QString ProductVariant::label() const
{
    return variantLabel(size, colour);
}

PriceLevel PriceLevel::fromJson(const bj::object &o)
{
    PriceLevel l;
    l.pricingCategoryId = sharedText(o, "pricingCategoryId");
    // A level without a price gets 0, which both pricing rules pass over. Without a minQty it gets
    // 1, and unitPriceFor counts only levels above 1 as quantity prices.
    l.price = numberOr(o, "price", 0);
    l.minQty = numberOr(o, "minQty", 1);
    return l;
}

BundlePrice BundlePrice::fromJson(const bj::object &o)
{
    BundlePrice b;
    // The price is for the whole bundle: a minQty of 3 at 12 counts as 4 a unit in unitPriceFor.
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

// The barcode of one element of "barcodes": a bare value or an object's
// "barcode" member; nullptr for none.
const bj::value *barcodeOf(const bj::value &e)
{
    // Measuring and reading both find the code through this function, so the strings counted are
    // the ones later taken.
    const bj::object *eo = e.if_object();
    return eo ? member(*eo, "barcode") : (e.is_null() ? nullptr : &e);
}

// The product's members whose texts go to its block, and an upper bound of
// those texts' size: the UTF-8 bytes of each string taken there and their
// count. A text left out of the count still reads right, with an allocation
// of its own.
struct OwnTexts
{
    const bj::value *id, *sku, *name, *description, *imageUrl, *notes;
    size_t bytes = 0;
    size_t count = 0;
};

// Reports no errors: a list of the wrong type or an element that is not an object is merely passed
// over, and is left to the reading pass.
OwnTexts ownTextsOf(const Members &o)
{
    OwnTexts t{member(o, "id"),          member(o, "sku"),      member(o, "name"),
               member(o, "description"), member(o, "imageUrl"), member(o, "notes")};
    const auto add = [&t](const bj::value *v) {
        if (v && v->is_string()) {
            // Bytes and count are both needed, as each text in the block is followed by a zero. An
            // id "p1" and a sku "AB-7" give 6 bytes and 2 texts, so a block of 8 units, filled as
            // 3 and 5.
            t.bytes += v->get_string().size();
            ++t.count;
        }
    };
    for (const bj::value *v : {t.id, t.sku, t.name, t.description, t.imageUrl, t.notes})
        add(v);
    if (const bj::value *v = member(o, "variants"); v && v->is_array()) {
        for (const bj::value &e : v->get_array()) {
            if (const bj::object *eo = e.if_object()) {
                add(member(*eo, "id"));
                add(member(*eo, "sku"));
            }
        }
    }
    if (const bj::value *v = member(o, "barcodes"); v && v->is_array()) {
        for (const bj::value &e : v->get_array())
            add(barcodeOf(e));
    }
    return t;
}

QStringList barcodesOf(const Members &o, productText::TextBlock &block)
{
    QStringList out;
    const bj::value *v = member(o, "barcodes");
    if (!v)
        return out;
    const bj::array *a = v->if_array();
    // This must not return, since the list is dereferenced right after it.
    if (!a)
        failField("barcodes", "a list");
    out.reserve(qsizetype(a->size()));
    // Elements without a code are skipped, so the result can be shorter than the list. A code that
    // is not a string, such as a number, was not measured and takes no room in the block.
    for (const bj::value &e : *a) {
        // A missing code is no code at all, never the text "null".
        if (const bj::value *code = barcodeOf(e))
            out.push_back(code->is_string() ? block.take(code->get_string()) : textForm(*code));
    }
    return out;
}

} // namespace

Product Product::fromJson(const bj::object &object)
{
    // If reading throws, the half-read record is dropped here and the caller gets none.
    Product p;
    readJson(object, p);
    return p;
}

void Product::readJson(const bj::object &object, Product &p)
{
    // Worth indexing here, unlike for the parts, because dozens of keys are looked up, some by the
    // measuring pass.
    const Members o(object);
    const OwnTexts own = ownTextsOf(o);
    // The block may end with this call: each text placed in it holds a reference to the buffer. In
    // turn, one such text kept elsewhere keeps the whole buffer alive.
    productText::TextBlock block(own.bytes, own.count);
    p.id = ownTextAt(own.id, "id", block);
    p.sku = ownTextAt(own.sku, "sku", block);
    p.name = ownTextAt(own.name, "name", block);
    p.description = ownTextOrNullAt(own.description, "description", block);
    p.basePrice = numberOr(o, "basePrice", 0);
    p.costPrice = numberOr(o, "costPrice", 0);
    p.categoryId = sharedTextOrNull(o, "categoryId");
    // Assigned only when the category is embedded, as is the tax rate below; a record used before
    // would keep its old values, hence the need for a default-made one.
    if (const bj::object *category = objectOrNull(o, "category"))
        p.categoryName = sharedTextOrNull(*category, "name");
    p.shelfLifeDays = wholeOrNull(o, "shelfLifeDays");
    p.imageUrl = ownTextOrNullAt(own.imageUrl, "imageUrl", block);
    p.itemType = sharedTextOr(o, "itemType", QStringLiteral("STOCK"));
    p.supplierName = sharedTextOrNull(o, "supplierName");
    p.unit = sharedTextOrNull(o, "unit");
    p.binLocation = sharedTextOrNull(o, "binLocation");
    p.minLevel = numberOr(o, "minLevel", 0);
    p.reorderQty = numberOr(o, "reorderQty", 0);
    p.notes = ownTextOrNullAt(own.notes, "notes", block);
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
    // The rate comes from the embedded tax alone: with a taxId but no tax object it stays 0.
    if (const bj::object *tax = objectOrNull(o, "tax"))
        p.taxRate = numberOr(*tax, "rate", 0);
    p.sellOnline = flagOr(o, "sellOnline", true);
    p.brand = sharedTextOrNull(o, "brand");
    p.shortDescription = sharedTextOrNull(o, "shortDescription");
    p.weightKg = numberOrNull(o, "weightKg");
    p.lengthCm = numberOrNull(o, "lengthCm");
    p.widthCm = numberOrNull(o, "widthCm");
    p.heightCm = numberOrNull(o, "heightCm");
    // The lambda hands on this product's block, by reference, so that the variants' ids and skus
    // use the room measured for them; ProductVariant::fromJson would allocate each one separately.
    p.variants = listOf<ProductVariant>(o, "variants",
                                        [&block](const bj::object &e) { return variantFromJson(e, block); });
    p.priceListItems = listOf<PriceLevel>(o, "priceListItems");
    p.bundlePrices = listOf<BundlePrice>(o, "bundlePrices");
    p.barcodes = barcodesOf(o, block);
    p.packageItems = listOf<PackageComponent>(o, "packageItems");
}

} // namespace tandivo
