/*
 * Turns spreadsheet rows into created or updated products, taking them one at a time. Each row is
 * first read in full into either a request or a complaint, and only a request goes on to change
 * the store. A row is applied before the next is read, so a later row with the same SKU updates
 * what an earlier one made. The tiers are loaded once at the start, since their names decide which
 * price headings are known. A record of the batch is stored after the last row.
 */
#include "product_import.h"

#include "json_members.h"
#include "product_records.h"
#include "text_rules.h"

#include <algorithm>
#include <array>
#include <variant>

namespace tandivo::standin {

namespace bj = boost::json;

namespace {

// Compared exactly, so headings must arrive in lower case. A column that is read below but not
// named here would be reported as ignored.
constexpr std::array<std::string_view, 10> kProductColumns{
    "sku",      "name",    "category", "costprice", "retailprice",
    "quantity", "barcode", "unit",     "brand",     "sellonline"};

// A tier named "Wholesale" is read from the columns "price_wholesale" and "minqty_wholesale".
struct Tier
{
    std::string id;
    std::string heading; // the tier's name lower-cased
};

// Either cell may be blank; a blank one leaves the stored value of an existing level as it is.
struct TierCells
{
    std::string id;
    std::optional<double> price;
    std::optional<double> minQty;
};

// What one row asks for, read before anything is changed.
struct RowRequest
{
    std::string sku;
    std::string name;
    // Empty means a blank cell, which is not the same as 0: a blank keeps the stored cost, a 0
    // overwrites it.
    std::optional<double> cost;
    std::optional<double> retail;
    std::optional<double> quantity;
    std::optional<bool> sellOnline;
    std::vector<TierCells> tiers;
};

// A refused row adds only to the errors. The two "without" counts cover created products, not
// updated ones.
struct ProductTotals
{
    int created = 0;
    int updated = 0;
    int withoutPrice = 0;
    int withoutCost = 0;
    int categoriesCreated = 0;
    bj::array errors;
};

std::vector<Tier> tiersOf(StandinStore &store)
{
    std::vector<Tier> tiers;
    for (const bj::value &v : store.records("pricing_category")) {
        const bj::object &o = v.as_object();
        tiers.push_back({textMember(o, "id").value_or(""), lowerText(textMember(o, "name").value_or(""))});
    }
    return tiers;
}

// Reads a number cell; false (with the complaint) when it is not blank and not a number.
bool readNumber(const ImportRow &row, std::string_view heading, std::optional<double> &out,
                std::string &complaint)
{
    const std::string text = row.cell(heading);
    // A blank cell is no complaint and leaves `out` empty, which callers read as "not given".
    if (text.empty())
        return true;
    out = sheetNumber(text);
    // A negative number gets the same complaint as text that is no number; 0 is accepted.
    if (!out || *out < 0) {
        complaint = std::string(heading) + ": \"" + text + "\" is not a number of at least 0.";
        return false;
    }
    return true;
}

// No value means the text is neither; the caller has ruled out a blank cell, so it can treat that
// as an error.
std::optional<bool> yesNo(const std::string &text)
{
    const std::string t = lowerText(text);
    if (t == "yes" || t == "y" || t == "true" || t == "1")
        return true;
    if (t == "no" || t == "n" || t == "false" || t == "0")
        return false;
    return std::nullopt;
}

// Stops at the first problem, so a row yields one complaint at most. Category, unit, brand and
// barcode are not checked here: they are plain text, which apply() takes straight from the row.
std::variant<RowRequest, std::string> readRow(StandinStore &store, const ImportRow &row,
                                              const std::vector<Tier> &tiers)
{
    RowRequest r;
    r.sku = row.cell("sku");
    r.name = row.cell("name");
    if (r.sku.empty())
        return std::string("SKU is required.");
    // The name may be left out when the SKU is stored already, which includes a product made by an
    // earlier row of the same import.
    if (r.name.empty() && !productBySku(store, r.sku))
        return std::string("Name is required for a new product.");
    std::string complaint;
    if (!readNumber(row, "costprice", r.cost, complaint) ||
        !readNumber(row, "retailprice", r.retail, complaint) ||
        !readNumber(row, "quantity", r.quantity, complaint))
        return complaint;
    if (const std::string text = row.cell("sellonline"); !text.empty()) {
        r.sellOnline = yesNo(text);
        if (!r.sellOnline)
            return "sellonline: \"" + text + "\" is not yes or no.";
    }
    for (const Tier &tier : tiers) {
        TierCells cells{tier.id, {}, {}};
        if (!readNumber(row, "price_" + tier.heading, cells.price, complaint) ||
            !readNumber(row, "minqty_" + tier.heading, cells.minQty, complaint))
            return complaint;
        // A tier with both cells blank is left out, so the product's level for it is not touched.
        if (cells.price || cells.minQty)
            r.tiers.push_back(std::move(cells));
    }
    return r;
}

// The product holds the category twice, as an id and as a small copy with its name; both are set
// together so that they agree. The copy takes the stored spelling: "drinks" in a cell becomes
// "Drinks" if that is the record found.
void setCategory(StandinStore &store, bj::object &product, const std::string &name, ProductTotals &totals)
{
    std::optional<bj::object> category = recordByName(store, "category", name);
    if (!category) {
        category = bj::object{{"id", newRecordId("cat-")}, {"name", name}, {"parentId", nullptr}};
        // Stored at once, so the next row with this name finds it and the category is created and
        // counted only once.
        store.putRecord("category", *category);
        ++totals.categoriesCreated;
    }
    product["categoryId"] = category->at("id");
    product["category"] = bj::object{{"id", category->at("id")}, {"name", category->at("name")}};
}

// The member as a list, made an empty one when it is not.
bj::array &arrayMember(bj::object &o, std::string_view key)
{
    // Indexing adds a null member when the key is absent; that, or any other value that is no
    // list, is replaced by an empty one.
    bj::value &slot = o[key];
    if (!slot.is_array())
        slot.emplace_array();
    return slot.as_array();
}

// Changes the first level of the tier in place, touching only what the cells give. Without such a
// level a price adds one, with a minimum quantity of 1 unless given; a minimum quantity alone adds
// nothing.
void setTier(bj::object &product, const TierCells &cells)
{
    bj::array &levels = arrayMember(product, "priceListItems");
    for (bj::value &level : levels) {
        bj::object &l = level.as_object();
        if (textMember(l, "pricingCategoryId") == cells.id) {
            if (cells.price)
                l["price"] = *cells.price;
            if (cells.minQty)
                l["minQty"] = *cells.minQty;
            return;
        }
    }
    if (cells.price)
        levels.push_back(bj::object{
            {"pricingCategoryId", cells.id}, {"price", *cells.price}, {"minQty", cells.minQty.value_or(1)}});
}

void addBarcode(bj::object &product, const std::string &code)
{
    bj::array &codes = arrayMember(product, "barcodes");
    for (const bj::value &c : codes) {
        const bj::object *o = c.if_object();
        // Compared exactly, so importing the same sheet again does not add the code twice.
        if (o && textMember(*o, "barcode") == code)
            return;
    }
    codes.push_back(bj::object{{"barcode", code}});
}

// Stock of the product as a whole, hence the null variant. The product must already have its id,
// name and SKU.
void openingStock(StandinStore &store, const bj::object &product, const std::string &branchId,
                  double quantity)
{
    store.putStockItem(bj::object{
        {"id", newRecordId("stock-")},
        {"branchId", branchId},
        {"productId", product.at("id")},
        {"variantId", nullptr},
        {"quantity", quantity},
        {"product",
         bj::object{{"id", product.at("id")}, {"name", product.at("name")}, {"sku", product.at("sku")}}},
        {"variant", nullptr},
    });
}

// Expects a request that readRow() accepted: a product not found by its SKU then has a name.
void apply(StandinStore &store, const ImportRow &row, const RowRequest &r, const std::string &branchId,
           ProductTotals &totals)
{
    std::optional<bj::object> found = productBySku(store, r.sku);
    const bool isNew = !found;
    bj::object product = isNew ? newProductRecord(newRecordId("prod-"), r.sku, r.name, r.retail.value_or(0),
                                                  r.cost.value_or(0), "STOCK")
                               : std::move(*found);
    if (!r.name.empty())
        product["name"] = r.name;
    if (r.retail)
        product["basePrice"] = *r.retail;
    if (r.cost)
        product["costPrice"] = *r.cost;
    if (const std::string category = row.cell("category"); !category.empty())
        setCategory(store, product, category, totals);
    for (const char *key : {"unit", "brand"}) {
        if (const std::string text = row.cell(key); !text.empty())
            product[key] = text;
    }
    if (r.sellOnline)
        product["sellOnline"] = *r.sellOnline;
    if (const std::string code = row.cell("barcode"); !code.empty())
        addBarcode(product, code);
    for (const TierCells &cells : r.tiers)
        setTier(product, cells);
    // Stored before the opening stock, which refers to the product by its id.
    store.putRecord("product", product);

    // An existing product ends here: its quantity cell was checked as a number but does not change
    // the stock.
    if (!isNew) {
        ++totals.updated;
        return;
    }
    ++totals.created;
    // Counts blank cells, so a new product with a retail price of 0 typed in is not counted as
    // without a price.
    totals.withoutPrice += r.retail ? 0 : 1;
    totals.withoutCost += r.cost ? 0 : 1;
    // A quantity of 0 still makes a stock item; a blank cell makes none.
    if (r.quantity && !branchId.empty())
        openingStock(store, product, branchId, *r.quantity);
}

} // namespace

bj::object importProducts(StandinStore &store, const std::vector<ImportRow> &rows,
                          const std::string &branchId, int64_t now)
{
    const std::vector<Tier> tiers = tiersOf(store);
    ProductTotals totals;
    for (const ImportRow &row : rows) {
        std::variant<RowRequest, std::string> read = readRow(store, row, tiers);
        // A bad row does not stop the import: the rows before it stay applied and those after it
        // are still read.
        if (const std::string *complaint = std::get_if<std::string>(&read))
            totals.errors.push_back(rowError(row.line, *complaint));
        else
            apply(store, row, std::get<RowRequest>(read), branchId, totals);
    }
    // The test says which headings are known. "price_vip" is known only if a tier has that name in
    // some letter case; otherwise it is listed as ignored.
    const bj::array ignored = ignoredHeadings(rows, [&tiers](std::string_view heading) {
        if (std::find(kProductColumns.begin(), kProductColumns.end(), heading) != kProductColumns.end())
            return true;
        return std::any_of(tiers.begin(), tiers.end(), [heading](const Tier &t) {
            return heading == "price_" + t.heading || heading == "minqty_" + t.heading;
        });
    });
    const std::string batch = newRecordId("imp-");
    store.putRecord("product_import", bj::object{{"id", batch},
                                                 {"batch", batch},
                                                 {"created", totals.created},
                                                 {"updated", totals.updated},
                                                 {"importedAt", isoUtc(now)}});
    return bj::object{
        {"created", totals.created},
        {"updated", totals.updated},
        {"errors", std::move(totals.errors)},
        {"ignoredColumns", ignored},
        {"withoutPrice", totals.withoutPrice},
        {"withoutCost", totals.withoutCost},
        {"categoriesCreated", totals.categoriesCreated},
        {"hadBranch", !branchId.empty()},
        {"batch", batch},
    };
}

} // namespace tandivo::standin
