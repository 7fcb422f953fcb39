// Till shifts: "/shifts/current" (the caller's open shift with what its
// drawer took so far, or null), "/shifts/open" with an opening float (refused
// while one is open) and "/shifts/<id>/close" with the counted cash, answered
// with the variance against the cash expected in the drawer. The figures come
// from the document reading: the tenders of the sales made in the shift, and
// the payments taken and refunds given by its cashier while it was open.
#include "document_reading.h"
#include "http_json.h"
#include "json_members.h"
#include "local_days.h"
#include "routes.h"
#include "store_reader.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kShiftKind = "shift";

bool isOpenShiftOf(const bj::object &shift, const std::string &userId)
{
    return textMember(shift, "userId") == userId && textMember(shift, "status") == std::string("OPEN");
}

std::optional<bj::object> openShiftOf(StandinStore &s, const std::string &userId)
{
    for (const bj::value &v : s.records(kShiftKind))
        if (isOpenShiftOf(v.as_object(), userId))
            return v.as_object();
    return std::nullopt;
}

ReadingAsk shiftAsk(const bj::object &shift)
{
    return {.days = {localDayOf(textMember(shift, "openedAt").value_or("")), ""},
            .kinds = {EventKind::sale, EventKind::customerPayment, EventKind::refund}};
}

struct Takings
{
    double cashSales = 0;
    double nonCashSales = 0;
    double cashPayments = 0;
    double nonCashPayments = 0;
    double cashRefunds = 0;
};

// In the business currency, as the till takes it.
Takings takingsOf(const DocumentReading &reading, const bj::object &shift)
{
    const std::string id = textMember(shift, "id").value_or("");
    const std::string userId = textMember(shift, "userId").value_or("");
    const int64_t since = tandivo::json::wholeOr(shift, "openedAtSeconds", 0);
    Takings t;
    for (const DocumentEvent &e : reading.events()) {
        if (e.currency != reading.businessCurrency())
            continue;
        const bool byTheCashier = e.user.id == userId && e.at && *e.at >= since;
        for (const Tender &tender : e.tenders) {
            const bool cash = isCashMethod(tender.method);
            if (e.kind == EventKind::sale && e.shiftId == id)
                (cash ? t.cashSales : t.nonCashSales) += tender.amount;
            else if (e.kind == EventKind::customerPayment && byTheCashier)
                (cash ? t.cashPayments : t.nonCashPayments) += tender.amount;
            else if (e.kind == EventKind::refund && byTheCashier && cash)
                t.cashRefunds += tender.amount;
        }
    }
    return t;
}

// The shift with its figures so far.
bj::object withTakings(bj::object shift, const Takings &t)
{
    shift["cashSales"] = roundCents(t.cashSales);
    shift["cashPayments"] = roundCents(t.cashPayments);
    shift["cashRefunds"] = roundCents(t.cashRefunds);
    shift["nonCashSales"] = roundCents(t.nonCashSales);
    shift["nonCashPayments"] = roundCents(t.nonCashPayments);
    shift["expected"] = roundCents(tandivo::json::numberOr(shift, "openingFloat", 0) + t.cashSales +
                                   t.cashPayments - t.cashRefunds);
    return shift;
}

// The caller's open shift in one snapshot with the documents it counts.
std::optional<bj::object> currentShift(SharedStore &store, const std::string &userId)
{
    StoreReader snapshot(store.file());
    std::optional<bj::object> open;
    snapshot.eachRecord(kShiftKind, [&](const bj::object &shift) {
        if (isOpenShiftOf(shift, userId))
            open = shift;
    });
    if (!open)
        return std::nullopt;
    return withTakings(*open, takingsOf(readDocuments(snapshot, shiftAsk(*open)), *open));
}

} // namespace

void addShiftRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/shifts/current",
               [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   const std::optional<bj::object> open = currentShift(store, caller.userId);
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
                                     {"userName", textMember(caller.user, "name").value_or("")},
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
                shift = withTakings(*shift, takingsOf(readDocuments(s, shiftAsk(*shift)), *shift));
                const double expected = tandivo::json::numberOr(*shift, "expected", 0);
                (*shift)["status"] = "CLOSED";
                (*shift)["closedAt"] = isoUtc(nowSeconds());
                (*shift)["countedCash"] = *counted;
                (*shift)["expectedCash"] = expected;
                (*shift)["variance"] = roundCents(*counted - expected);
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
