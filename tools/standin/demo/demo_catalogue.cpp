/*
 * Builds the demo's categories, products and stock rows as JSON from the plain item list of
 * demoItems. Ids, SKUs and barcodes are derived from an item's position in that list, so the same
 * list gives the same keys on every run, and inserting an item shifts those after it. Products are
 * built in list order, each seeing the ones before it, which is how packages find their
 * components. Stock rows come last because they copy ids and names from the finished products.
 */
#include "demo_catalogue.h"

#include "demo_data.h"
#include "demo_items.h"

#include <optional>
#include <utility>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The prefix and n with leading zeros to `width` digits.
std::string numbered(std::string_view prefix, size_t n, size_t width)
{
    // numbered("prod-", 7, 3) gives "prod-007". A number with more digits than `width` is kept
    // whole, and the size test also keeps the unsigned subtraction from wrapping round.
    std::string digits = std::to_string(n);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return std::string(prefix) + digits;
}

// Ghana's GS1 prefix 603, a demo company number and the item number.
std::string barcodeOf(size_t n)
{
    // Seven fixed digits and five for the item make the 12 that an EAN-13 check digit is worked
    // out from. Item 7 gives 603987600007, and with the check digit 8 the code is 6039876000078.
    // This holds for item numbers up to 99999.
    std::string body = "6039876" + numbered("", n, 5);
    return body + ean13CheckDigit(body);
}

// Clients get null for a text that is not set, rather than an empty string.
bj::value textOrNull(const std::string &s)
{
    return s.empty() ? bj::value(nullptr) : bj::value(s);
}

bj::value numberOrNull(const std::optional<int> &n)
{
    return n ? bj::value(*n) : bj::value(nullptr);
}

bj::object categoryOf(DemoCategory c)
{
    return bj::object{{"id", c.id}, {"name", c.name}};
}

// A finished product with its id at hand, kept so that later packages and the stock rows can refer
// to it.
struct Built
{
    std::string id;
    bj::object json;
};

// `number` is the item's place in the list counted from 1 and feeds the barcode. `earlier` holds
// the products already built, and nothing else can become a component.
bj::object productJson(const DemoItem &item, const std::string &id, const std::string &sku, size_t number,
                       const std::vector<Built> &earlier)
{
    const bj::object tax = demoTax();
    bj::array variants;
    for (size_t i = 0; i < item.variants.size(); ++i) {
        const DemoVariant &v = item.variants[i];
        // Variant ids extend the product's id: the second variant of prod-004 is prod-004-v02. The
        // SKU gains the size, and the colour only when there is one, so no dash is left hanging at
        // the end.
        variants.push_back(bj::object{{"id", id + numbered("-v", i + 1, 2)},
                                      {"productId", id},
                                      {"size", textOrNull(v.size)},
                                      {"colour", textOrNull(v.colour)},
                                      {"sku", sku + "-" + v.size + (v.colour.empty() ? "" : "-" + v.colour)},
                                      {"priceDelta", v.priceDelta}});
    }
    bj::array tiers;
    for (const DemoItem::Tier &t : item.tiers)
        tiers.push_back(
            bj::object{{"pricingCategoryId", t.categoryId}, {"price", t.price}, {"minQty", t.minQty}});
    bj::array bundles;
    for (const auto &[minQty, total] : item.bundles)
        bundles.push_back(bj::object{{"minQty", minQty}, {"price", total}});
    bj::array barcodes;
    // Services and packages get an empty barcode list.
    if (item.itemType == "STOCK")
        barcodes.push_back(bj::object{{"barcode", barcodeOf(number)}});
    bj::array components;
    for (const auto &[name, quantity] : item.components) {
        // Components are matched by exact name among the products built so far. A package must
        // therefore stand after its parts in the item list; a name that is not found adds no
        // component.
        for (const Built &b : earlier) {
            if (b.json.at("name").as_string() == name) {
                components.push_back(bj::object{{"componentProductId", b.id},
                                                {"quantity", quantity},
                                                {"component", bj::object{{"id", b.id}, {"name", name}}}});
            }
        }
    }
    // Expiry is tracked exactly when the item has a shelf life, just as serials are tracked when
    // it has a warranty.
    const bool trackExpiry = item.shelfLifeDays.has_value();
    return bj::object{
        {"id", id},
        {"sku", sku},
        {"name", item.name},
        {"description", nullptr},
        {"basePrice", item.price},
        {"costPrice", item.cost},
        {"categoryId", item.category.id},
        {"category", categoryOf(item.category)},
        {"shelfLifeDays", numberOrNull(item.shelfLifeDays)},
        {"imageUrl", nullptr},
        {"itemType", item.itemType},
        {"supplierName", nullptr},
        {"unit", textOrNull(item.unit)},
        {"binLocation", nullptr},
        {"minLevel", item.itemType == "STOCK" ? 5 : 0},
        {"reorderQty", item.itemType == "STOCK" ? 20 : 0},
        {"notes", nullptr},
        {"printOnInvoice", true},
        {"trackExpiry", trackExpiry},
        {"trackSerial", item.warrantyMonths.has_value()},
        {"warrantyMonths", numberOrNull(item.warrantyMonths)},
        {"canRent", false},
        {"rentalPricePerDay", nullptr},
        {"rentalUnits", 1},
        {"prepStationId", nullptr},
        {"isIngredient", false},
        {"isPackage", item.itemType == "PACKAGE"},
        {"taxId", item.taxed ? tax.at("id") : bj::value(nullptr)},
        {"tax", item.taxed ? bj::value(tax) : bj::value(nullptr)},
        {"sellOnline", true},
        {"brand", textOrNull(item.brand)},
        {"shortDescription", nullptr},
        {"weightKg", nullptr},
        {"lengthCm", nullptr},
        {"widthCm", nullptr},
        {"heightCm", nullptr},
        {"variants", std::move(variants)},
        {"priceListItems", std::move(tiers)},
        {"bundlePrices", std::move(bundles)},
        {"barcodes", std::move(barcodes)},
        {"packageItems", std::move(components)},
    };
}

