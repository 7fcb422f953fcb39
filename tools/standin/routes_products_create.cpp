// POST "/products": a product made from the few fields of a quick create.
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>
#include <array>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The texts accepted for "itemType", compared exactly, so "stock" is refused.
constexpr std::array<std::string_view, 3> kItemTypes{"STOCK", "SERVICE", "PACKAGE"};

// A price member: a number or numeric text, 0 when absent; none when it is
// of another kind.
std::optional<double> priceMember(const bj::object &body, std::string_view key)
{
    const bj::value *v = tandivo::json::member(body, key);
    // An absent price gives 0, while an unreadable one stays empty, which lets create refuse it.
    return v ? tandivo::json::numberOf(*v) : 0.0;
}

// Checks everything that needs only the body first, then opens a single transaction for the SKU
// check and the write.
void create(SharedStore &store, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The product must be an object.");
    if (!body)
        return;
    // The trimmed texts are also what is stored, so " A1 " and "A1" are the same SKU.
    const std::string name = trimmedText(textMember(*body, "name").value_or(""));
    const std::string sku = trimmedText(textMember(*body, "sku").value_or(""));
    if (name.empty()) {
        sendError(res, 400, "Give the product a name.");
        return;
    }
    if (sku.empty()) {
        sendError(res, 400, "Give the product a SKU.");
        return;
    }
    const std::optional<double> basePrice = priceMember(*body, "basePrice");
    const std::optional<double> costPrice = priceMember(*body, "costPrice");
    // The empty tests must precede the dereferences. A price of 0 is accepted.
    if (!basePrice || !costPrice || *basePrice < 0 || *costPrice < 0) {
        sendError(res, 400, "Prices must be numbers of at least 0.");
        return;
    }
    const std::string itemType = textMember(*body, "itemType").value_or("STOCK");
    if (std::find(kItemTypes.begin(), kItemTypes.end(), itemType) == kItemTypes.end()) {
        sendError(res, 400, "\"itemType\" must be STOCK, SERVICE or PACKAGE.");
        return;
    }
    // Looking for the SKU and storing the product in one transaction keeps two requests with the
    // same SKU from both succeeding. An empty result means the SKU is taken and becomes the 409.
    const std::optional<bj::object> created =
        store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
            if (productBySku(s, sku))
                return std::nullopt;
            bj::object product =
                newProductRecord(newRecordId("prod-"), sku, name, *basePrice, *costPrice, itemType);
            s.putRecord("product", product);
            return product;
        });
    if (!created) {
        sendError(res, 409, "A product with the SKU " + sku + " already exists.");
        return;
    }
    sendJson(res, *created, 201);
}

} // namespace

// The handler keeps a reference to the store, which therefore has to outlive the route.
void addProductCreateRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/products", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        create(store, req, res);
    });
}

} // namespace tandivo::standin
