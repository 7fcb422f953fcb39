// What the product editor makes besides products and taxes: new price tiers
// ("/pricing-categories") and new product categories ("/product-categories").
// A name that exists already, in any case, is refused with 409. The stations
// it reads are the restaurant's (restaurant_floor_plan.cpp).
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

void createNamed(SharedStore &store, std::string_view kind, std::string_view prefix, const httplib::Request &req,
                 httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The body must be an object.");
    if (!body)
        return;
    const std::string name = trimmedText(textMember(*body, "name").value_or(""));
    if (name.empty()) {
        sendError(res, 400, "Give it a name.");
        return;
    }
    store.transaction([&](StandinStore &s) {
        if (recordByName(s, kind, name)) {
            sendError(res, 409, name + " exists already.");
            return;
        }
        const bj::object made{{"id", newRecordId(prefix)}, {"name", name}};
        s.putRecord(kind, made);
        sendJson(res, made, 201);
    });
}

} // namespace

void addProductReferenceRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/pricing-categories", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        createNamed(store, "pricing_category", "tier-", req, res);
    });
    routes.post("/product-categories", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        createNamed(store, "product_category", "cat-", req, res);
    });
}

} // namespace tandivo::standin
