// The front desk's changes to one booking under "/hotel/reservations/{id}/":
// check-in, check-out, payment, folio (a charge), cancel, no-show and
// issue-access; and a room's unlock records. A cleaner may make none of
// them. The money moves are taken once per "clientUuid".
#include "hotel_stay.h"

#include "hotel_store.h"
#include "http_json.h"

#include <httplib.h>

#include <array>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

using Change = std::function<bj::object(StandinStore &, const Caller &, const std::string &id, const bj::object &)>;

// One change of a booking at `ending`, refused to a cleaner, applied in one transaction.
void addChange(Routes &routes, const std::string &ending, Change change, SignedKeys signedKeys = {})
{
    SharedStore &store = routes.store();
    routes.post("/hotel/reservations/([^/]+)/" + ending,
                [&store, change, signedKeys](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    if (isCleaner(caller)) {
                        sendError(res, 403, "You do not have permission to do that.");
                        return;
                    }
                    const std::optional<bj::object> body = readJsonObject(req, res, "The body must be an object.", signedKeys);
                    if (!body)
                        return;
                    const std::string id = req.matches[1].str();
                    try {
                        sendJson(res, store.transaction([&](StandinStore &s) { return change(s, caller, id, *body); }));
                    } catch (const Refusal &refusal) {
                        sendError(res, refusal.status(), refusal.what());
                    }
                });
}

Change money(const DocumentKind &kind)
{
    return [&kind](StandinStore &s, const Caller &caller, const std::string &id, const bj::object &body) {
        bj::object document = body;
        document["reservationId"] = id;
        // A repeat is answered with the booking as it stands, like the first.
        return receiveDocument(s, kind, caller, document, "").record;
    };
}

} // namespace

void addHotelStayRoutes(Routes &routes)
{
    addChange(routes, "check-in", [](StandinStore &s, const Caller &, const std::string &id, const bj::object &body) {
        return checkIn(s, id, body);
    });
    addChange(routes, "check-out", money(checkOutKind()));
    addChange(routes, "payment", money(stayPaymentKind()));
    // A charge below zero is a credit to the guest (a discount, a correction);
    // the folio never goes below what was paid.
    static constexpr std::array<std::string_view, 1> signedCharge{"amount"};
    addChange(routes, "folio", money(stayChargeKind()), signedCharge);
    for (const char *action : {"cancel", "no-show"})
        addChange(routes, action,
                  [action](StandinStore &s, const Caller &, const std::string &id, const bj::object &body) {
                      return endUnstayed(s, id, action, body);
                  });
    addChange(routes, "issue-access",
              [](StandinStore &s, const Caller &, const std::string &id, const bj::object &body) {
                  return issueAccess(s, id, body);
              });
    SharedStore &store = routes.store();
    routes.get(R"(/hotel/rooms/([^/]+)/records)",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string roomId = req.matches[1].str();
                   const std::optional<bj::object> records =
                       store.transaction([&](StandinStore &s) { return doorRecords(s, roomId); });
                   if (!records) {
                       sendError(res, 404, "Not found.");
                       return;
                   }
                   sendJson(res, *records);
               });
}

} // namespace tandivo::standin
