/*
 * Builds product and stock records with their defaults, and finds stored records by SKU or name.
 * The builders only return an object; storing it is left to the caller. The lookups go through all
 * records of a kind and return a copy of the first match, so a change to the result must be put
 * back into the store to count.
 */
#include "product_records.h"

#include "credentials.h"
#include "json_members.h"
#include "text_rules.h"

namespace tandivo::standin {

namespace bj = boost::json;

std::string newRecordId(std::string_view prefix)
{
    // The prefix comes on top of the twelve characters: "cat-" gives an id of 16.
    return std::string(prefix) + newToken().substr(0, 12);
}

bj::object newProductRecord(const std::string &id, std::string_view sku, std::string_view name,
                            double basePrice, double costPrice, std::string_view itemType)
{
    // Only the exact text "STOCK" gets reorder levels, 5 and 20; any other type starts with 0 for
    // both.
    const bool stock = itemType == "STOCK";
    bj::object p;
    p["id"] = id;
    p["sku"] = sku;
    p["name"] = name;
    // Set to null rather than left out, so the members are present in a new record.
    for (const char *key :
         {"description",       "categoryId",    "category",    "shelfLifeDays", "imageUrl",
          "supplierName",      "unit",          "binLocation", "notes",         "warrantyMonths",
          "rentalPricePerDay", "prepStationId", "taxId",       "tax",           "brand",
          "shortDescription",  "weightKg",      "lengthCm",    "widthCm",       "heightCm"})
        p[key] = nullptr;
    p["basePrice"] = basePrice;
    p["costPrice"] = costPrice;
    p["itemType"] = itemType;
    p["minLevel"] = stock ? 5 : 0;
    p["reorderQty"] = stock ? 20 : 0;
    p["printOnInvoice"] = true;
    p["trackExpiry"] = false;
    p["trackSerial"] = false;
    p["canRent"] = false;
    p["rentalUnits"] = 1;
    p["isIngredient"] = false;
    p["isPackage"] = itemType == "PACKAGE";
    p["sellOnline"] = true;
    // Empty lists, not null, so that a reader can loop over them without a check.
    for (const char *key : {"variants", "priceListItems", "bundlePrices", "barcodes", "packageItems"})
        p[key] = bj::array();
    return p;
}

std::optional<bj::object> productBySku(StandinStore &store, std::string_view sku)
{
    for (const bj::value &v : store.records("product")) {
        const bj::object &p = v.as_object();
        // A product without a SKU compares as "", so an empty `sku` could match it; the import
        // refuses an empty SKU before it looks.
        if (sameText(textMember(p, "sku").value_or(""), sku))
            return p;
    }
    return std::nullopt;
}

std::optional<bj::object> recordByName(StandinStore &store, std::string_view kind, std::string_view name)
{
    for (const bj::value &v : store.records(kind)) {
        const bj::object &r = v.as_object();
        if (sameText(textMember(r, "name").value_or(""), name))
            return r;
    }
    return std::nullopt;
}

std::string branchFor(StandinStore &store, const std::string &callerBranchId)
{
    if (!callerBranchId.empty())
        return callerBranchId;
    // First in the order the store returns them.
    const bj::array branches = store.records("branch");
    return branches.empty() ? std::string() : textMember(branches.front().as_object(), "id").value_or("");
}

// The variant is copied whole from the product's list. If the list lacks that id, "variant" stays
// null while "variantId" still carries the id asked for.
bj::object newStockItem(const std::string &branchId, const bj::object &product,
                        const std::optional<std::string> &variantId, double quantity)
{
    const std::string productId = textMember(product, "id").value_or("");
    bj::value variant = nullptr;
    if (const bj::value *variants = product.if_contains("variants"); variantId && variants && variants->is_array()) {
        for (const bj::value &v : variants->get_array())
            if (v.is_object() && textMember(v.get_object(), "id") == variantId)
                variant = v;
    }
    const bj::value *name = product.if_contains("name");
    const bj::value *sku = product.if_contains("sku");
    // Built from the branch and the goods, not at random: branch "b1" and product "p7" give
    // "stk-b1-p7", and the same goods there give the same id again. A variant's id takes the place
    // of the product's.
    return bj::object{{"id", "stk-" + branchId + "-" + variantId.value_or(productId)},
                      {"branchId", branchId},
                      {"productId", productId},
                      {"variantId", variantId ? bj::value(*variantId) : bj::value(nullptr)},
                      {"quantity", quantity},
                      {"product", bj::object{{"id", productId},
                                             {"name", name ? *name : bj::value("")},
                                             {"sku", sku ? *sku : bj::value("")}}},
                      {"variant", std::move(variant)}};
}

} // namespace tandivo::standin
