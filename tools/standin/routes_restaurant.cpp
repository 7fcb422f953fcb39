// Restaurant service at the till: the orders waiting at tables or placed
// by customers ("/sales-orders/pending", a table's saying whether the
// kitchen still has one of its tickets not served), handing a table's order over
// ("/sales-orders/hold", one waiting order per table) and marking a billed
// order fulfilled; the floor plan and stations (restaurant_floor_plan.cpp)
// and kitchen tickets (kitchen_tickets.cpp). A demo floor plan, two
// stations (with the demo's drinks at the bar and its food in the kitchen,
// for restaurants and hotels) and a WhatsApp order are stored once.
// PUT "/standin/restaurant" makes the next hand-over refused once
// ({"refuseHoldOnce": true}) or makes an endpoint hang ({"hang": "kitchen",
// "kitchenRead", "hold", "pending", "floors" or ""}) until the hang is set off.
#include "http_json.h"
#include "json_members.h"
#include "restaurant_script.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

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

bj::object demoTable(std::string_view id, std::string_view floorId, std::string_view name, int seats,
                     std::string_view shape)
{
    return bj::object{{"id", id}, {"floorId", floorId}, {"name", name}, {"seats", seats}, {"shape", shape}};
}

// Floors kept with their tables inside, as an older stand-in stored them:
// the tables go to records of their own.
void separateTables(StandinStore &s)
{
    for (const bj::value &f : s.records(kFloorKind)) {
        bj::object floor = f.as_object();
        const bj::value *tables = floor.if_contains("tables");
        if (!tables)
            continue;
        if (tables->is_array()) {
            for (const bj::value &t : tables->as_array()) {
                if (!t.is_object() || !textMember(t.as_object(), "id"))
                    continue;
                bj::object table = t.as_object();
                table["floorId"] = floor.at("id");
                s.putRecord(kTableKind, table);
            }
        }
        floor.erase("tables");
        s.putRecord(kFloorKind, floor);
    }
}

// The kitchen and the bar; for a restaurant or a hotel the demo's drinks go
// to the bar and its food to the kitchen.
void seedStations(StandinStore &s)
{
    if (s.record(kRestaurantState, "stations"))
        return;
    s.putRecord(kRestaurantState, bj::object{{"id", "stations"}});
    if (!s.records(kStationKind).empty())
        return;
    s.putRecord(kStationKind, bj::object{{"id", "kitchen"}, {"name", "Kitchen"}, {"printerHost", ""},
                                         {"printerPort", 9100}});
    s.putRecord(kStationKind,
                bj::object{{"id", "bar"}, {"name", "Bar"}, {"printerHost", ""}, {"printerPort", 9100}});
    // The business type as the settings offer it ("Restaurant") or as an older store kept it.
    const std::string type = lowerText(textMember(s.settings(), "businessType").value_or(""));
    if (type != "restaurant" && type != "hotel")
        return;
    for (const bj::value &p : s.records("product")) {
        bj::object product = p.as_object();
        const bj::value *category = product.if_contains("category");
        const std::string categoryId =
            category && category->is_object() ? textMember(category->as_object(), "id").value_or("") : "";
        if (categoryId == "cat-beverages")
            product["prepStationId"] = "bar";
        else if (categoryId == "cat-groceries" || categoryId == "cat-bakery")
            product["prepStationId"] = "kitchen";
        else
            continue;
        s.putRecord("product", product);
    }
}

void seedDemoRestaurant(SharedStore &store)
{
    store.transaction([](StandinStore &s) {
        separateTables(s);
        seedStations(s);
        if (s.record(kRestaurantState, "seeded"))
            return;
        s.putRecord(kFloorKind, bj::object{{"id", "floor-main"}, {"name", "Main Hall"}});
        for (const bj::object &t : {demoTable("t-1", "floor-main", "1", 4, "square"),
                                    demoTable("t-2", "floor-main", "2", 4, "square"),
                                    demoTable("t-3", "floor-main", "3", 6, "square"),
                                    demoTable("t-4", "floor-main", "4", 2, "round"),
                                    demoTable("t-5", "floor-main", "5", 8, "square")})
            s.putRecord(kTableKind, t);
        s.putRecord(kFloorKind, bj::object{{"id", "floor-terrace"}, {"name", "Terrace"}});
        for (const bj::object &t : {demoTable("t-6", "floor-terrace", "Garden 1", 2, "round"),
                                    demoTable("t-7", "floor-terrace", "Garden 2", 2, "round"),
                                    demoTable("t-8", "floor-terrace", "Bar", 10, "square")})
            s.putRecord(kTableKind, t);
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

// The waiting orders; one at a table carries "inKitchen": whether a ticket
// sent for that table is not served yet (the kitchen display still shows it).
bj::array waitingOrders(StandinStore &s)
{
    // Branch and table name of each ticket not served.
    std::set<std::pair<std::string, std::string>> cooking;
    for (const bj::value &t : s.records(kTicketKind)) {
        const bj::object &ticket = t.as_object();
        const std::optional<std::string> table = textMember(ticket, "tableName");
        if (table && textMember(ticket, "status").value_or("") != "SERVED")
            cooking.emplace(textMember(ticket, "branchId").value_or(""), *table);
    }
    bj::array orders = s.records(kWaitingKind);
    for (bj::value &v : orders) {
        bj::object &order = v.as_object();
        const std::optional<std::string> tableId = textMember(order, "tableId");
        if (!tableId)
            continue;
        const std::optional<bj::object> table = s.record(kTableKind, *tableId);
        std::string name = table ? textMember(*table, "name").value_or("") : std::string();
        if (name.empty()) {
            // A table since removed: the name the till wrote, after its "Table ".
            name = textMember(order, "pickupName").value_or("");
            if (name.starts_with("Table "))
                name.erase(0, 6);
        }
        const std::string branch = textMember(order, "branchId").value_or("");
        bool inKitchen = false;
        for (const auto &[ticketBranch, ticketTable] : cooking)
            inKitchen = inKitchen || (ticketTable == name &&
                                      (branch.empty() || ticketBranch.empty() || ticketBranch == branch));
        order["inKitchen"] = inKitchen;
    }
    return orders;
}

void addReads(Routes &routes, const std::shared_ptr<RestaurantScript> &script)
{
    SharedStore &store = routes.store();
    routes.get("/sales-orders/pending",
               [&store, script](const Caller &, const httplib::Request &, httplib::Response &res) {
                   hangWhile(*script, "pending");
                   sendJson(res, store.transaction([](StandinStore &s) { return waitingOrders(s); }));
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

int64_t nextTicketNo(StandinStore &s)
{
    bj::object state = s.record(kRestaurantState, "seeded").value_or(bj::object{{"id", "seeded"}});
    const int64_t n = tandivo::json::wholeOr(state, "nextTicket", 1);
    state["nextTicket"] = n + 1;
    s.putRecord(kRestaurantState, state);
    return n;
}

void addRestaurantRoutes(Routes &routes)
{
    auto script = std::make_shared<RestaurantScript>();
    seedDemoRestaurant(routes.store());
    addReads(routes, script);
    addFloorPlanRoutes(routes, script);
    addKitchenRoutes(routes, script);
    addHandOver(routes, script);
    addScript(routes, script);
}

} // namespace tandivo::standin
