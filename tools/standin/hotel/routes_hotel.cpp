// The hotel's front desk: "/hotel/frontdesk" worked out from the rooms and
// bookings, the bookings themselves (written as they are read: they grow
// with the hotel's history), the room types, the rooms free for some days,
// new bookings (once per "clientUuid") and the housekeeping status of a room.
// A cleaner reads no door PIN in any answer. The demo hotel is added the
// first time the business is a hotel (hotel_demo.h).
#include "hotel_demo.h"
#include "hotel_setup.h"
#include "hotel_stay.h"
#include "hotel_store.h"
#include "http_json.h"
#include "json_members.h"
#include "local_days.h"
#include "routes.h"
#include "routes_hotel_reports.h"

#include "core/json_convert.h"
#include "core/json_writer.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The stored bookings, newest first, each without its door PIN.
StreamedJson::NextElement bookingsWithoutPins(std::shared_ptr<StoreReader> reader, Statement &rows)
{
    // The callback shares ownership of the reader because "rows" is only a reference to a
    // statement obtained from it; without that, the reader could be gone while the answer is still
    // being written.
    return [reader = std::move(reader), &rows](std::string &out) {
        // False ends the list. Each call handles one row, so a long history is never parsed into
        // memory as a whole.
        if (!rows.step())
            return false;
        bj::value booking = tandivo::json::parse(rows.textView(0));
        dropPasscodes(booking);
        out += tandivo::json::writeJson(booking);
        return true;
    };
}

void addDeskReads(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/hotel/frontdesk",
               [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   bj::value answer = store.transaction([](StandinStore &s) {
                       ensureDemoHotel(s);
                       return frontDeskAnswer(s, hotelToday());
                   });
                   // frontDeskAnswer is not told who asks, so the PINs must be taken out here,
                   // before the answer is sent.
                   if (isCleaner(caller))
                       dropPasscodes(answer);
                   sendJson(res, answer);
               });
    routes.get("/hotel/reservations", [&store, &streams = routes.streams()](
                                          const Caller &caller, const httplib::Request &req,
                                          httplib::Response &res) {
        // Finished in its own transaction before the reader opens the store's file, so that the
        // first listing already finds the demo bookings.
        store.transaction([](StandinStore &s) { ensureDemoHotel(s); });
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        Statement &rows = reader->records(kReservationKind, true);
        // Only a cleaner's list pays for parsing and rewriting each booking; other callers get the
        // stored rows through storedRows.
        answer->list(isCleaner(caller) ? bookingsWithoutPins(reader, rows) : storedRows(reader, rows));
        sendStreamed(res, std::move(answer));
    });
    routes.get("/hotel/room-types", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        sendJson(res, store.transaction([](StandinStore &s) {
            ensureDemoHotel(s);
            return activeRoomTypes(s);
        }));
    });
    routes.get("/hotel/availability",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string typeId = req.get_param_value("roomTypeId");
                   // Both moments are reduced to local days first, so the hour of arrival or
                   // departure does not change which nights are asked about.
                   const std::string inDay = localDayOf(req.get_param_value("checkIn"));
                   const std::string outDay = localDayOf(req.get_param_value("checkOut"));
                   if (typeId.empty() || inDay.empty() || outDay.empty()) {
                       sendError(res, 400, "\"roomTypeId\", \"checkIn\" and \"checkOut\" are needed.");
                       return;
                   }
                   const RoomsFree free = store.transaction([&](StandinStore &s) {
                       // A check-in and check-out both on the 5th ask about the 5th to the 6th, as
                       // a stay is at least one night.
                       return roomsFree(s, typeId, inDay, stayEndDay(inDay, outDay));
                   });
                   sendJson(res, bj::object{{"available", free.available}, {"total", free.total}});
               });
}

void addDeskChanges(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/hotel/reservations",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    const DocumentKind &kind = bookingKind();
                    // The kind's rule may be unset, in which case nobody is turned away. It is
                    // tested before the body is read.
                    if (kind.mayPostDirectly && !kind.mayPostDirectly(caller)) {
                        sendError(res, 403, std::string(kind.refusedText));
                        return;
                    }
                    const std::optional<bj::object> body =
                        readJsonObject(req, res, "The booking must be an object.");
                    if (!body)
                        return;
                    try {
                        const Received r = store.transaction(
                            [&](StandinStore &s) { return receiveDocument(s, kind, caller, *body, ""); });
                        // 201 tells the client that the booking was made by this request, 200 that
                        // it had been taken before; both carry the record.
                        sendJson(res, r.record, r.repeat ? 200 : 201);
                    } catch (const Refusal &refusal) {
                        sendError(res, refusal.status(), refusal.what());
                    }
                });
    // Open to any signed-in caller, cleaners included, unlike the room changes in the set-up
    // routes.
    routes.put(R"(/hotel/rooms/([^/]+)/housekeeping)",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::optional<bj::object> body =
                       readJsonObject(req, res, "The status must be an object.");
                   if (!body)
                       return;
                   const std::string status = textMember(*body, "status").value_or("");
                   // Checked before the store is touched; a missing status arrives here as "" and
                   // goes through the same test.
                   if (!isHousekeepingStatus(status)) {
                       sendError(res, 400,
                                 "\"status\" must be CLEAN, DIRTY, INSPECTED or OUT_OF_ORDER.");
                       return;
                   }
                   const std::string roomId = req.matches[1].str();
                   // Changed and read back in one transaction, so the answer shows the room as
                   // this request left it. An unknown room gives none and becomes the 404 below.
                   const std::optional<bj::object> room = store.transaction([&](StandinStore &s) {
                       return setHousekeeping(s, roomId, status) ? s.record(kRoomKind, roomId) : std::nullopt;
                   });
                   if (!room) {
                       sendError(res, 404, "Not found.");
                       return;
                   }
                   sendJson(res, *room);
               });
}

} // namespace

void addHotelRoutes(Routes &routes)
{
    // Run once at start, and again by the reads, because the business may become a hotel only
    // later.
    routes.store().transaction([](StandinStore &s) { ensureDemoHotel(s); });
    addDeskReads(routes);
    addDeskChanges(routes);
    addHotelStayRoutes(routes);
    addHotelSetupRoutes(routes);
    addHotelReportRoutes(routes);
}

} // namespace tandivo::standin
