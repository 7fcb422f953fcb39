// The hotel's set-up (hotel_setup.h): room types and rooms created, changed
// and removed softly; each room type's bookings as an iCal calendar on the
// stand-in's own address; channel calendars and their sync; the door-lock
// integration and the lock on each room's door. Reads are open to every
// signed-in user; changes only to administrators.
#include "hotel_demo.h"
#include "hotel_setup.h"
#include "hotel_store.h"
#include "http_json.h"
#include "own_address.h"
#include "routes.h"
#include "service_config.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Runs one change for an administrator and answers its result, or the refusal.
template <typename F>
void change(SharedStore &store, const Caller &caller, const httplib::Request &req, httplib::Response &res,
            F f, int status = 200)
{
    // On false the answer has already been written into "res", so the handler only returns. The
    // same holds for readJsonObject below, and the permission comes first so that a caller without
    // it learns nothing about the body.
    if (!mayConfigureServices(caller, res))
        return;
    const std::optional<bj::object> body = readJsonObject(req, res, "The body must be an object.");
    if (!body)
        return;
    try {
        // A Refusal thrown by "f" leaves the transaction and is answered by the catch below.
        // "status" applies to success only: the creating routes pass 201, the others keep 200.
        sendJson(res, store.transaction([&](StandinStore &s) { return f(s, *body); }), status);
    } catch (const Refusal &refusal) {
        sendError(res, refusal.status(), refusal.what());
    }
}

// Counterpart of "change" for reads: no role check and no body. The demo hotel is ensured in the
// same transaction, so a first read already shows it, and the result is wrapped in a JSON value so
// that "f" may return an array or an object.
template <typename F> void read(SharedStore &store, httplib::Response &res, F f)
{
    try {
        sendJson(res, store.transaction([&](StandinStore &s) {
            ensureDemoHotel(s);
            return bj::value(f(s));
        }));
    } catch (const Refusal &refusal) {
        sendError(res, refusal.status(), refusal.what());
    }
}

void addRecordRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/hotel/room-types",
                [&store](const Caller &c, const httplib::Request &req, httplib::Response &res) {
                    // An empty id asks saveRoomType for a new record; the PUT below calls the same
                    // function with the id from the path. Rooms and channels follow the same
                    // pattern.
                    change(
                        store, c, req, res,
                        [](StandinStore &s, const bj::object &b) { return saveRoomType(s, "", b); }, 201);
                });
    routes.put(R"(/hotel/room-types/([^/]+))",
               [&store](const Caller &c, const httplib::Request &req, httplib::Response &res) {
                   const std::string id = req.matches[1].str();
                   // The lambda may capture the local id by reference because "change" runs it
                   // before returning.
                   change(store, c, req, res,
                          [&](StandinStore &s, const bj::object &b) { return saveRoomType(s, id, b); });
               });
    routes.get(R"(/hotel/room-types/([^/]+)/ical-url)", [&store](const Caller &, const httplib::Request &req,
                                                                 httplib::Response &res) {
        const std::string id = req.matches[1].str();
        // Asks only whether the record exists, so a type hidden by "active" false still gets its
        // link.
        const bool known =
            store.transaction([&](StandinStore &s) { return s.record(kRoomTypeKind, id).has_value(); });
        if (!known) {
            sendError(res, 404, "Not found.");
            return;
        }
        // This path must stay in step with the pattern of the open route below: the id "t1" gives
        // an address ending in "/hotel/ical/t1.ics".
        sendJson(res, bj::object{{"url", ownAddress(req) + "/hotel/ical/" + id + ".ics"}});
    });
    // Read by the travel sites, which carry no token.
    routes.openGet(R"(/hotel/ical/([A-Za-z0-9_\-]+)\.ics)",
                   [&store](const httplib::Request &req, httplib::Response &res) {
                       // The pattern admits only letters, digits, "_" and "-", so a link with any
                       // other character in the id does not reach this handler.
                       const std::string id = req.matches[1].str();
                       const std::optional<std::string> calendar =
                           store.transaction([&](StandinStore &s) { return roomTypeCalendar(s, id); });
                       if (!calendar) {
                           sendError(res, 404, "Not found.");
                           return;
                       }
                       // Sent as calendar text and not through sendJson, since the reader on the
                       // other side expects an iCal file.
                       res.set_content(*calendar, "text/calendar; charset=utf-8");
                   });

    routes.get("/hotel/rooms", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        read(store, res, [](StandinStore &s) { return activeRooms(s); });
    });
    routes.post("/hotel/rooms", [&store](const Caller &c, const httplib::Request &req,
                                         httplib::Response &res) {
        change(
            store, c, req, res, [](StandinStore &s, const bj::object &b) { return saveRoom(s, "", b); }, 201);
    });
    // The id matches a single path segment, so the longer "/lock" and "/housekeeping" paths are
    // left to their own routes.
    routes.put(R"(/hotel/rooms/([^/]+))", [&store](const Caller &c, const httplib::Request &req,
                                                   httplib::Response &res) {
        const std::string id = req.matches[1].str();
        change(store, c, req, res, [&](StandinStore &s, const bj::object &b) { return saveRoom(s, id, b); });
    });
    routes.put(R"(/hotel/rooms/([^/]+)/lock)",
               [&store](const Caller &c, const httplib::Request &req, httplib::Response &res) {
                   const std::string id = req.matches[1].str();
                   change(store, c, req, res,
                          [&](StandinStore &s, const bj::object &b) { return setRoomLock(s, id, b); });
               });
}

void addChannelRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/hotel/channels", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        read(store, res, [](StandinStore &s) { return channels(s); });
    });
    routes.post("/hotel/channels",
                [&store](const Caller &c, const httplib::Request &req, httplib::Response &res) {
                    change(
                        store, c, req, res,
                        [](StandinStore &s, const bj::object &b) { return saveChannel(s, "", b); }, 201);
                });
    routes.put(R"(/hotel/channels/([^/]+))",
               [&store](const Caller &c, const httplib::Request &req, httplib::Response &res) {
                   const std::string id = req.matches[1].str();
                   change(store, c, req, res,
                          [&](StandinStore &s, const bj::object &b) { return saveChannel(s, id, b); });
               });
    routes.post(R"(/hotel/channels/([^/]+)/sync)", [&store](const Caller &c, const httplib::Request &req,
                                                            httplib::Response &res) {
        const std::string id = req.matches[1].str();
        // "change" still reads the body and requires an object, although the sync uses nothing
        // from it.
        change(store, c, req, res, [&](StandinStore &s, const bj::object &) { return syncChannel(s, id); });
    });
}

void addLockRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/hotel/lock-integration",
               [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
                   read(store, res, [](StandinStore &s) { return lockStatus(s); });
               });
    routes.post("/hotel/lock-integration", [&store](const Caller &c, const httplib::Request &req,
                                                    httplib::Response &res) {
        if (!mayConfigureServices(c, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The body must be an object.");
        if (!body)
            return;
        try {
            // Does not go through "change" because the vendor's refusal comes back as a value and
            // not as an exception. The transaction thus ends normally with "lastError" kept, and
            // the text is then answered as a 400.
            const std::optional<std::string> refused =
                store.transaction([&](StandinStore &s) { return connectLocks(s, *body); });
            if (refused) {
                sendError(res, 400, *refused);
                return;
            }
            // Read in a second transaction after the connection is stored, so the client sees the
            // same status that a later GET would give.
            sendJson(res, store.transaction([](StandinStore &s) { return lockStatus(s); }));
        } catch (const Refusal &refusal) {
            sendError(res, refusal.status(), refusal.what());
        }
    });
    routes.post("/hotel/lock-integration/test",
                [&store](const Caller &c, const httplib::Request &req, httplib::Response &res) {
                    change(store, c, req, res, [](StandinStore &s, const bj::object &) {
                        // accountLocks refuses while not connected, which "change" turns into the
                        // error answer, so "ok" is reached only with a connected account.
                        return bj::object{{"ok", true}, {"lockCount", accountLocks(s).size()}};
                    });
                });
    routes.del("/hotel/lock-integration",
               [&store](const Caller &c, const httplib::Request &, httplib::Response &res) {
                   // A DELETE has no body to read, so this route skips "change" and must make the
                   // permission check itself.
                   if (!mayConfigureServices(c, res))
                       return;
                   store.transaction([](StandinStore &s) { disconnectLocks(s); });
                   sendJson(res, bj::object{{"ok", true}});
               });
    routes.get("/hotel/locks", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        // While no account is connected the Refusal from accountLocks is caught in "read", and the
        // client gets an error and not an empty list.
        read(store, res, [](StandinStore &s) { return accountLocks(s); });
    });
}

} // namespace

// Only registers handlers; the store is first used when a request arrives.
void addHotelSetupRoutes(Routes &routes)
{
    addRecordRoutes(routes);
    addChannelRoutes(routes);
    addLockRoutes(routes);
}

} // namespace tandivo::standin
