// "/branches" saves: a shop or warehouse needs a name and a code no other
// location uses (letter case aside); managers and administrators keep them.
// A location is never deleted here.
#include "caller_rules.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "stock_routes.h"
#include "text_rules.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The location the body describes under `id`; none after answering why not.
std::optional<bj::object> locationFrom(StandinStore &s, const bj::object &body, const std::string &id,
                                       httplib::Response &res)
{
    // Trimmed before the test, so a name or code of blanks alone is refused as missing.
    const std::string name = trimmedText(textMember(body, "name").value_or(""));
    const std::string code = trimmedText(textMember(body, "code").value_or(""));
    if (name.empty() || code.empty()) {
        sendError(res, 400, "A location needs a name and a code.");
        return std::nullopt;
    }
    // The location's own record is skipped, so an edit may keep its code; a new one has a fresh id
    // and is compared with all. With "ACC1" stored elsewhere, "acc1" gets the 409. This must run
    // in the same transaction as the write that follows, or two requests could both find a code
    // free and both take it.
    for (const bj::value &v : s.records("branch")) {
        const bj::object &other = v.as_object();
        if (textMember(other, "id") != id && sameText(textMember(other, "code").value_or(""), code)) {
            sendError(res, 409,
                      "The code " + code + " is already used by " +
                          textMember(other, "name").value_or("another location") + ".");
            return std::nullopt;
        }
    }
    // Only a JSON true makes a warehouse; missing, null or the text "true" gives false.
    const bj::value *warehouse = body.if_contains("isWarehouse");
    const std::string address = trimmedText(textMember(body, "address").value_or(""));
    // Built from the body alone, with nothing taken from a stored record. An edit therefore has to
    // send every member: leaving out "isWarehouse" sets it to false, and leaving out "address"
    // clears it to null.
    return bj::object{{"id", id},
                      {"name", name},
                      {"code", code},
                      {"isWarehouse", warehouse && warehouse->is_bool() && warehouse->get_bool()},
                      {"address", address.empty() ? bj::value(nullptr) : bj::value(address)}};
}

} // namespace

// Both handlers check the caller and read the body before the transaction, so a refused request
// never enters the store.
void addLocationRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/branches", [&store](const Caller &caller, const httplib::Request &req,
                                      httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The location must be an object.");
        if (!body)
            return;
        // The reply is sent from inside the transaction. When locationFrom returns none it has
        // already answered, and nothing is written.
        store.transaction([&](StandinStore &s) {
            const std::optional<bj::object> location = locationFrom(s, *body, newRecordId("br-"), res);
            if (!location)
                return;
            s.putRecord("branch", *location);
            sendJson(res, *location, 201);
        });
    });
    routes.put(R"(/branches/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::string id = req.matches[1].str();
        const std::optional<bj::object> body = readJsonObject(req, res, "The location must be an object.");
        if (!body)
            return;
        store.transaction([&](StandinStore &s) {
            // Without this check, a save to an unknown id would go on to write a record under an
            // id the caller made up.
            if (!s.record("branch", id)) {
                sendError(res, 404, "Not found.");
                return;
            }
            const std::optional<bj::object> location = locationFrom(s, *body, id, res);
            if (!location)
                return;
            s.putRecord("branch", *location);
            sendJson(res, *location);
        });
    });
}

} // namespace tandivo::standin
