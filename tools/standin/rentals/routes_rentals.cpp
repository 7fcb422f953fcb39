// Rental orders: "/rentals" (the orders, newest first, filtered by "status"),
// "/rentals/availability" (units free for an item over dates), the booking
// (once per "clientUuid") and the moves "/rentals/{id}/pickup|return|cancel".
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "rental_orders.h"
#include "routes.h"
#include "streamed_json.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// An absent parameter reads as an empty text. For "status" that means orders of every status,
// since shownRentalRows filters only by a text that is not empty.
std::string rentalParam(const httplib::Request &req, const char *key)
{
    return req.has_param(key) ? req.get_param_value(key) : std::string();
}

// The stored orders as shown, those of one status when it is named.
StreamedJson::NextElement shownRentalRows(std::shared_ptr<StoreReader> reader, Statement &rows, std::string status,
                                    int64_t now)
{
    // The step runs after the route handler has returned, so it holds the reader by shared
    // pointer: `rows` is a plain reference to a statement obtained from that reader. `now` is
    // fixed for the whole list, so every order is judged overdue against the same moment.
    return [reader = std::move(reader), &rows, status = std::move(status), now](std::string &out) {
        // Each call writes at most one order. Rows of another status are stepped over within the
        // same call, because returning false would end the list early.
        while (rows.step()) {
            bj::object order = tandivo::json::asObject(tandivo::json::parse(rows.textView(0)), "stored record");
            // The stored status is compared, before shownRental has shaped the order. An order
            // with no status text differs from every status named and is left out.
            if (!status.empty() && textMember(order, "status") != status)
                continue;
            out += tandivo::json::writeJson(shownRental(std::move(order), now));
            return true;
        }
        return false;
    };
}

} // namespace

void addRentalRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    // The demo items are put in place while the routes are being added, ahead of the first
    // request.
    store.transaction([](StandinStore &s) { ensureDemoRentals(s); });

    routes.get("/rentals", [&store, &streams = routes.streams()](const Caller &, const httplib::Request &req,
                                                                 httplib::Response &res) {
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        // The reader is copied into the call, not moved: the arguments may be evaluated in any
        // order, and records() is called on the same pointer.
        answer->list(shownRentalRows(reader, reader->records(kRentalOrderKind), rentalParam(req, "status"), nowSeconds()));
        sendStreamed(res, std::move(answer));
    });
    routes.get("/rentals/availability", [&store](const Caller &, const httplib::Request &req,
                                                 httplib::Response &res) {
        try {
            const int64_t free = store.transaction([&](StandinStore &s) {
                return unitsFree(s, rentalParam(req, "productId"), rentalParam(req, "from"), rentalParam(req, "to"));
            });
            // Fewer units owned than held gives a negative count, which is answered as 0: 3 owned
            // and 5 held is -2 free, shown as 0.
            sendJson(res, bj::object{{"available", std::max<int64_t>(free, 0)}});
        } catch (const Refusal &refusal) {
            sendError(res, refusal.status(), refusal.what());
        }
    });
    routes.post("/rentals", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The rental must be an object.");
        if (!body)
            return;
        try {
            const Received r = store.transaction(
                [&](StandinStore &s) { return receiveDocument(s, rentalOrderKind(), caller, *body, ""); });
            // A booking sent again is answered with the record and 200; one made by this request
            // gets 201.
            sendJson(res, shownRental(r.record, nowSeconds()), r.repeat ? 200 : 201);
        } catch (const Refusal &refusal) {
            sendError(res, refusal.status(), refusal.what());
        }
    });
    // The pattern lets through just the three verbs, and an id without a slash. The first group is
    // the order's id and the second the verb, passed to moveRental in that order.
    routes.post(R"(/rentals/([^/]+)/(pickup|return|cancel))",
                [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                    const std::optional<bj::object> body = readJsonObject(req, res, "The move must be an object.");
                    if (!body)
                        return;
                    try {
                        const bj::object order = store.transaction([&](StandinStore &s) {
                            return moveRental(s, req.matches[1].str(), req.matches[2].str(), *body);
                        });
                        sendJson(res, shownRental(order, nowSeconds()));
                    } catch (const Refusal &refusal) {
                        sendError(res, refusal.status(), refusal.what());
                    }
                });
}

} // namespace tandivo::standin
