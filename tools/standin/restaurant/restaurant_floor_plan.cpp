// A restaurant's floor plan and its preparation stations. Floors and tables
// are kept apart (a table names its floor) and read back together, floors
// in the order made with their tables in theirs. A floor that still has
// tables is not deleted, nor a table an order waits at; deleting a station
// clears it from the products that named it. Changes are for owners and
// managers.
#include "caller_rules.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "restaurant_script.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <optional>
#include <string>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Gives the trimmed "name" of a body, or sends the 400 itself and gives nothing, so a caller that
// gets nothing must return without answering again. The noun in "what" goes into the message:
// "table" makes "Give the table a name."
std::optional<std::string> nameIn(const bj::object &body, httplib::Response &res, std::string_view what)
{
    // Trimmed before the test for empty, so a name of blanks alone is refused like a missing one,
    // and the stored name has no blanks around it.
    const std::string name = trimmedText(textMember(body, "name").value_or(""));
    if (name.empty()) {
        sendError(res, 400, "Give the " + std::string(what) + " a name.");
        return std::nullopt;
    }
    return name;
}

// The tables of a floor, in the order made.
bj::array tablesOf(StandinStore &s, std::string_view floorId)
{
    bj::array out;
    // Each call goes through the whole table list. A table with no "floorId" reads as "" and so
    // belongs to no floor that has an id.
    for (const bj::value &t : s.records(kTableKind))
        if (textMember(t.as_object(), "floorId").value_or("") == floorId)
            out.push_back(t);
    return out;
}

// Takes the floor by value and adds "tables" to that copy alone. The stored floor record never
// gets the member, so the list cannot go stale when a table changes; it is gathered anew for each
// answer.
bj::object floorWithTables(StandinStore &s, bj::object floor)
{
    floor["tables"] = tablesOf(s, textMember(floor, "id").value_or(""));
    return floor;
}

// A table's seats and shape as sent; says what is wrong and gives nothing.
std::optional<bj::object> tableFields(const bj::object &body, httplib::Response &res)
{
    // The checks run one after the other and stop at the first failure, so a single error is sent
    // even when name, seats and shape are all wrong.
    const std::optional<std::string> name = nameIn(body, res, "table");
    if (!name)
        return std::nullopt;
    const std::optional<qint64> seats = tandivo::json::wholeOrNull(body, "seats");
    // Missing seats are refused here, not given a default. 1 and 9999 pass; 0 and 10000 get the
    // 400.
    if (!seats || *seats < 1 || *seats > 9999) {
        sendError(res, 400, "Seats must be a whole number of at least 1.");
        return std::nullopt;
    }
    // A body without a shape means "square". As a change goes through here too, changing a round
    // table without sending its shape stores it as square.
    const std::string shape = textMember(body, "shape").value_or("square");
    if (shape != "square" && shape != "round") {
        sendError(res, 400, "A table is square or round.");
        return std::nullopt;
    }
    // Holds these three members and nothing else from the body. The routes copy them over a record
    // one by one, and rely on "id" and "floorId" not being among them.
    return bj::object{{"name", *name}, {"seats", *seats}, {"shape", shape}};
}

// Checks a station's body for both the create and the change route; like the table's check, it has
// already answered when it gives nothing.
std::optional<bj::object> stationFields(const bj::object &body, httplib::Response &res)
{
    const std::optional<std::string> name = nameIn(body, res, "station");
    if (!name)
        return std::nullopt;
    // With no whole number to read, the port is 9100, and that default passes the range check
    // below. A port that was sent must fit: 65535 is kept, 0 and 65536 are refused.
    const qint64 port = tandivo::json::wholeOrNull(body, "printerPort").value_or(9100);
    if (port < 1 || port > 65535) {
        sendError(res, 400, "The printer port is a whole number from 1 to 65535.");
        return std::nullopt;
    }
    // The printer's host is optional: left out, it is stored as "" and not refused.
    return bj::object{{"name", *name},
                      {"printerHost", trimmedText(textMember(body, "printerHost").value_or(""))},
                      {"printerPort", port}};
}

