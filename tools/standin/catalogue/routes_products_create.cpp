// "/products" writes: POST with the few fields of a quick create or the
// editor's whole product, PUT "/products/{id}" with the editor's whole
// product, and GET "/products/{id}". A code (SKU, barcode or variant SKU, in
// any case) belongs to one product only: a save that would give another
// product's code is refused with 409, so that two tills cannot take the same
// barcode at once. A variant sent with one of the product's variant ids
// keeps it; "variants" left out keeps them all, an empty list removes them.
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <set>
#include <variant>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::array<std::string_view, 3> kItemTypes{"STOCK", "SERVICE", "PACKAGE"};
// What the editor sends besides the fields of a quick create, kept as sent.
constexpr std::array<std::string_view, 28> kCopied{
    "printOnInvoice", "trackExpiry", "trackSerial", "warrantyMonths", "canRent",     "rentalPricePerDay",
    "rentalUnits",    "prepStationId", "isIngredient", "isPackage",    "minLevel",    "reorderQty",
    "description",    "supplierName", "notes",        "unit",         "binLocation", "categoryId",
    "taxId",          "shelfLifeDays", "imageUrl",    "sellOnline",   "brand",       "shortDescription",
    "weightKg",       "lengthCm",     "widthCm",      "heightCm"};
constexpr std::array<std::string_view, 9> kNotNegative{"basePrice",  "costPrice", "minLevel",
                                                       "reorderQty", "weightKg",  "lengthCm",
                                                       "widthCm",    "heightCm",  "rentalPricePerDay"};

// A number member: a number or numeric text, 0 when absent or null; none
// when it is of another kind.
std::optional<double> numberMember(const bj::object &body, std::string_view key)
{
    const bj::value *v = tandivo::json::member(body, key);
    return v && !v->is_null() ? tandivo::json::numberOf(*v) : 0.0;
}

std::string codeText(const bj::value &v)
{
    if (v.is_string())
        return lowerText(trimmedText(std::string_view(v.as_string())));
    if (v.is_object())
        return lowerText(trimmedText(textMember(v.as_object(), "barcode").value_or("")));
    return {};
}

// Every code a product carries, trimmed and in lower case.
std::set<std::string> codesOf(const bj::object &p)
{
    std::set<std::string> codes;
    const auto add = [&codes](const std::string &c) {
        if (!c.empty())
            codes.insert(c);
    };
    add(lowerText(trimmedText(textMember(p, "sku").value_or(""))));
    if (const bj::value *b = p.if_contains("barcodes"); b && b->is_array())
        for (const bj::value &code : b->as_array())
            add(codeText(code));
    if (const bj::value *vs = p.if_contains("variants"); vs && vs->is_array())
        for (const bj::value &v : vs->as_array())
            if (v.is_object())
                add(lowerText(trimmedText(textMember(v.as_object(), "sku").value_or(""))));
    return codes;
}

// The first code of `codes` that a product other than `selfId` carries, with that product's name.
std::optional<std::pair<std::string, std::string>> takenCode(StandinStore &s, const std::set<std::string> &codes,
                                                             const std::string &selfId)
{
    for (const bj::value &v : s.records("product")) {
        const bj::object &p = v.as_object();
        if (textMember(p, "id").value_or("") == selfId)
            continue;
        for (const std::string &c : codesOf(p))
            if (codes.count(c))
                return std::pair{c, textMember(p, "name").value_or("")};
    }
    return std::nullopt;
}

