// "/taxes": the sales taxes of the business, a name and a percentage each,
// at most one of them the default for new products.
#include "caller_rules.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kTaxKind = "tax";

// The tax a body describes, or the refusal already sent.
std::optional<bj::object> readTax(const httplib::Request &req, httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The tax must be an object.");
    if (!body)
        return std::nullopt;
    const std::string name = trimmedText(textMember(*body, "name").value_or(""));
    const std::optional<double> rate = tandivo::json::numberOrNull(*body, "rate");
    // This points into body, so it may be used only while body lives.
    const bj::value *isDefault = body->if_contains("isDefault");
    if (name.empty()) {
        sendError(res, 400, "\"name\" is required.");
        return std::nullopt;
    }
    // Both ends are allowed: 0 is a valid rate, and so is 100.
    if (!rate || *rate < 0 || *rate > 100) {
        sendError(res, 400, "\"rate\" must be a percentage from 0 to 100.");
        return std::nullopt;
    }
    // A missing flag is fine and counts as false below, but an explicit null is refused because it
    // is not a bool.
    if (isDefault && !isDefault->is_bool()) {
        sendError(res, 400, "\"isDefault\" must be true or false.");
        return std::nullopt;
    }
    // The record is built from these three members alone, so whatever else the body holds is
    // dropped. As an update replaces the stored tax with it, leaving out "isDefault" there clears
    // the flag.
    return bj::object{{"name", name}, {"rate", *rate}, {"isDefault", isDefault && isDefault->get_bool()}};
}

// Stores `tax` under `id` (a new one when none); "" when another tax has its name.
std::string storeTax(SharedStore &store, std::optional<std::string> id, bj::object tax)
{
    // The name check runs over every tax before the first write, so a refusal leaves the store as
    // it was. Only then is the default flag moved and the tax written.
    return store.transaction([&](StandinStore &s) -> std::string {
        const bj::array all = s.records(kTaxKind);
        for (const bj::value &v : all) {
            const bj::object &o = v.as_object();
            // A tax being updated must not clash with its own name. Without an id nothing is
            // skipped.
            if (id && textMember(o, "id") == id)
                continue;
            if (sameText(textMember(o, "name").value_or(""), tax.at("name").as_string()))
                return std::string();
        }
        // One default: making this one the default takes the flag from the others.
        if (tax.at("isDefault").as_bool()) {
            // If the tax being saved was the default already, its old record loses the flag here
            // too, and the write below sets it again.
            for (const bj::value &v : all) {
                bj::object o = v.as_object();
                if (const bj::value *d = o.if_contains("isDefault"); d && d->is_bool() && d->get_bool()) {
                    o["isDefault"] = false;
                    s.putRecord(kTaxKind, o);
                }
            }
        }
        // value_or evaluates its argument either way, so an id is generated on updates as well and
        // then discarded.
        const std::string key = id.value_or(newRecordId("tax-"));
        tax["id"] = key;
        s.putRecord(kTaxKind, tax);
        return key;
    });
}

// Serves both POST and PUT: no id means a new tax, answered 201, and an id means an update,
// answered 200.
void saveTax(SharedStore &store, std::optional<std::string> id, const Caller &caller, const httplib::Request &req,
             httplib::Response &res)
{
    if (!mayManageBusiness(caller, res))
        return;
    std::optional<bj::object> tax = readTax(req, res);
    if (!tax)
        return;
    // storeTax writes under whatever id it is given, so without this check a PUT to an unknown id
    // would create a tax.
    if (id && !store.transaction([&](StandinStore &s) { return s.record(kTaxKind, *id).has_value(); })) {
        sendError(res, 404, "Not found.");
        return;
    }
    // The name is copied out first because the tax is moved into storeTax, while the 409 message
    // still needs it.
    const std::string name(tax->at("name").as_string());
    const std::string key = storeTax(store, id, std::move(*tax));
    if (key.empty()) {
        sendError(res, 409, "A tax named \"" + name + "\" exists already.");
        return;
    }
    sendJson(res, *store.transaction([&](StandinStore &s) { return s.record(kTaxKind, key); }), id ? 200 : 201);
}

} // namespace

void addTaxRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/taxes", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        sendJson(res, store.transaction([](StandinStore &s) { return s.records(kTaxKind); }));
    });
    routes.post("/taxes", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
        saveTax(store, std::nullopt, caller, req, res);
    });
    routes.put(R"(/taxes/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   saveTax(store, req.matches[1].str(), caller, req, res);
               });
    routes.del(R"(/taxes/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   const std::string id = req.matches[1].str();
                   // Deleting the default tax passes the flag to no other, so the business may be
                   // left without a default.
                   if (!store.transaction([&](StandinStore &s) { return s.removeRecord(kTaxKind, id); }))
                       sendError(res, 404, "Not found.");
                   else
                       sendJson(res, bj::object{{"ok", true}});
               });
}

} // namespace tandivo::standin
