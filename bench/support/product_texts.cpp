/*
 * Builds a fixed list of JSON texts on the first request and hands the same list to later callers.
 * One generator with a constant seed runs through the products in index order, and each product
 * takes a varying number of draws from it. The texts therefore depend on the order and number of
 * draws: one added or dropped in a product shifts the random fields of those after it.
 */
#include "product_texts.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <cstdint>

namespace tandivo::bench {

namespace {

namespace bj = boost::json;
namespace json = tandivo::json;

// A small deterministic generator, so every run parses the same texts.
struct Rng
{
    // The state must not be zero: shifts and xors would keep it there and every draw would be 0.
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 11);
    }
    // Gives 0 to n - 1; n must be positive, since the remainder by zero is undefined.
    int below(int n) { return int(next() % uint32_t(n)); }
    // Whole cents from 0.00 to 999.99; a draw of 12345 gives 123.45.
    double money() { return double(below(100000)) / 100.0; }
};

// One realistic product as the service sends it: about 35 members, some given
// as numeric text, a few variants, price levels, bundles and barcodes.
std::string productText(int i, Rng &rng)
{
    static const char *const sizes[] = {"S", "M", "L", "XL"};
    static const char *const colours[] = {"Red", "Blue", "Black", ""};
    // Counting from 100000 keeps the ids equally wide, prd_100000 to prd_199999, so they sort as
    // text in index order.
    const std::string id = "prd_" + std::to_string(100000 + i);
    bj::object o;
    o["id"] = id;
    o["sku"] = "SKU-" + std::to_string(i);
    o["name"] = "Product number " + std::to_string(i) + " with a longer display name";
    o["description"] = rng.below(3)
                           ? bj::value("A plain description of the product, one or two sentences long.")
                           : bj::value(nullptr);
    // About one product in four carries this price as text, so a reader must take both forms. Only
    // the chosen branch draws, which makes it two draws either way.
    o["basePrice"] = rng.below(4) ? bj::value(rng.money()) : bj::value(json::formatDouble(rng.money()));
    o["costPrice"] = rng.money();
    o["categoryId"] = "cat_" + std::to_string(rng.below(40));
    o["category"] = bj::object{{"id", "cat_1"}, {"name", "Household goods"}, {"parentId", nullptr}};
    // The second draw happens only when the first gives 1, so from here on products differ in how
    // many draws they use.
    o["shelfLifeDays"] = rng.below(2) ? bj::value(rng.below(400)) : bj::value(nullptr);
    // A closed port of this machine: a till that shows them fetches nothing from elsewhere.
    o["imageUrl"] = "https://127.0.0.1:9/img/" + id + ".jpg";
    o["itemType"] = "STOCK";
    o["supplierName"] = "Supplier " + std::to_string(rng.below(200));
    o["unit"] = rng.below(2) ? "pcs" : "kg";
    o["binLocation"] = "A-" + std::to_string(rng.below(50));
    o["minLevel"] = rng.below(20);
    o["reorderQty"] = std::to_string(rng.below(100));
    o["notes"] = nullptr;
    o["printOnInvoice"] = true;
    o["trackExpiry"] = rng.below(5) == 0;
    o["trackSerial"] = rng.below(10) == 0;
    o["warrantyMonths"] = rng.below(3) ? bj::value(nullptr) : bj::value(12);
    o["canRent"] = false;
    o["rentalPricePerDay"] = nullptr;
    o["rentalUnits"] = 1;
    o["prepStationId"] = nullptr;
    o["isIngredient"] = false;
    o["isPackage"] = false;
    o["taxId"] = "tax_vat";
    o["tax"] = bj::object{{"id", "tax_vat"}, {"name", "VAT"}, {"rate", "15"}};
    o["sellOnline"] = true;
    o["brand"] = "Brand " + std::to_string(rng.below(30));
    o["shortDescription"] = "Short text";
    o["weightKg"] = double(rng.below(5000)) / 1000.0;
    o["lengthCm"] = rng.below(100);
    o["widthCm"] = "12.5";
    o["heightCm"] = nullptr;
    o["createdAt"] = "2024-05-01T10:00:00.000Z";
    o["updatedAt"] = "2024-06-01T10:00:00.000Z";

    bj::array variants;
    // The count is drawn once, before the loop, and is 0 to 3, so sizes[v] stays inside its array
    // and no size repeats within a product.
    for (int v = 0, n = rng.below(4); v < n; ++v)
        variants.push_back(bj::object{{"id", id + "_v" + std::to_string(v)},
                                      {"productId", id},
                                      {"size", sizes[v]},
                                      {"colour", colours[rng.below(4)]},
                                      {"sku", "SKU-" + std::to_string(i) + "-" + sizes[v]},
                                      {"priceDelta", rng.below(3) ? 0.0 : 2.5}});
    o["variants"] = std::move(variants);

    bj::array levels;
    // Minimum quantities run 1, 5, 10. With three levels the first and third share tier_0, which
    // then has one price from 1 unit and one from 10, while tier_1 has one from 5.
    for (int l = 0, n = rng.below(4); l < n; ++l)
        levels.push_back(bj::object{{"id", "pl_" + std::to_string(l)},
                                    {"pricingCategoryId", "tier_" + std::to_string(l % 2)},
                                    {"price", rng.money()},
                                    {"minQty", l == 0 ? 1 : 5 * l}});
    o["priceListItems"] = std::move(levels);

    bj::array bundles;
    if (rng.below(3) == 0)
        bundles.push_back(bj::object{{"minQty", 3}, {"price", "20.00"}});
    o["bundlePrices"] = std::move(bundles);

    bj::array barcodes;
    // The first barcode is a plain string and the optional second an object, so one array can mix
    // both shapes: product 42 gets "6001000000042" and, if the next draw is 1, an object holding
    // "5042".
    barcodes.emplace_back(std::to_string(6001000000000ll + i));
    if (rng.below(2))
        barcodes.push_back(
            bj::object{{"id", "bc_" + std::to_string(i)}, {"barcode", std::to_string(5000 + i)}});
    o["barcodes"] = std::move(barcodes);
    o["packageItems"] = bj::array();
    return json::writeJson(o);
}

} // namespace

const std::vector<std::string> &productTexts()
{
    // Initialised once even when several threads ask at the same moment; the returned reference
    // stays valid until static objects are destroyed at exit.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        out.reserve(productCount);
        Rng rng;
        for (int i = 0; i < productCount; ++i)
            out.push_back(productText(i, rng));
        return out;
    }();
    return all;
}

} // namespace tandivo::bench
