/*
 * Builds the demo shop's categories, products and opening stock as JSON objects from a list
 * written in code. Each product in items() is an Item filled in by chained calls, and
 * demoCatalogue turns the list into JSON in order, so that a package can find its parts among the
 * products built before it. A second pass then writes stock for each branch from the same list and
 * the finished products, matched by position. Ids, SKUs and barcodes come from a product's place
 * in the list, so adding or removing an entry anywhere but at the end renumbers those after it.
 */
#include "demo_catalogue.h"

#include "demo_data.h"

#include <optional>
#include <utility>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Price tiers refer to these ids and demoPricingCategories publishes them, so both must use the
// same constants.
constexpr std::string_view kWholesale = "pc-wholesale";
constexpr std::string_view kTrade = "pc-trade";

struct Category
{
    const char *id;
    const char *name;
    const char *skuPrefix;
};

constexpr Category kBeverages{"cat-beverages", "Beverages", "BEV"};
constexpr Category kGroceries{"cat-groceries", "Groceries", "GRO"};
constexpr Category kBakery{"cat-bakery", "Bakery", "BAK"};
constexpr Category kHousehold{"cat-household", "Household", "HOU"};
constexpr Category kPersonalCare{"cat-personal-care", "Personal Care", "PER"};
constexpr Category kPharmacy{"cat-pharmacy", "Pharmacy", "PHA"};
constexpr Category kElectronics{"cat-electronics", "Electronics", "ELE"};
constexpr Category kClothing{"cat-clothing", "Clothing", "CLO"};
constexpr Category kServices{"cat-services", "Services", "SRV"};
// The published category list is made from this array, in this order. A category used by a product
// but left out here would appear on the product and not in the list.
constexpr Category kCategories[] = {kBeverages, kGroceries,   kBakery,   kHousehold, kPersonalCare,
                                    kPharmacy,  kElectronics, kClothing, kServices};

struct Variant
{
    std::string size;
    std::string colour;
    double priceDelta = 0;
};

// One demo product as written in the list below.
struct Item
{
    // Only the unit may be null, for things not sold by a unit; it becomes an empty string here
    // and null in the JSON. The name must not be null, since a std::string cannot be made from a
    // null pointer.
    Item(const char *name, Category category, double price, double cost, const char *unit)
        : name(name), category(category), price(price), cost(cost), unit(unit ? unit : "")
    {}
    // Like the setters after it, changes the item in place and returns it, so that calls can be
    // chained.
    Item &by(const char *b) { return brand = b, *this; }
    Item &vat() { return taxed = true, *this; }
    // Giving a shelf life also turns on expiry tracking in the product's JSON; there is no
    // separate switch.
    Item &expiry(int days) { return shelfLifeDays = days, *this; }
    // Giving a warranty, in months, is likewise what marks the product as tracked by serial
    // number.
    Item &serial(int months) { return warrantyMonths = months, *this; }
    Item &tier(std::string_view categoryId, double p, double minQty)
    {
        tiers.push_back({std::string(categoryId), p, minQty});
        return *this;
    }
    // The total is for the whole quantity, not for each piece: bundle(24, 126) means 24 bottles
    // for 126, or 5.25 each.
    Item &bundle(double minQty, double total) { return bundles.push_back({minQty, total}), *this; }
    // One variant per size in each colour ("" for none), colour by colour.
    Item &sizes(std::initializer_list<const char *> sizeList,
                std::initializer_list<const char *> colours = {""})
    {
        // Colours form the outer loop and this order fixes the variant numbers: for the polo
        // shirt, S to XL in navy are 1 to 4 and the same sizes in white 5 to 8.
        for (const char *colour : colours)
            for (const char *size : sizeList)
                variants.push_back({size, colour, 0});
        return *this;
    }
    // Works on the variants already there, so it must come after sizes(). It applies to the size
    // in every colour, and a size that is not found changes nothing.
    Item &surcharge(std::string_view size, double delta)
    {
        for (Variant &v : variants)
            if (v.size == size)
                v.priceDelta = delta;
        return *this;
    }
    // For an item with variants this is the quantity of each variant, not of all together.
    Item &stock(double n) { return onHand = n, *this; }
    Item &service() { return itemType = "SERVICE", onHand = 0, *this; }
    // Parts are given by product name and turned into ids in productJson, so each name must match
    // its product's exactly.
    Item &package(std::vector<std::pair<std::string, double>> parts)
    {
        itemType = "PACKAGE";
        components = std::move(parts);
        onHand = 0;
        return *this;
    }