// `variant` may be null, which means the product is stocked as a whole; both variant members are
// then null.
bj::object stockJson(const std::string &branchId, const Built &product, const bj::object *variant,
                     double quantity)
{
    std::string id = "stk-" + branchId + "-" + product.id;
    bj::value variantId = nullptr;
    bj::value variantView = nullptr;
    if (variant) {
        variantId = variant->at("id");
        // The variant's id takes the place of the product's id and already contains it, so rows
        // stay distinct per branch and variant, as in "stk-br-accra-prod-004-v01".
        id = "stk-" + branchId + "-" + std::string(variant->at("id").as_string());
        variantView = bj::object{
            {"id", variant->at("id")}, {"size", variant->at("size")}, {"colour", variant->at("colour")}};
    }
    return bj::object{
        {"id", id},
        {"branchId", branchId},
        {"productId", product.id},
        {"variantId", std::move(variantId)},
        {"quantity", quantity},
        {"product",
         bj::object{{"id", product.id}, {"name", product.json.at("name")}, {"sku", product.json.at("sku")}}},
        {"variant", std::move(variantView)},
    };
}

} // namespace

// The single source of the tax record: productJson takes both the taxId and the embedded tax from
// here, so the two cannot differ.
bj::object demoTax()
{
    return bj::object{{"id", "tax-vat"}, {"name", "VAT"}, {"rate", 15}, {"isDefault", true}};
}

bj::array demoPricingCategories()
{
    return bj::array{bj::object{{"id", kWholesale}, {"name", "Wholesale"}},
                     bj::object{{"id", kTrade}, {"name", "Trade"}}};
}

// Without branches the result still has categories and products, but no stock rows.
DemoCatalogue demoCatalogue(const std::vector<std::string> &branchIds)
{
    DemoCatalogue out;
    for (const DemoCategory &c : kCategories)
        out.categories.push_back(bj::object{{"id", c.id}, {"name", c.name}, {"parentId", nullptr}});

    std::vector<Built> built;
    const std::vector<DemoItem> list = demoItems();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string id = numbered("prod-", i + 1, 3);
        // The number runs on through the whole list and does not restart for each category, so
        // SKUs stay distinct even where two categories share a prefix.
        const std::string sku = numbered(std::string(list[i].category.skuPrefix) + "-", i + 1, 3);
        // productJson reads `built` and returns before push_back changes it, so the item sees only
        // its predecessors and never itself.
        built.push_back({id, productJson(list[i], id, sku, i + 1, built)});
        out.products.push_back(built.back().json);
    }

    // The first branch holds the full stock, every other one half of it.
    for (size_t b = 0; b < branchIds.size(); ++b) {
        for (size_t i = 0; i < list.size(); ++i) {
            // Only STOCK items have a quantity on hand; services and packages get no row in any
            // branch.
            if (list[i].itemType != "STOCK")
                continue;
            // The cast to int drops the fraction: 25 in the first branch becomes 12 in each of the
            // others.
            const double quantity = b == 0 ? list[i].onHand : double(int(list[i].onHand / 2));
            // built and list share the index i, since the loop above adds one entry for each item.
            const bj::array &variants = built[i].json.at("variants").as_array();
            if (variants.empty())
                out.stockItems.push_back(stockJson(branchIds[b], built[i], nullptr, quantity));
            // Each variant receives the full quantity, not a share of it: an item with 20 on hand
            // and 3 variants puts 60 pieces into the first branch.
            for (const bj::value &v : variants)
                out.stockItems.push_back(stockJson(branchIds[b], built[i], &v.as_object(), quantity));
        }
    }
    return out;
}

} // namespace tandivo::standin
