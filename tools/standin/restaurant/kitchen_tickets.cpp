// Kitchen tickets. "Send to kitchen" makes one ticket per preparation
// station its items concern, by each product's "prepStationId" (items of no
// known station share one ticket without a station name); a ticket starts
// "SENT" and moves forward only: PREPARING, READY, SERVED. The kitchen reads
// its own branch's tickets not yet served, oldest first. A send repeated
// under its "clientUuid" makes no ticket: it gets the first answer.
#include "document_kinds.h"
#include "first_answer.h"
#include "http_json.h"
#include "json_members.h"
#include "restaurant_script.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// How far a status is along; none for one the kitchen does not know. An
// older stand-in's "NEW" is a ticket just sent.
std::optional<int> stepOf(std::string_view status)
{
    if (status == "SENT" || status == "NEW")
        return 0;
    if (status == "PREPARING")
        return 1;
    if (status == "READY")
        return 2;
    if (status == "SERVED")
        return 3;
    return std::nullopt;
}

// The station of an item's product: its id and name; none for a product of
// no station, or of one since removed.
std::optional<std::pair<std::string, std::string>> stationOf(StandinStore &s, const bj::object &item)
{
    const std::optional<bj::object> product = s.record("product", textMember(item, "productId").value_or(""));
    if (!product)
        return std::nullopt;
    const std::optional<std::string> stationId = textMember(*product, "prepStationId");
    if (!stationId)
        return std::nullopt;
    const std::optional<bj::object> station = s.record(kStationKind, *stationId);
    if (!station)
        return std::nullopt;
    return std::pair{*stationId, textMember(*station, "name").value_or("")};
}

bj::object ticketItem(const bj::object &item)
{
    bj::object out;
    out["productId"] = item.contains("productId") ? item.at("productId") : bj::value(nullptr);
    out["name"] = item.contains("name") ? item.at("name") : bj::value("");
    out["quantity"] = tandivo::json::numberOr(item, "quantity", 0);
    return out;
}

void addTicketRoutes(Routes &routes, const std::shared_ptr<RestaurantScript> &script)
{
    SharedStore &store = routes.store();
    routes.post("/kitchen/orders", [&store, script](const Caller &caller, const httplib::Request &req,
                                                    httplib::Response &res) {
        hangWhile(*script, "kitchen");
        const std::optional<bj::object> body = readJsonObject(req, res, "The ticket must be an object.");
        if (!body)
            return;
        const bj::value *items = body->if_contains("items");
        if (!items || !items->is_array() || items->as_array().empty()) {
            sendError(res, 400, "The ticket has no items.");
            return;
        }
        // A ticket sent again under its client UUID (its answer lost) is the first one.
        const auto make = [&](StandinStore &s) -> bj::value {
            // Stations in the order the items first name them; "" holds the items of none.
            std::vector<std::string> order;
            std::map<std::string, std::pair<std::string, bj::array>> byStation;
            for (const bj::value &v : items->as_array()) {
                if (!v.is_object())
                    continue;
                const auto station = stationOf(s, v.as_object());
                const std::string key = station ? station->first : "";
                auto [at, made] = byStation.try_emplace(key, station ? station->second : "", bj::array{});
                if (made)
                    order.push_back(key);
                at->second.second.push_back(ticketItem(v.as_object()));
            }
            bj::array ids;
            for (const std::string &stationId : order) {
                const auto &[stationName, stationItems] = byStation.at(stationId);
                const int64_t number = nextTicketNo(s);
                bj::object ticket{{"id", "kt-" + std::to_string(number)},
                                  {"ticketNo", number},
                                  {"status", "SENT"},
                                  {"createdAt", isoUtc(nowSeconds())},
                                  {"serviceType", body->contains("serviceType") ? body->at("serviceType")
                                                                                : bj::value("TAKEAWAY")},
                                  {"branchId", caller.branchId()}};
                if (const std::optional<std::string> table = textMember(*body, "tableName"))
                    ticket["tableName"] = *table;
                if (!stationId.empty()) {
                    ticket["stationId"] = stationId;
                    ticket["stationName"] = stationName;
                }
                ticket["items"] = stationItems;
                ids.push_back(ticket.at("id"));
                s.putRecord(kTicketKind, ticket);
            }
            return bj::object{{"count", int64_t(ids.size())}, {"ids", ids}};
        };
        try {
            const Answered answered = store.transaction([&](StandinStore &s) {
                return firstAnswer(s, "kitchen_ticket", *body, [&] { return make(s); });
            });
            sendJson(res, answered.answer, answered.repeat ? 200 : 201);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
    routes.get("/kitchen/orders", [&store, script](const Caller &caller, const httplib::Request &,
                                                   httplib::Response &res) {
        hangWhile(*script, "kitchenRead");
        const std::string branch = caller.branchId();
        bj::array open = store.transaction([&](StandinStore &s) {
            bj::array out;
            for (const bj::value &t : s.records(kTicketKind)) {
                const bj::object &ticket = t.as_object();
                if (textMember(ticket, "status").value_or("") == "SERVED")
                    continue;
                if (!branch.empty() && textMember(ticket, "branchId").value_or(branch) != branch)
                    continue;
                out.push_back(t);
            }
            return out;
        });
        // Oldest first: by the moment made, then by number.
        std::stable_sort(open.begin(), open.end(), [](const bj::value &a, const bj::value &b) {
            const std::string ta = textMember(a.as_object(), "createdAt").value_or("");
            const std::string tb = textMember(b.as_object(), "createdAt").value_or("");
            if (ta != tb)
                return ta < tb;
            return tandivo::json::numberOr(a.as_object(), "ticketNo", 0) <
                   tandivo::json::numberOr(b.as_object(), "ticketNo", 0);
        });
        sendJson(res, open);
    });
    routes.put(R"(/kitchen/orders/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                                      httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The change must be an object.");
        if (!body)
            return;
        const std::string status = textMember(*body, "status").value_or("");
        const std::optional<int> to = stepOf(status);
        if (!to || status == "NEW") {
            sendError(res, 409, "A ticket is SENT, PREPARING, READY or SERVED.");
            return;
        }
        const std::string id = req.matches[1];
        store.transaction([&](StandinStore &s) {
            std::optional<bj::object> ticket = s.record(kTicketKind, id);
            if (!ticket) {
                sendError(res, 404, "No such ticket.");
                return;
            }
            const std::string now = textMember(*ticket, "status").value_or("SENT");
            if (*to < stepOf(now).value_or(0)) {
                sendError(res, 409, "The ticket is " + now + " already; it does not go back to " + status + ".");
                return;
            }
            (*ticket)["status"] = status;
            s.putRecord(kTicketKind, *ticket);
            sendJson(res, *ticket);
        });
    });
}

} // namespace

void addKitchenRoutes(Routes &routes, const std::shared_ptr<RestaurantScript> &script)
{
    addTicketRoutes(routes, script);
}

} // namespace tandivo::standin
