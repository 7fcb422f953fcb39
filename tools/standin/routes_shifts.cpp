// Till shifts: "/shifts/current" (the caller's open shift, or null),
// "/shifts/open" with an opening float (refused while one is open) and
// "/shifts/<id>/close" with the counted cash, answered with the variance
// against the float and the cash sales uploaded while the shift was open.
#include "http_json.h"
#include "json_members.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <cmath>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kShiftKind = "shift";

std::optional<bj::object> openShiftOf(StandinStore &s, const std::string &userId)
{
    for (const bj::value &v : s.records(kShiftKind)) {
        const bj::object &shift = v.as_object();
        if (textMember(shift, "userId") == userId && textMember(shift, "status") == std::string("OPEN"))
            return shift;
    }
    return std::nullopt;
}

// Cash taken by the caller's sales uploaded since the shift opened.
double cashSalesSince(StandinStore &s, const bj::object &shift)
{
    const int64_t since = tandivo::json::wholeOr(shift, "openedAtSeconds", 0);
    const std::string id = textMember(shift, "id").value_or("");
    double cash = 0;
    for (const bj::value &d : s.documents(std::string("sales_order"))) {
        const bj::object &doc = d.as_object();
        if (tandivo::json::wholeOr(doc, "receivedAt", 0) < since)
            continue;
        const bj::value *payload = doc.if_contains("payload");
        if (!payload || !payload->is_object() || textMember(payload->as_object(), "shiftId") != id)
            continue;
        // The till's tenders ("splits", change already off): every method
        // that names cash, in any letter case.
        const bj::value *splits = payload->as_object().if_contains("splits");
        if (!splits || !splits->is_array())
            continue;
        for (const bj::value &p : splits->as_array()) {
            const std::optional<std::string> method = p.is_object() ? textMember(p.as_object(), "method") : std::nullopt;
            if (method && lowerText(*method).find("cash") != std::string::npos)
                cash += tandivo::json::numberOr(p.as_object(), "amount", 0);
        }
    }
    return cash;
}

} // namespace

void addShiftRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/shifts/current",
               [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   const std::optional<bj::object> open =
                       store.transaction([&](StandinStore &s) { return openShiftOf(s, caller.userId); });
                   sendJson(res, open ? bj::value(*open) : bj::value(nullptr));
               });
    routes.post(
        "/shifts/open", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
            const std::optional<bj::object> body = readJsonObject(req, res, "The shift must be an object.");
            if (!body)
                return;
            const std::optional<double> opening = tandivo::json::numberOrNull(*body, "openingFloat");
            if (!opening || *opening < 0) {
                sendError(res, 400, "The opening float must be a number of at least 0.");
                return;
            }
            const std::optional<bj::object> made =
                store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
                    if (openShiftOf(s, caller.userId))
                        return std::nullopt;
                    const int64_t now = nowSeconds();
                    bj::object shift{{"id", "shift-" + std::to_string(s.records(kShiftKind).size() + 1)},
                                     {"userId", caller.userId},
                                     {"branchId", caller.branchId()},
                                     {"status", "OPEN"},
                                     {"openingFloat", *opening},
                                     {"openedAt", isoUtc(now)},
                                     {"openedAtSeconds", now}};
                    s.putRecord(kShiftKind, shift);
                    return shift;
                });
            if (!made) {
                sendError(res, 409, "A shift is already open for you.");
                return;
            }
            sendJson(res, *made, 201);
        });
    routes.post(R"(/shifts/([^/]+)/close)", [&store](const Caller &caller, const httplib::Request &req,
                                                     httplib::Response &res) {
        const std::string id = req.matches[1];
        const std::optional<bj::object> body = readJsonObject(req, res, "The count must be an object.");
        if (!body)
            return;
        const std::optional<double> counted = tandivo::json::numberOrNull(*body, "countedCash");
        if (!counted || *counted < 0) {
            sendError(res, 400, "The counted cash must be a number of at least 0.");
            return;
        }
        const std::optional<bj::object> closed =
            store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
                std::optional<bj::object> shift = s.record(kShiftKind, id);
                if (!shift || textMember(*shift, "userId") != caller.userId ||
                    textMember(*shift, "status") != std::string("OPEN"))
                    return std::nullopt;
                const double expected =
                    tandivo::json::numberOr(*shift, "openingFloat", 0) + cashSalesSince(s, *shift);
                (*shift)["status"] = "CLOSED";
                (*shift)["closedAt"] = isoUtc(nowSeconds());
                (*shift)["countedCash"] = *counted;
                (*shift)["expectedCash"] = std::round(expected * 100) / 100;
                (*shift)["variance"] = std::round((*counted - expected) * 100) / 100;
                s.putRecord(kShiftKind, *shift);
                return shift;
            });
        if (!closed) {
            sendError(res, 404, "No open shift of yours with that id.");
            return;
        }
        sendJson(res, *closed);
    });
}

} // namespace tandivo::standin