    struct Tier
    {
        std::string categoryId;
        double price;
        double minQty;
    };

    std::string name;
    Category category;
    double price;
    double cost;
    std::string unit;
    std::string brand;
    bool taxed = false;
    // An empty optional means the product is not tracked this way, which is different from zero
    // days or months.
    std::optional<int> shelfLifeDays;
    std::optional<int> warrantyMonths;
    // Only STOCK items get a barcode, reorder levels and stock records; SERVICE and PACKAGE items
    // have none of these.
    std::string itemType = "STOCK";
    std::vector<Tier> tiers;
    std::vector<std::pair<double, double>> bundles;
    std::vector<Variant> variants;
    std::vector<std::pair<std::string, double>> components; // product name, quantity
    double onHand = 40;
};

std::vector<Item> items()
{
    std::vector<Item> v;
    // The reference returned points into the vector and holds only until the next add, which may
    // move the elements. Each chain must therefore finish within its own statement.
    auto add = [&v](const char *name, Category c, double price, double cost, const char *unit) -> Item & {
        return v.emplace_back(name, c, price, cost, unit);
    };
    // Single bottles cost 6.00; the wholesale category pays 5.40 from 12 bottles and the trade
    // category 5.70 from 6.
    add("Coca-Cola 500ml", kBeverages, 6.00, 4.20, "bottle")
        .by("Coca-Cola")
        .vat()
        .tier(kWholesale, 5.40, 12)
        .tier(kTrade, 5.70, 6)
        .bundle(24, 126)
        .stock(240);
    add("Fanta Orange 500ml", kBeverages, 6.00, 4.20, "bottle")
        .by("Coca-Cola")
        .vat()
        .tier(kWholesale, 5.40, 12)
        .tier(kTrade, 5.70, 6)
        .stock(180);
    add("Sprite 500ml", kBeverages, 6.00, 4.20, "bottle")
        .by("Coca-Cola")
        .vat()
        .tier(kWholesale, 5.40, 12)
        .stock(150);
    add("Malta Guinness 330ml", kBeverages, 9.00, 6.80, "bottle")
        .by("Guinness")
        .vat()
        .tier(kWholesale, 8.20, 24)
        .bundle(24, 192)
        .stock(96);
    add("Voltic Mineral Water 750ml", kBeverages, 3.50, 2.30, "bottle")
        .by("Voltic")
        .bundle(12, 36)
        .stock(300);
    add("Voltic Mineral Water 1.5L", kBeverages, 6.00, 4.00, "bottle").by("Voltic").bundle(6, 33).stock(120);
    add("Milo Chocolate Drink 400g", kBeverages, 48.00, 39.00, "tin").by("Nestle").expiry(365).stock(36);
    add("Nescafe Classic 200g", kBeverages, 65.00, 52.00, "jar").by("Nestle").expiry(540).stock(24);
    add("Lipton Yellow Label Tea 100 Bags", kBeverages, 38.00, 30.00, "box").by("Lipton").stock(30);
    add("Ceres Orange Juice 1L", kBeverages, 32.00, 25.00, "carton").by("Ceres").expiry(270).stock(48);
    add("Royal Aroma Jasmine Rice 5kg", kGroceries, 145.00, 118.00, "bag")
        .by("Royal Aroma")
        .tier(kWholesale, 135.00, 10)
        .tier(kTrade, 140.00, 5)
        .stock(60);
    add("Gino Tomato Paste 70g", kGroceries, 3.00, 2.10, "sachet").by("Gino").bundle(50, 135).stock(500);
    add("Frytol Vegetable Oil 1L", kGroceries, 42.00, 34.00, "bottle")
        .by("Frytol")
        .tier(kWholesale, 38.50, 12)
        .stock(72);
    add("Ideal Evaporated Milk 160g", kGroceries, 8.50, 6.50, "tin")
        .by("Ideal")
        .expiry(365)
        .bundle(48, 384)
        .stock(192);
    add("Peak Full Cream Milk Powder 400g", kGroceries, 62.00, 50.00, "tin").by("Peak").expiry(540).stock(40);
    add("Indomie Chicken Noodles 70g", kGroceries, 4.00, 2.80, "pack")
        .by("Indomie")
        .tier(kWholesale, 3.60, 40)
        .bundle(40, 140)
        .stock(400);
    add("St Louis Sugar Cubes 500g", kGroceries, 22.00, 17.00, "box").by("St Louis").stock(50);
    add("Titus Sardines 125g", kGroceries, 14.00, 10.50, "tin").by("Titus").expiry(720).stock(120);
    add("Gari Fine 1kg", kGroceries, 15.00, 11.00, "bag").stock(80);
    add("Golden Penny Spaghetti 500g", kGroceries, 16.00, 12.00, "pack").by("Golden Penny").stock(100);
    add("Maggi Star Seasoning Cubes 100pcs", kGroceries, 25.00, 19.00, "pack").by("Maggi").stock(60);
    add("Kellogg's Corn Flakes 500g", kGroceries, 55.00, 44.00, "box").by("Kellogg's").expiry(365).stock(20);
    add("Blue Band Margarine 250g", kGroceries, 18.00, 13.50, "tub").by("Blue Band").expiry(180).stock(45);
    add("Fresh Eggs Crate of 30", kGroceries, 75.00, 62.00, "crate").expiry(21).stock(25);
    add("Butter Bread Loaf", kBakery, 20.00, 14.00, "loaf").expiry(5).stock(30);
    add("Sugar Bread Loaf", kBakery, 18.00, 12.50, "loaf").expiry(5).stock(30);
    add("Omo Washing Powder 1kg", kHousehold, 35.00, 27.00, "bag").by("Omo").vat().stock(60);
    add("Key Soap Bar 200g", kHousehold, 7.00, 5.00, "bar").by("Key").vat().bundle(6, 39).stock(200);
    add("Sunlight Dishwashing Liquid 750ml", kHousehold, 25.00, 19.00, "bottle")
        .by("Sunlight")
        .vat()
        .stock(48);
    add("Softcare Toilet Tissue 10 Rolls", kHousehold, 45.00, 35.00, "pack").by("Softcare").vat().stock(40);
    add("Rambo Insecticide Spray 300ml", kHousehold, 38.00, 29.00, "can").by("Rambo").vat().stock(30);
    add("Duracell AA Batteries 4 Pack", kHousehold, 30.00, 22.00, "pack").by("Duracell").vat().stock(50);
    add("Mosquito Coils Box of 10", kHousehold, 12.00, 8.50, "box").vat().stock(70);
    add("Pepsodent Toothpaste 140g", kPersonalCare, 16.00, 12.00, "tube").by("Pepsodent").vat().stock(80);
    add("Geisha Beauty Soap 125g", kPersonalCare, 8.00, 6.00, "bar")
        .by("Geisha")
        .vat()
        .bundle(3, 21)
        .stock(150);
    add("Nivea Body Lotion 400ml", kPersonalCare, 72.00, 58.00, "bottle").by("Nivea").vat().stock(24);
    add("Always Ultra Pads 8", kPersonalCare, 22.00, 16.50, "pack").by("Always").vat().stock(60);
    add("Vaseline Petroleum Jelly 250ml", kPersonalCare, 28.00, 21.00, "jar").by("Vaseline").vat().stock(36);
    add("Paracetamol 500mg Tablets x24", kPharmacy, 10.00, 6.00, "pack").expiry(1095).stock(100);
    add("Vitamin C 1000mg Effervescent x20", kPharmacy, 35.00, 26.00, "tube").expiry(730).stock(40);
    add("Oral Rehydration Salts Sachet", kPharmacy, 2.50, 1.50, "sachet").expiry(730).stock(200);
    add("Dettol Antiseptic Liquid 500ml", kPharmacy, 45.00, 35.00, "bottle")
        .by("Dettol")
        .vat()
        .expiry(1095)
        .stock(30);
    add("Tecno Spark 10 Smartphone", kElectronics, 1650.00, 1380.00, "piece")
        .by("Tecno")
        .vat()
        .serial(12)
        .stock(8);
    add("Samsung Galaxy A14", kElectronics, 1990.00, 1700.00, "piece")
        .by("Samsung")
        .vat()
        .serial(12)
        .stock(6);
    add("itel it2163 Feature Phone", kElectronics, 180.00, 140.00, "piece")
        .by("itel")
        .vat()
        .serial(6)
        .stock(15);
    add("Oraimo FreePods 4 Earbuds", kElectronics, 320.00, 250.00, "piece")
        .by("Oraimo")
        .vat()
        .serial(6)
        .stock(12);
    add("Oraimo Power Bank 20000mAh", kElectronics, 260.00, 200.00, "piece").by("Oraimo").vat().stock(20);
    add("USB-C Fast Charger 20W", kElectronics, 85.00, 60.00, "piece").vat().stock(35);
    // Four sizes in two colours make eight variants, so a stock of 6 puts 48 shirts in the first
    // branch. Both XL variants carry the surcharge of 10.
    add("Men's Polo Shirt", kClothing, 120.00, 80.00, "piece")
        .vat()
        .sizes({"S", "M", "L", "XL"}, {"Navy", "White"})
        .surcharge("XL", 10)
        .stock(6);
    add("Ladies' Ankara Print Dress", kClothing, 250.00, 170.00, "piece")
        .vat()
        .sizes({"S", "M", "L"})
        .stock(5);
    add("Canvas Sneakers", kClothing, 180.00, 120.00, "pair")
        .vat()
        .sizes({"41", "42", "43", "44"}, {"Black"})
        .surcharge("44", 15)
        .stock(4);
    // Must stay below the products it contains, because parts are looked up only among those
    // already built.
    add("Breakfast Hamper", kGroceries, 160.00, 0, "piece")
        .package({{"Milo Chocolate Drink 400g", 1},
                  {"Peak Full Cream Milk Powder 400g", 1},
                  {"Lipton Yellow Label Tea 100 Bags", 1},
                  {"Blue Band Margarine 250g", 1},
                  {"Butter Bread Loaf", 2}});
    add("Home Delivery Accra", kServices, 25.00, 0, nullptr).service();
    return v;
}

