// Shipments: "/shipments" (list, create), a shipment's own path (read,
// change its status or costs), its "/orders" (add a new supplier order, take
// one out), its "/receive", and "/shipments/attach/<orderId>". Creating,
// attaching, adding an order and receiving are applied once per
// "clientUuid": a repeat is answered with what the first one made.
#include "http_json.h"
#include "json_members.h"
#include "purchases.h"
#include "routes.h"
#include "shipments.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Creating, attaching, adding an order and receiving run through here, each as one document in one
// transaction. idKey names the body member that takes the id from the path; without an id it is
// not used. The answer is 201 the first time and 200 for a repeat.
void postShipmentOnce(SharedStore &store, const DocumentKind &kind, const Caller &caller,
                      const httplib::Request &req, httplib::Response &res, std::string_view idKey,
                      const std::optional<std::string> &id)
{
    std::optional<bj::object> body = readJsonObject(req, res, "The request must be an object.");
    if (!body)
        return;
    // Set after the body is read, so the path's id wins over one in the body.
    if (id)
        (*body)[idKey] = *id;
    try {
        // The pair carries the repeat flag out of the transaction along with the answer. Both
        // returns must have the same type, a flag and an object, or the lambda's return type
        // cannot be deduced.
        const auto [repeat, answer] = store.transaction([&](StandinStore &s) {
            Received r = receiveDocument(s, kind, caller, *body, "");
            if (kind.recordKind == kShipmentKind) {
                // Shown as it stands now, also to a repeat.
                const std::optional<bj::object> now =
                    s.record(kShipmentKind, textMember(r.record, "id").value_or(""));
                // The view is built in the same transaction as the change; should the shipment be
                // gone, the record as it was made is answered.
                return std::pair{r.repeat, now ? shipmentView(s, *now, true) : r.record};
            }
            // An added order is a purchase, so it goes back as receiveDocument gave it, without a
            // shipment view.
            return std::pair{r.repeat, std::move(r.record)};
        });
        sendJson(res, answer, repeat ? 200 : 201);
    } catch (const Refusal &refusal) {
        sendError(res, refusal.status(), refusal.what());
    }
}

} // namespace

// The handlers hold the store by reference, so it must outlive the routes; the kinds are static
// and need no capture.
void addShipmentRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    static const DocumentKind create = shipmentCreateKind();
    static const DocumentKind attach = shipmentAttachKind();
    static const DocumentKind addOrder = shipmentOrderKind();
    static const DocumentKind receive = shipmentReceiveKind();

    routes.get("/shipments", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        sendJson(res, store.transaction([](StandinStore &s) {
            bj::array out;
            // Listed without their orders. The totals are still there, since shipmentView works
            // them out either way.
            for (const bj::value &v : s.records(kShipmentKind))
                out.push_back(shipmentView(s, v.as_object(), false));
            return out;
        }));
    });
    routes.post("/shipments",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    // No id comes from the path, so the empty key is never written.
                    postShipmentOnce(store, create, caller, req, res, "", std::nullopt);
                });
    routes.post(R"(/shipments/attach/([^/]+))",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    postShipmentOnce(store, attach, caller, req, res, "purchaseId", req.matches[1].str());
                });
    routes.get(R"(/shipments/([^/]+))",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string id = req.matches[1].str();
                   const std::optional<bj::object> shipment =
                       store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
                           // A missing shipment leaves the transaction as nullopt and turns into
                           // the 404 below.
                           const std::optional<bj::object> held = s.record(kShipmentKind, id);
                           if (!held)
                               return std::nullopt;
                           return shipmentView(s, *held, true);
                       });
                   if (!shipment) {
                       sendError(res, 404, "Shipment not found.");
                       return;
                   }
                   sendJson(res, *shipment);
               });
    routes.put(R"(/shipments/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                                 httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The request must be an object.");
        if (!body)
            return;
        // updateShipment refuses an unknown shipment, a closed one, a bad cost or a status step
        // out of turn, each with its own status, which is passed on here.
        try {
            const std::string id = req.matches[1].str();
            sendJson(res, store.transaction([&](StandinStore &s) { return updateShipment(s, id, *body); }));
        } catch (const Refusal &refusal) {
            sendError(res, refusal.status(), refusal.what());
        }
    });
    routes.post(R"(/shipments/([^/]+)/orders)",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    postShipmentOnce(store, addOrder, caller, req, res, "shipmentId", req.matches[1].str());
                });
    routes.del(R"(/shipments/([^/]+)/orders/([^/]+))",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   try {
                       const std::string shipmentId = req.matches[1].str();
                       const std::string orderId = req.matches[2].str();
                       // removeShipmentOrder throws when the shipment is unknown, so the record
                       // read back after it can be dereferenced. Reading it again gives the view a
                       // list without the order.
                       sendJson(res, store.transaction([&](StandinStore &s) {
                           removeShipmentOrder(s, shipmentId, orderId);
                           return shipmentView(s, *s.record(kShipmentKind, shipmentId), true);
                       }));
                   } catch (const Refusal &refusal) {
                       sendError(res, refusal.status(), refusal.what());
                   }
               });
    // The reply is the shipment's view, so the caller sees its new status and the totals after the
    // bills were made.
    routes.post(R"(/shipments/([^/]+)/receive)",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    postShipmentOnce(store, receive, caller, req, res, "shipmentId", req.matches[1].str());
                });
}

} // namespace tandivo::standin
