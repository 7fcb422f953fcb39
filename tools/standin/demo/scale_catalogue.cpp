// The catalogue and the customers at shop size (demo_scale.h): generated
// products of the demo's shape, stocked at every branch, and half as many
// customers.
#include "demo_catalogue.h"
#include "demo_data.h"
#include "demo_scale.h"
#include "json_members.h"

#include <string>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Fills up with zeros on the left; a number already longer than the width is kept whole, not cut.
std::string padded(size_t n, size_t width)
{
    std::string digits = std::to_string(n);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

// EAN-13 codes of their own range (the hand-written products use 6039876...).
std::string scaleBarcode(size_t n)
{
    // Four fixed digits and eight of the number make the twelve that the check digit is worked out
    // from, 13 in all. Product 42 has the body 603100000042. Numbers must stay below 100 million,
    // far above the largest shop allowed.
    const std::string body = "6031" + padded(n, 8);
    return body + ean13CheckDigit(body);
}

// Product `n` made from `model`: new id, SKU, name, barcode and variant ids.
bj::object productFrom(const bj::object &model, size_t n)
{
    // Starts from a full copy, so prices, type and all else not set below are the model's. What
    // identifies the product is replaced, or the copies would clash with the model and with one
    // another.
    bj::object p = model;
    const std::string id = scaleProductId(n);
    const std::string sku = "GEN-" + padded(n, 7);
    p["id"] = id;
    p["sku"] = sku;
    p["name"] = textMember(model, "name").value_or("Item") + " #" + std::to_string(n);
    bj::array barcodes;
    barcodes.push_back(bj::object{{"barcode", scaleBarcode(n)}});
    p["barcodes"] = std::move(barcodes);
    // A reference into the copy, so the variants are changed in place. Those of product 42 get ids
    // such as prod-s0000042-v01 and SKUs such as GEN-0000042-1; a model without variants leaves
    // the loop idle.
    bj::array &variants = p["variants"].as_array();
    for (size_t i = 0; i < variants.size(); ++i) {
        bj::object &v = variants[i].as_object();
        v["id"] = id + "-v" + padded(i + 1, 2);
        v["productId"] = id;
        v["sku"] = sku + "-" + std::to_string(i + 1);
    }
    return p;
}

// Stocks a product at the given branches: one item for a variant, or a single item for the product
// itself when it has none. The product must already have its final ids, because the stock items
// copy them.
void putStock(StandinStore &store, const std::vector<std::string> &branches, const bj::object &product)
{
    const std::string productId = textMember(product, "id").value_or("");
    const bj::object view{{"id", productId}, {"name", product.at("name")}, {"sku", product.at("sku")}};
    const bj::array &variants = product.at("variants").as_array();
    for (size_t b = 0; b < branches.size(); ++b) {
        // The first branch holds 40 of an item and the others 20. A product with two variants at
        // three branches thus gets six items and 160 pieces in all.
        const double quantity = b == 0 ? 40 : 20;
        // A null variant stands for the product as a whole: its id then ends the stock item's id,
        // and the variant members are null.
        const auto put = [&](const bj::object *variant) {
            const std::string variantId = variant ? textMember(*variant, "id").value_or("") : "";
            store.putStockItem(
                bj::object{{"id", "stk-" + branches[b] + "-" + (variant ? variantId : productId)},
                           {"branchId", branches[b]},
                           {"productId", productId},
                           {"variantId", variant ? bj::value(variantId) : bj::value(nullptr)},
                           {"quantity", quantity},
                           {"product", view},
                           {"variant", variant ? bj::value(bj::object{{"id", variantId},
                                                                      {"size", variant->at("size")},
                                                                      {"colour", variant->at("colour")}})
                                               : bj::value(nullptr)}});
        };
        if (variants.empty())
            put(nullptr);
        for (const bj::value &v : variants)
            put(&v.as_object());
    }
}

void addProducts(StandinStore &store, size_t from, size_t to)
{
    // Read from the store, so the branches have to be there before the products grow; without
    // branches the products get no stock.
    std::vector<std::string> branches;
    for (const bj::value &b : store.records("branch"))
        branches.push_back(textMember(b.as_object(), "id").value_or(""));
    // The hand-written goods that stand alone (no package of other products).
    std::vector<bj::object> models;
    // Other item types are passed over, as a copy of a package would still point to the products
    // of its model. At least one STOCK product is needed, since the models are then used in turn.
    for (const bj::value &p : demoCatalogue(branches).products) {
        if (textMember(p.as_object(), "itemType").value_or("") == "STOCK")
            models.push_back(p.as_object());
    }
    for (size_t n = from; n <= to; ++n) {
        // Goes round the models: with 10 of them, products 1 and 11 come from the first. The model
        // depends on the number alone, so a later run carries on the same pattern while the demo
        // catalogue stays the same.
        const bj::object p = productFrom(models[(n - 1) % models.size()], n);
        store.putRecord("product", p);
        putStock(store, branches, p);
    }
}

// Everything that differs is worked out from the number, so a customer comes out the same in any
// run. Number 1234 gives cust-s001234 and the phone +233 24 001 234; every tenth is a company. Six
// digits suffice, as the largest shop has 500,000 customers.
bj::object customerNumber(size_t n)
{
    const std::string digits = padded(n, 6);
    return bj::object{{"id", "cust-s" + digits},
                      {"name", "Customer " + digits},
                      {"type", n % 10 == 0 ? "Company" : "Individual"},
                      {"companyName", nullptr},
                      {"phone", "+233 24 " + digits.substr(0, 3) + " " + digits.substr(3)},
                      {"mobile", nullptr},
                      {"whatsappNumber", nullptr},
                      {"email", "customer" + digits + "@example.com"},
                      {"website", nullptr},
                      {"loyaltyPoints", 0},
                      {"address", nullptr},
                      {"city", "Accra"},
                      {"region", nullptr},
                      {"country", "Ghana"},
                      {"taxId", nullptr},
                      {"notes", nullptr},
                      {"creditLimit", 0},
                      {"pricingCategoryId", nullptr}};
}

void addCustomers(StandinStore &store, size_t from, size_t to)
{
    for (size_t n = from; n <= to; ++n)
        store.putRecord("customer", customerNumber(n));
}

// The notes of how many were made are those of stores an older stand-in grew.
const ScaleFamilyRegistration kProducts{{.name = "products",
                                         .stage = ScaleStage::catalogue,
                                         .sizeFor = [](size_t products) { return products; },
                                         .grow = addProducts,
                                         .countKey = "demo-scale"}};
// One customer for two products, rounded down. It has a count of its own, so customers grow on
// independently of the products.
const ScaleFamilyRegistration kCustomers{{.name = "customers",
                                          .stage = ScaleStage::parties,
                                          .sizeFor = [](size_t products) { return products / 2; },
                                          .grow = addCustomers,
                                          .countKey = "demo-scale-customers"}};

} // namespace

// Other families build product ids with this too, and stores grown earlier hold them, so the form
// has to stay as it is. Product 42 is prod-s0000042, and seven digits hold the largest shop's
// 1,000,000.
std::string scaleProductId(size_t n)
{
    return "prod-s" + padded(n, 7);
}

} // namespace tandivo::standin