// The prefix and n with leading zeros to `width` digits.
std::string numbered(std::string_view prefix, size_t n, size_t width)
{
    std::string digits = std::to_string(n);
    // The test keeps the unsigned subtraction from wrapping; a number longer than the width is
    // kept whole, not cut.
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return std::string(prefix) + digits;
}

// Ghana's GS1 prefix 603, a demo company number and the item number.
std::string barcodeOf(size_t n)
{
    // Seven fixed digits and five for the item make the twelve that an EAN-13 check digit is
    // worked out from. Item 1 gives 603987600001, and the check digit 6 completes it. A number
    // above 99,999 would make the body too long.
    std::string body = "6039876" + numbered("", n, 5);
    return body + ean13CheckDigit(body);
}

// Empty text in the list stands for "not given" and goes out as null.
bj::value textOrNull(const std::string &s)
{
    return s.empty() ? bj::value(nullptr) : bj::value(s);
}

bj::value numberOrNull(const std::optional<int> &n)
{
    return n ? bj::value(*n) : bj::value(nullptr);
}

bj::object categoryOf(Category c)
{
    return bj::object{{"id", c.id}, {"name", c.name}};
}

// A finished product kept with its id, both for packages that look for their parts and for the
// stock pass.
struct Built
{
    std::string id;
    bj::object json;
};