// The record the clients read, made from the body; an error text when the body cannot be one.
std::variant<bj::object, std::string> productFrom(StandinStore &s, const bj::object &body, const std::string &id,
                                                  const std::optional<bj::object> &old)
{
    const std::string name = trimmedText(textMember(body, "name").value_or(""));
    const std::string sku = trimmedText(textMember(body, "sku").value_or(""));
    if (name.empty())
        return std::string("Give the product a name.");
    if (sku.empty())
        return std::string("Give the product a SKU.");
    for (std::string_view key : kNotNegative) {
        const std::optional<double> x = numberMember(body, key);
        if (!x || *x < 0) {
            std::string text(1, '"'); // appended: g++ 12 at -O3 warns falsely on "..." + string
            text.append(key);
            text.append("\" must be a number of at least 0.");
            return text;
        }
    }
    const std::string itemType = textMember(body, "itemType").value_or("STOCK");
    if (std::find(kItemTypes.begin(), kItemTypes.end(), itemType) == kItemTypes.end())
        return std::string("\"itemType\" must be STOCK, SERVICE or PACKAGE.");

    bj::object p = old.value_or(newProductRecord(id, sku, name, 0, 0, itemType));
    p["sku"] = sku;
    p["name"] = name;
    p["basePrice"] = *numberMember(body, "basePrice");
    p["costPrice"] = *numberMember(body, "costPrice");
    p["itemType"] = itemType;
    for (std::string_view key : kCopied)
        if (const bj::value *v = body.if_contains(key))
            p[key] = *v;
    if (const bj::value *c = body.if_contains("categoryId"); c && c->is_string()) {
        const std::optional<bj::object> category = s.record("product_category", std::string_view(c->as_string()));
        p["category"] = category ? bj::value(*category) : bj::value(nullptr);
    }
    if (const bj::value *t = body.if_contains("taxId")) {
        const std::optional<bj::object> tax =
            t->is_string() ? s.record("tax", std::string_view(t->as_string())) : std::nullopt;
        p["tax"] = tax ? bj::value(*tax) : bj::value(nullptr);
    }
    for (std::string_view key : {"priceListItems", "bundlePrices", "barcodes"})
        if (const bj::value *v = body.if_contains(key); v && v->is_array())
            p[key] = *v;
    if (const bj::value *v = body.if_contains("variants"); v && v->is_array()) {
        // A row naming one of this product's variants keeps that variant (its
        // stock and serials hang on the id); any other row is a new variant.
        std::set<std::string> held;
        if (old)
            if (const bj::value *was = old->if_contains("variants"); was && was->is_array())
                for (const bj::value &w : was->as_array())
                    if (w.is_object())
                        held.insert(textMember(w.as_object(), "id").value_or(""));
        held.erase(std::string());
        bj::array variants;
        for (const bj::value &row : v->as_array()) {
            if (!row.is_object())
                continue;
            bj::object variant = row.as_object();
            const std::string given = textMember(variant, "id").value_or("");
            variant["id"] = held.erase(given) ? given : newRecordId("var-");
            variant["productId"] = id;
            variants.push_back(std::move(variant));
        }
        p["variants"] = std::move(variants);
    } else if (!old) {
        // Without the key the variants stay as they are; a new product has none.
        p["variants"] = bj::array();
    }
    if (const bj::value *v = body.if_contains("packageComponents"); v && v->is_array())
        p["packageItems"] = *v;
    return p;
}

void save(SharedStore &store, const httplib::Request &req, httplib::Response &res, std::optional<std::string> id)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The product must be an object.");
    if (!body)
        return;
    store.transaction([&](StandinStore &s) {
        std::optional<bj::object> old;
        if (id) {
            old = s.record("product", *id);
            if (!old) {
                sendError(res, 404, "Not found.");
                return;
            }
        }
        const std::string productId = id.value_or(newRecordId("prod-"));
        std::variant<bj::object, std::string> made = productFrom(s, *body, productId, old);
        if (const std::string *error = std::get_if<std::string>(&made)) {
            sendError(res, 400, *error);
            return;
        }
        const bj::object &product = std::get<bj::object>(made);
        if (const auto taken = takenCode(s, codesOf(product), productId)) {
            const std::string sku = trimmedText(textMember(*body, "sku").value_or(""));
            if (taken->first == lowerText(sku))
                sendError(res, 409, "A product with the SKU " + sku + " already exists.");
            else
                sendError(res, 409, "The code " + taken->first + " already belongs to " + taken->second + ".");
            return;
        }
        s.putRecord("product", product);
        sendJson(res, product, id ? 200 : 201);
    });
}

} // namespace

void addProductCreateRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/products", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        save(store, req, res, std::nullopt);
    });
    routes.put(R"(/products/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                                httplib::Response &res) {
        save(store, req, res, req.matches[1].str());
    });
    routes.get(R"(/products/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                                httplib::Response &res) {
        const std::string id = req.matches[1].str();
        const std::optional<bj::object> p =
            store.transaction([&](StandinStore &s) { return s.record("product", id); });
        if (!p) {
            sendError(res, 404, "Not found.");
            return;
        }
        sendJson(res, *p);
    });
}

} // namespace tandivo::standin
