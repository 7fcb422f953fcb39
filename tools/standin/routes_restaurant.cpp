// Restaurant service at the till: "/restaurant/floors", the orders waiting
// at tables or placed by customers ("/sales-orders/pending"), kitchen
// tickets ("/kitchen/orders"), handing a table's order over
// ("/sales-orders/hold", one waiting order per table) and marking a billed
// order fulfilled. A demo floor plan and a WhatsApp order are stored once.
// PUT "/standin/restaurant" makes the next hand-over refused once
// ({"refuseHoldOnce": true}) or makes an endpoint hang ({"hang": "kitchen",
// "hold", "pending", "floors" or ""}) until the hang is set off.
#include "http_json.h"
#include "json_members.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kFloorKind = "dining_floor";
constexpr std::string_view kWaitingKind = "waiting_order";
constexpr std::string_view kTicketKind = "kitchen_ticket";
constexpr std::string_view kRestaurantState = "restaurant_state";

struct RestaurantScript
{
    std::mutex mutex;
    bool refuseHoldOnce = false;
    std::string hang; // the endpoint that does not answer, "" for none
};

// A hanging endpoint waits until the hang is set off (at most ten minutes).
void hangWhile(RestaurantScript &script, std::string_view endpoint)
{
    for (int i = 0; i < 6000; ++i) {
        {
            std::lock_guard lock(script.mutex);
            if (script.hang != endpoint)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bj::object demoTable(std::string_view id, std::string_view name, int seats, std::string_view shape)
{
    return bj::object{{"id", id}, {"name", name}, {"seats", seats}, {"shape", shape}};
}

void seedDemoRestaurant(SharedStore &store)
{
    store.transaction([](StandinStore &s) {
        if (s.record(kRestaurantState, "seeded"))
            return;
        s.putRecord(kFloorKind, bj::object{{"id", "floor-main"},
                                           {"name", "Main Hall"},
                                           {"tables", bj::array{demoTable("t-1", "1", 4, "square"),
                                                                demoTable("t-2", "2", 4, "square"),
                                                                demoTable("t-3", "3", 6, "square"),
                                                                demoTable("t-4", "4", 2, "round"),
                                                                demoTable("t-5", "5", 8, "square")}}});
        s.putRecord(kFloorKind, bj::object{{"id", "floor-terrace"},
                                           {"name", "Terrace"},
                                           {"tables", bj::array{demoTable("t-6", "Garden 1", 2, "round"),
                                                                demoTable("t-7", "Garden 2", 2, "round"),
                                                                demoTable("t-8", "Bar", 10, "square")}}});
        const int64_t now = nowSeconds();
        s.putRecord(kWaitingKind,
                    bj::object{{"id", "wo-demo-1"},
                               {"orderNo", "SO-1001"},
                               {"channel", "WHATSAPP"},
                               {"serviceType", "TAKEAWAY"},
                               {"pickupName", "Akosua"},
                               {"externalPaid", true},
                               {"createdAt", isoUtc(now - 600)},
                               {"total", 21.0},
                               {"lines", bj::array{bj::object{{"productId", "prod-001"}, {"quantity", 2}},
                                                   bj::object{{"productId", "prod-004"}, {"quantity", 1}}}}});
        s.putRecord(kRestaurantState, bj::object{{"id", "seeded"}, {"nextTicket", 1}});
    });
}

// The next ticket number, counted in the stored state.
int64_t nextTicketNo(StandinStore &s)
{
    bj::object state = s.record(kRestaurantState, "seeded").value_or(bj::object{{"id", "seeded"}});
    const int64_t n = tandivo::json::wholeOr(state, "nextTicket", 1);
    state["nextTicket"] = n + 1;
    s.putRecord(kRestaurantState, state);
    return n;
}

double number(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

// The lines' amounts with their tax, as prices excluding tax.
double orderTotal(const bj::array &lines)
{
    double total = 0;
    for (const bj::value &v : lines) {
        if (!v.is_object())
            continue;
        const bj::object &l = v.as_object();
        const double amount =
            number(l, "quantity") * number(l, "unitPrice") * (1 - number(l, "discountPct") / 100);
        total += amount * (1 + number(l, "taxRate") / 100);
    }
    return std::round(total * 100) / 100;
}

// Drinks go to the bar, everything else to the kitchen.
std::string stationOf(StandinStore &s, const bj::object &item)
{
    const std::optional<bj::object> product = s.record("product", textMember(item, "productId").value_or(""));
    if (product) {
        const bj::value *category = product->if_contains("category");
        if (category && category->is_object() &&
            textMember(category->as_object(), "id").value_or("") == "cat-beverages")
            return "bar";
    }
    return "kitchen";
}

void addReads(Routes &routes, const std::shared_ptr<RestaurantScript> &script)
{
    SharedStore &store = routes.store();
    routes.get("/restaurant/floors",
               [&store, script](const Caller &, const httplib::Request &, httplib::Response &res) {
                   hangWhile(*script, "floors");
                   sendJson(res, store.transaction([](StandinStore &s) { return s.records(kFloorKind); }));
               });
    routes.get("/sales-orders/pending",
               [&store, script](const Caller &, const httplib::Request &, httplib::Response &res) {
                   hangWhile(*script, "pending");
                   sendJson(res, store.transaction([](StandinStore &s) { return s.records(kWaitingKind); }));
               });
}

void addKitchen(Routes &routes, const std::shared_ptr<RestaurantScript> &script)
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
        const bj::object answer = store.transaction([&](StandinStore &s) {
            std::set<std::string> stations;
            for (const bj::value &item : items->as_array()) {
                if (item.is_object())
                    stations.insert(stationOf(s, item.as_object()));
            }
            bj::object ticket = *body;
            const std::string id = "kt-" + std::to_string(nextTicketNo(s));
            ticket["id"] = id;
            ticket["status"] = "NEW";
            ticket["branchId"] = caller.branchId();
            ticket["createdAt"] = isoUtc(nowSeconds());
            s.putRecord(kTicketKind, ticket);
            return bj::object{{"id", id}, {"count", int64_t(stations.size())}};
        });
        sendJson(res, answer, 201);
    });
}

void addHandOver(Routes &routes, const std::shared_ptr<RestaurantScript> &script)
{
    SharedStore &store = routes.store();
    routes.post("/sales-orders/hold", [&store, script](const Caller &, const httplib::Request &req,
                                                       httplib::Response &res) {
        hangWhile(*script, "hold");
        {
            std::lock_guard lock(script->mutex);
            if (std::exchange(script->refuseHoldOnce, false)) {
                sendError(res, 503, "The order could not be saved just now. Try again.");
                return;
            }
        }
        const std::optional<bj::object> body = readJsonObject(req, res, "The order must be an object.");
        if (!body)
            return;
        const bj::value *lines = body->if_contains("lines");
        if (!lines || !lines->is_array()) {
            sendError(res, 400, "The order has no lines.");
            return;
        }
        const bj::object saved = store.transaction([&](StandinStore &s) {
            const std::optional<std::string> tableId = textMember(*body, "tableId");
            std::optional<bj::object> order;
            if (tableId) {
                for (const bj::value &w : s.records(kWaitingKind)) {
                    if (textMember(w.as_object(), "tableId") == tableId)
                        order = w.as_object();
                }
            }
            if (!order) {
                const int64_t n = nextTicketNo(s);
                order = bj::object{{"id", "wo-" + std::to_string(n)},
                                   {"ticketNo", std::to_string(n)},
                                   {"channel", "POS"},
                                   {"createdAt", isoUtc(nowSeconds())}};
            }
            for (const std::string_view key :
                 {"serviceType", "tableId", "pickupName", "customerId", "branchId"}) {
                if (const bj::value *v = body->if_contains(key))
                    (*order)[key] = *v;
            }
            (*order)["lines"] = lines->as_array();
            (*order)["total"] = orderTotal(lines->as_array());
            s.putRecord(kWaitingKind, *order);
            return *order;
        });
        sendJson(res, saved, 201);
    });
    routes.post(R"(/sales-orders/pending/([^/]+)/fulfill)",
                [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                    const std::string id = req.matches[1];
                    const bool removed =
                        store.transaction([&](StandinStore &s) { return s.removeRecord(kWaitingKind, id); });
                    if (!removed) {
                        sendError(res, 404, "No such waiting order.");
                        return;
                    }
                    sendJson(res, bj::object{{"id", id}, {"status", "FULFILLED"}});
                });
}

void addScript(Routes &routes, const std::shared_ptr<RestaurantScript> &script)
{
    routes.put(
        "/standin/restaurant", [script](const Caller &, const httplib::Request &req, httplib::Response &res) {
            const std::optional<bj::object> body = readJsonObject(req, res, "The script must be an object.");
            if (!body)
                return;
            std::lock_guard lock(script->mutex);
            if (const bj::value *refuse = body->if_contains("refuseHoldOnce"); refuse && refuse->is_bool())
                script->refuseHoldOnce = refuse->get_bool();
            if (const std::optional<std::string> hang = textMember(*body, "hang"))
                script->hang = *hang;
            sendJson(res, bj::object{{"refuseHoldOnce", script->refuseHoldOnce}, {"hang", script->hang}});
        });
}

} // namespace

void addRestaurantRoutes(Routes &routes)
{
    auto script = std::make_shared<RestaurantScript>();
    seedDemoRestaurant(routes.store());
    addReads(routes, script);
    addKitchen(routes, script);
    addHandOver(routes, script);
    addScript(routes, script);
}

} // namespace tandivo::standin