// Takes the products finished so far as `earlier`; it only reads them, and the caller appends the
// new one after this returns.
bj::object productJson(const Item &item, const std::string &id, const std::string &sku, size_t number,
                       const std::vector<Built> &earlier)
{
    const bj::object tax = demoTax();
    bj::array variants;
    for (size_t i = 0; i < item.variants.size(); ++i) {
        const Variant &v = item.variants[i];
        // The variant's id and SKU extend the product's: the first polo shirt variant is
        // prod-049-v01 with SKU CLO-049-S-Navy. Without a colour the last part is dropped, as in
        // CLO-050-S for the dress.
        variants.push_back(bj::object{{"id", id + numbered("-v", i + 1, 2)},
                                      {"productId", id},
                                      {"size", textOrNull(v.size)},
                                      {"colour", textOrNull(v.colour)},
                                      {"sku", sku + "-" + v.size + (v.colour.empty() ? "" : "-" + v.colour)},
                                      {"priceDelta", v.priceDelta}});
    }
    bj::array tiers;
    for (const Item::Tier &t : item.tiers)
        tiers.push_back(
            bj::object{{"pricingCategoryId", t.categoryId}, {"price", t.price}, {"minQty", t.minQty}});
    bj::array bundles;
    for (const auto &[minQty, total] : item.bundles)
        bundles.push_back(bj::object{{"minQty", minQty}, {"price", total}});
    bj::array barcodes;
    // One barcode per product, shared by its variants.
    if (item.itemType == "STOCK")
        barcodes.push_back(bj::object{{"barcode", barcodeOf(number)}});
    bj::array components;
    // Every part is compared by name with all earlier products. A name without a match adds no
    // component and raises no error, so a misspelt part simply goes missing from the package.
    for (const auto &[name, quantity] : item.components) {
        for (const Built &b : earlier) {
            if (b.json.at("name").as_string() == name) {
                components.push_back(bj::object{{"componentProductId", b.id},
                                                {"quantity", quantity},
                                                {"component", bj::object{{"id", b.id}, {"name", name}}}});
            }
        }
    }
    const bool trackExpiry = item.shelfLifeDays.has_value();
    // Tax is given twice, as an id and as the whole object, and both are null for an untaxed
    // product. The tracking flags follow from whether a shelf life or warranty was set, and the
    // lists built above are moved in, so they must not be used afterwards.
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

// Pass a null variant for a product that has none; the variant fields are then null and the
// record's id is made from the product's.
bj::object stockJson(const std::string &branchId, const Built &product, const bj::object *variant,
                     double quantity)
{
    std::string id = "stk-" + branchId + "-" + product.id;
    bj::value variantId = nullptr;
    bj::value variantView = nullptr;
    if (variant) {
        variantId = variant->at("id");
        // The variant's id takes the place of the product's, so that every variant has its own
        // record in a branch. It already begins with the product id, as in prod-049-v01.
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

bj::object demoTax()
{
    return bj::object{{"id", "tax-vat"}, {"name", "VAT"}, {"rate", 15}, {"isDefault", true}};
}

bj::array demoPricingCategories()
{
    return bj::array{bj::object{{"id", kWholesale}, {"name", "Wholesale"}},
                     bj::object{{"id", kTrade}, {"name", "Trade"}}};
}

// The order of branchIds matters, as the first branch gets the larger stock. With no branches,
// categories and products are still returned, and the stock list is empty.
DemoCatalogue demoCatalogue(const std::vector<std::string> &branchIds)
{
    DemoCatalogue out;
    for (const Category &c : kCategories)
        out.categories.push_back(bj::object{{"id", c.id}, {"name", c.name}, {"parentId", nullptr}});

    std::vector<Built> built;
    const std::vector<Item> list = items();
    // Ids and SKUs count from 1 through the whole list, not per category: the first bakery product
    // is the 25th entry, so it is prod-025 with SKU BAK-025.
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string id = numbered("prod-", i + 1, 3);
        const std::string sku = numbered(std::string(list[i].category.skuPrefix) + "-", i + 1, 3);
        // The product is built in full before push_back changes the vector, so productJson sees
        // only the entries before this one.
        built.push_back({id, productJson(list[i], id, sku, i + 1, built)});
        out.products.push_back(built.back().json);
    }

    // The first branch holds the full stock, every other one half of it.
    for (size_t b = 0; b < branchIds.size(); ++b) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].itemType != "STOCK")
                continue;
            // Half is rounded down to whole pieces: 15 phones in the first branch become 7 in each
            // other one.
            const double quantity = b == 0 ? list[i].onHand : double(int(list[i].onHand / 2));
            // Relies on built and list having the same length and order, so position i is the same
            // product in both.
            const bj::array &variants = built[i].json.at("variants").as_array();
            if (variants.empty())
                out.stockItems.push_back(stockJson(branchIds[b], built[i], nullptr, quantity));
            // Each variant receives the full quantity, not a share: the dress, with a stock of 5,
            // has three records of 5 in the first branch and three of 2 in the others.
            for (const bj::value &v : variants)
                out.stockItems.push_back(stockJson(branchIds[b], built[i], &v.as_object(), quantity));
        }
    }
    return out;
}

} // namespace tandivo::standin