// The waiting order at a table, if any.
std::optional<bj::object> orderAtTable(StandinStore &s, std::string_view tableId)
{
    // Stops at the first waiting order that names the table; the delete route needs only to know
    // whether there is one.
    for (const bj::value &w : s.records(kWaitingKind))
        if (textMember(w.as_object(), "tableId").value_or("") == tableId)
            return w.as_object();
    return std::nullopt;
}

void addFloorRoutes(Routes &routes, const std::shared_ptr<RestaurantScript> &script)
{
    // The handlers run long after this function has returned. They keep a reference to the store
    // itself, which must therefore outlive the routes, while the script is shared by copying its
    // pointer.
    SharedStore &store = routes.store();
    routes.get("/restaurant/floors",
               [&store, script](const Caller &, const httplib::Request &, httplib::Response &res) {
                   // Called before the transaction opens, so that a read held up here does not
                   // hold the store as well.
                   hangWhile(*script, "floors");
                   // Floors and tables are read in one transaction, so the answer shows a single
                   // state of the plan. The tables are gone through once per floor: 3 floors and
                   // 40 tables make 120 comparisons.
                   sendJson(res, store.transaction([](StandinStore &s) {
                       bj::array floors;
                       for (const bj::value &f : s.records(kFloorKind))
                           floors.push_back(floorWithTables(s, f.as_object()));
                       return floors;
                   }));
               });
    routes.post("/restaurant/floors", [&store](const Caller &caller, const httplib::Request &req,
                                               httplib::Response &res) {
        // The check is handed the response to refuse on, so the handler just returns. It comes
        // before the body is read: a caller without the right learns nothing about the body's
        // faults.
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The floor must be an object.");
        // The name is looked at only when there is a body; otherwise the reader's own error would
        // be followed by a second one about the name.
        const std::optional<std::string> name = body ? nameIn(*body, res, "floor") : std::nullopt;
        if (!name)
            return;
        const bj::object floor{{"id", newRecordId("floor-")}, {"name", *name}};
        store.transaction([&](StandinStore &s) { s.putRecord(kFloorKind, floor); });
        bj::object answer = floor;
        // A floor with a new id can have no tables yet, so the answer gets an empty list without a
        // search, in the same form as the floors read back.
        answer["tables"] = bj::array();
        sendJson(res, answer, 201);
    });
    routes.put(R"(/restaurant/floors/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                         httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The floor must be an object.");
        const std::optional<std::string> name = body ? nameIn(*body, res, "floor") : std::nullopt;
        if (!name)
            return;
        const std::string id = req.matches[1];
        store.transaction([&](StandinStore &s) {
            std::optional<bj::object> floor = s.record(kFloorKind, id);
            if (!floor) {
                sendError(res, 404, "No such floor.");
                return;
            }
            (*floor)["name"] = *name;
            // The record is stored before the tables are joined to it for the answer; the other
            // way round, they would be saved inside the floor.
            s.putRecord(kFloorKind, *floor);
            sendJson(res, floorWithTables(s, *floor));
        });
    });
    routes.del(R"(/restaurant/floors/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                         httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::string id = req.matches[1];
        store.transaction([&](StandinStore &s) {
            const std::optional<bj::object> floor = s.record(kFloorKind, id);
            if (!floor) {
                sendError(res, 404, "No such floor.");
                return;
            }
            // Checked in the same transaction as the removal, so no table can be put on the floor
            // between the two.
            if (!tablesOf(s, id).empty()) {
                sendError(res, 409,
                          "Remove the tables of " + textMember(*floor, "name").value_or("this floor") +
                              " first.");
                return;
            }
            s.removeRecord(kFloorKind, id);
            sendJson(res, bj::object{{"id", id}, {"deleted", true}});
        });
    });
}

void addTableRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/restaurant/tables", [&store](const Caller &caller, const httplib::Request &req,
                                               httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The table must be an object.");
        std::optional<bj::object> table = body ? tableFields(*body, res) : std::nullopt;
        if (!table)
            return;
        const std::string floorId = textMember(*body, "floorId").value_or("");
        store.transaction([&](StandinStore &s) {
            // Looked up in the transaction that stores the table, so the floor cannot be deleted
            // in between and leave the table without one.
            if (floorId.empty() || !s.record(kFloorKind, floorId)) {
                sendError(res, 400, "Choose the floor the table stands on.");
                return;
            }
            bj::object made{{"id", newRecordId("table-")}, {"floorId", floorId}};
            for (const auto &kv : *table)
                made[kv.key()] = kv.value();
            s.putRecord(kTableKind, made);
            sendJson(res, made, 201);
        });
    });
    routes.put(R"(/restaurant/tables/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                         httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The table must be an object.");
        const std::optional<bj::object> fields = body ? tableFields(*body, res) : std::nullopt;
        if (!fields)
            return;
        const std::string id = req.matches[1];
        store.transaction([&](StandinStore &s) {
            std::optional<bj::object> table = s.record(kTableKind, id);
            if (!table) {
                sendError(res, 404, "No such table.");
                return;
            }
            // Only name, seats and shape are replaced. A "floorId" in the body is ignored, so a
            // change never moves a table to another floor.
            for (const auto &kv : *fields)
                (*table)[kv.key()] = kv.value();
            s.putRecord(kTableKind, *table);
            sendJson(res, *table);
        });
    });
    routes.del(R"(/restaurant/tables/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                         httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::string id = req.matches[1];
        store.transaction([&](StandinStore &s) {
            const std::optional<bj::object> table = s.record(kTableKind, id);
            if (!table) {
                sendError(res, 404, "No such table.");
                return;
            }
            // The till keeps one waiting order per table: it would be left without one.
            if (orderAtTable(s, id)) {
                sendError(res, 409,
                          "Table " + textMember(*table, "name").value_or("") +
                              " has an order waiting. Bill it first.");
                return;
            }
            s.removeRecord(kTableKind, id);
            sendJson(res, bj::object{{"id", id}, {"deleted", true}});
        });
    });
}

void addStationRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/restaurant/stations", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        sendJson(res, store.transaction([](StandinStore &s) { return s.records(kStationKind); }));
    });
    routes.post("/restaurant/stations", [&store](const Caller &caller, const httplib::Request &req,
                                                 httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The station must be an object.");
        const std::optional<bj::object> fields = body ? stationFields(*body, res) : std::nullopt;
        if (!fields)
            return;
        bj::object made{{"id", newRecordId("station-")}};
        for (const auto &kv : *fields)
            made[kv.key()] = kv.value();
        store.transaction([&](StandinStore &s) { s.putRecord(kStationKind, made); });
        sendJson(res, made, 201);
    });
    routes.put(R"(/restaurant/stations/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                           httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The station must be an object.");
        const std::optional<bj::object> fields = body ? stationFields(*body, res) : std::nullopt;
        if (!fields)
            return;
        const std::string id = req.matches[1];
        store.transaction([&](StandinStore &s) {
            std::optional<bj::object> station = s.record(kStationKind, id);
            if (!station) {
                sendError(res, 404, "No such station.");
                return;
            }
            // Copied over the stored record, so its id stays and products naming the station still
            // find it.
            for (const auto &kv : *fields)
                (*station)[kv.key()] = kv.value();
            s.putRecord(kStationKind, *station);
            sendJson(res, *station);
        });
    });
    routes.del(R"(/restaurant/stations/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                           httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::string id = req.matches[1];
        store.transaction([&](StandinStore &s) {
            // The removal is also the test for existence: a false result means there was no such
            // station, and no product is touched.
            if (!s.removeRecord(kStationKind, id)) {
                sendError(res, 404, "No such station.");
                return;
            }
            // Its products become unassigned.
            for (const bj::value &p : s.records("product")) {
                // A product of no station reads as "", which never equals the id, since the
                // route's pattern asks for at least one character.
                if (textMember(p.as_object(), "prepStationId").value_or("") != id)
                    continue;
                bj::object product = p.as_object();
                // The member stays, as null. This happens in the transaction that removed the
                // station, so no other one sees a product naming a station that is gone.
                product["prepStationId"] = nullptr;
                s.putRecord("product", product);
            }
            sendJson(res, bj::object{{"id", id}, {"deleted", true}});
        });
    });
}

} // namespace

// Only the floor routes get the script, as the floors read is the one request here that can be
// made to hang.
void addFloorPlanRoutes(Routes &routes, const std::shared_ptr<RestaurantScript> &script)
{
    addFloorRoutes(routes, script);
    addTableRoutes(routes);
    addStationRoutes(routes);
}

} // namespace tandivo::standin
