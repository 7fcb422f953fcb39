/*
 * Defines the vocabulary in which the demo goods are written: fixed categories and tier ids, and a
 * product type whose setters return the object itself so that calls can be chained. The
 * constructor takes what a product cannot do without, and the setters fill in the rest over the
 * defaults of the fields. Most setters may come in any order, but surcharge() needs the variants
 * made by sizes(), and service() and package() reset the stock to 0, which a later stock() would
 * overwrite.
 */
#pragma once

// What the demo shop sells, as written by hand: categories, products with
// their variants, price tiers, bundles and opening stock.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tandivo::standin {

inline constexpr std::string_view kWholesale = "pc-wholesale";
inline constexpr std::string_view kTrade = "pc-trade";

// Holds plain pointers, which the constants below point at string literals, so copying a category
// into a product is cheap and leaves nothing to free.
struct DemoCategory
{
    const char *id;
    const char *name;
    const char *skuPrefix;
};

inline constexpr DemoCategory kBeverages{"cat-beverages", "Beverages", "BEV"};
inline constexpr DemoCategory kGroceries{"cat-groceries", "Groceries", "GRO"};
inline constexpr DemoCategory kBakery{"cat-bakery", "Bakery", "BAK"};
inline constexpr DemoCategory kHousehold{"cat-household", "Household", "HOU"};
inline constexpr DemoCategory kPersonalCare{"cat-personal-care", "Personal Care", "PER"};
inline constexpr DemoCategory kPharmacy{"cat-pharmacy", "Pharmacy", "PHA"};
inline constexpr DemoCategory kElectronics{"cat-electronics", "Electronics", "ELE"};
inline constexpr DemoCategory kClothing{"cat-clothing", "Clothing", "CLO"};
inline constexpr DemoCategory kServices{"cat-services", "Services", "SRV"};
// Lists the constants above a second time; a new category has to be added here as well to be found
// by a walk over this array.
inline constexpr DemoCategory kCategories[] = {kBeverages, kGroceries,   kBakery,   kHousehold, kPersonalCare,
                                               kPharmacy,  kElectronics, kClothing, kServices};

struct DemoVariant
{
    std::string size;
    std::string colour;
    double priceDelta = 0;
};

// One demo product as written in the list below.
struct DemoItem
{
    // The unit may be null and then becomes an empty string; the name may not, as a std::string is
    // built from it directly.
    DemoItem(const char *name, DemoCategory category, double price, double cost, const char *unit)
        : name(name), category(category), price(price), cost(cost), unit(unit ? unit : "")
    {}
    DemoItem &by(const char *b) { return brand = b, *this; }
    DemoItem &vat() { return taxed = true, *this; }
    DemoItem &expiry(int days) { return shelfLifeDays = days, *this; }
    DemoItem &serial(int months) { return warrantyMonths = months, *this; }
    // Appends, so a product can hold several tiers; a second call with the same id adds another
    // entry and does not replace the first.
    DemoItem &tier(std::string_view categoryId, double p, double minQty)
    {
        tiers.push_back({std::string(categoryId), p, minQty});
        return *this;
    }
    DemoItem &bundle(double minQty, double total) { return bundles.push_back({minQty, total}), *this; }
    // One variant per size in each colour ("" for none), colour by colour.
    DemoItem &sizes(std::initializer_list<const char *> sizeList,
                    std::initializer_list<const char *> colours = {""})
    {
        for (const char *colour : colours)
            for (const char *size : sizeList)
                variants.push_back({size, colour, 0});
        return *this;
    }
    // Sets the difference and does not add to it, in each colour of that size. A size that no
    // variant has changes nothing.
    DemoItem &surcharge(std::string_view size, double delta)
    {
        for (DemoVariant &v : variants)
            if (v.size == size)
                v.priceDelta = delta;
        return *this;
    }
    DemoItem &stock(double n) { return onHand = n, *this; }
    DemoItem &service() { return itemType = "SERVICE", onHand = 0, *this; }
    // Replaces the parts of an earlier call, while tier() and bundle() append.
    DemoItem &package(std::vector<std::pair<std::string, double>> parts)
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
    DemoCategory category;
    double price;
    double cost;
    std::string unit;
    std::string brand;
    bool taxed = false;
    std::optional<int> shelfLifeDays;
    std::optional<int> warrantyMonths;
    std::string itemType = "STOCK";
    std::vector<Tier> tiers;
    // Pairs of minimum quantity and total price: {24, 126} means 24 pieces for 126 together.
    std::vector<std::pair<double, double>> bundles;
    std::vector<DemoVariant> variants;
    std::vector<std::pair<std::string, double>> components; // product name, quantity
    // Applies to an item for which neither stock(), service() nor package() is called.
    double onHand = 40;
};

// Every demo product, in the order of their ids.
std::vector<DemoItem> demoItems();

} // namespace tandivo::standin
