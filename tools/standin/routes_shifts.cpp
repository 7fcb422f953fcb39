// Till shifts: "/shifts/current" (the caller's open shift with what its
// drawer took so far, or null), "/shifts/open" with an opening float (refused
// while one is open), "/shifts/<id>/movements" (cash paid in, paid out or
// dropped to the safe, listed and recorded while the shift is open) and
// "/shifts/<id>/close" with the counted cash, answered with the variance
// against the cash expected in the drawer. The figures come from the document
// reading: the tenders of the sales made in the shift, and the payments taken
// and refunds given by its cashier while it was open; the movements add to
// and take from the drawer. Opening, each movement and closing are applied
// once per "clientUuid": a repeat is answered with what the first one made.
#include "document_kinds.h"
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
constexpr std::string_view kMovementKind = "shift_movement";

// A shift that lacks either member compares as no match, since an empty optional never equals a
// string, so an incomplete record counts as nobody's open shift.
bool isOpenShiftOf(const bj::object &shift, const std::string &userId)
{
    return textMember(shift, "userId") == userId && textMember(shift, "status") == std::string("OPEN");
}

// Gives a copy of the first match. One is enough to look for, because "/shifts/open" makes this
// check and stores the new shift in the same transaction.
std::optional<bj::object> openShiftOf(StandinStore &s, const std::string &userId)
{
    for (const bj::value &v : s.records(kShiftKind))
        if (isOpenShiftOf(v.as_object(), userId))
            return v.as_object();
    return std::nullopt;
}

// The reading starts at the whole local day of the opening, so it can also bring in events from
// earlier that day; takingsOf sorts those out by shift id or by the second. The kinds must cover
// every kind takingsOf sums, or its figure stays at 0.
ReadingAsk shiftAsk(const bj::object &shift)
{
    return {.days = {localDayOf(textMember(shift, "openedAt").value_or("")), ""},
            .kinds = {EventKind::sale, EventKind::customerPayment, EventKind::refund}};
}

// Sums in the business currency, kept unrounded while they are added up; withTakings rounds them
// once at the end, so that cent rounding doesn't pile up over many tenders.
struct Takings
{
    double cashSales = 0;
    double nonCashSales = 0;
    double cashPayments = 0;
    double nonCashPayments = 0;
    // Added up as a positive amount and subtracted in the expected cash. Refunds by other methods
    // have no field, as they don't touch the drawer.
    double cashRefunds = 0;
    double paidIn = 0;
    double paidOut = 0; // pay-outs and drops
};

// The drawer's movements of the shift add to its takings.
void addMovements(Takings &t, const std::vector<bj::object> &movements)
{
    // Every type other than PAY_IN lands in paidOut, so a new type that brings cash in needs its
    // own branch here as well as in isMovementType. A movement without an amount adds 0.
    for (const bj::object &m : movements)
        (textMember(m, "type") == std::string("PAY_IN") ? t.paidIn : t.paidOut) +=
            tandivo::json::numberOr(m, "amount", 0);
}

// An id that no movement carries gives an empty list, not an error.
std::vector<bj::object> movementsOf(StandinStore &s, const std::string &shiftId)
{
    std::vector<bj::object> out;
    for (const bj::value &v : s.records(kMovementKind))
        if (textMember(v.as_object(), "shiftId") == shiftId)
            out.push_back(v.as_object());
    return out;
}

// In the business currency, as the till takes it.
Takings takingsOf(const DocumentReading &reading, const bj::object &shift)
{
    const std::string id = textMember(shift, "id").value_or("");
    const std::string userId = textMember(shift, "userId").value_or("");
    // Without this member the start is 0, and each timed payment and cash refund of the cashier in
    // the reading would count.
    const int64_t since = tandivo::json::wholeOr(shift, "openedAtSeconds", 0);
    Takings t;
    for (const DocumentEvent &e : reading.events()) {
        // Amounts are added without conversion, so an event in another currency is left out whole.
        if (e.currency != reading.businessCurrency())
            continue;
        // Payments and refunds are tied to the shift by who took them and when. One in the very
        // second of the opening counts, one without a time doesn't. There is no upper limit, which
        // works because the figures are only taken while the shift is open.
        const bool byTheCashier = e.user.id == userId && e.at && *e.at >= since;
        for (const Tender &tender : e.tenders) {
            const bool cash = isCashMethod(tender.method);
            // A sale belongs to the shift whose id it carries, whoever made it and whenever. Going
            // tender by tender splits mixed payment: a sale of 100 paid with 60 in cash and 40 by
            // card adds 60 to cashSales and 40 to nonCashSales.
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
    shift["paidIn"] = roundCents(t.paidIn);
    shift["paidOut"] = roundCents(t.paidOut);
    // Only cash counts here. With a float of 100, cash sales of 250.50, cash payments of 40,
    // refunds of 20, 10 paid in and 200 paid out, the drawer should hold 180.50. The sum uses the
    // unrounded figures, so it can differ by a cent from adding up the rounded members.
    shift["expected"] = roundCents(tandivo::json::numberOr(shift, "openingFloat", 0) + t.cashSales +
                                   t.cashPayments - t.cashRefunds + t.paidIn - t.paidOut);
    return shift;
}

// The caller's open shift in one snapshot with the documents it counts.
std::optional<bj::object> currentShift(SharedStore &store, const KeptReading &kept, const std::string &userId)
{
    StoreReader snapshot(store.file());
    std::optional<bj::object> open;
    snapshot.eachRecord(kShiftKind, [&](const bj::object &shift) {
        if (isOpenShiftOf(shift, userId))
            open = shift;
    });
    // Leaves before the movements and documents are read, so a caller without an open shift costs
    // only the pass over the shifts.
    if (!open)
        return std::nullopt;
    const std::string id = textMember(*open, "id").value_or("");
    std::vector<bj::object> movements;
    snapshot.eachRecord(kMovementKind, [&](const bj::object &m) {
        if (textMember(m, "shiftId") == id)
            movements.push_back(m);
    });
    // Asks the kept reading, where takingsNow makes a fresh one from the transaction's store. Both
    // then go through takingsOf, addMovements and withTakings, so the figures shown during the
    // shift follow the same rules as those stored at closing.
    Takings t = takingsOf(kept.reading(shiftAsk(*open)), *open);
    addMovements(t, movements);
    return withTakings(*open, t);
}

// The takings of a shift inside a transaction.
Takings takingsNow(StandinStore &s, const bj::object &shift)
{
    // Reads documents and movements through the store of the running transaction, so the closing
    // figures belong to the same state in which the shift is marked closed.
    Takings t = takingsOf(readDocuments(s, shiftAsk(shift)), shift);
    addMovements(t, movementsOf(s, textMember(shift, "id").value_or("")));
    return t;
}

// What the first request under this client UUID made, when this is a repeat;
// a UUID of another kind of request is refused.
std::optional<bj::object> repeatOf(StandinStore &s, const std::optional<std::string> &uuid,
                                   std::string_view entity)
{
    // A request without a UUID can't be recognised again, so it is applied each time it arrives.
    if (!uuid || uuid->empty())
        return std::nullopt;
    const std::optional<std::string> seen = s.documentEntity(*uuid);
    if (!seen)
        return std::nullopt;
    if (*seen != entity)
        throw Refusal(409, "Another request carries this clientUuid.");
    // A document with no record to show is still a repeat: it is answered with its UUID alone
    // instead of being applied again.
    return s.recordOfDocument(*uuid).value_or(bj::object{{"clientUuid", *uuid}});
}

// Must run in the same transaction as the repeatOf check and the change itself; apart from them, a
// repeat could slip in between and be applied twice. What is kept is a link to the record's kind
// and id, not the answer that was sent.
void remember(StandinStore &s, const std::optional<std::string> &uuid, std::string_view entity,
              const bj::object &body, std::string_view recordKind, const bj::object &record)
{
    if (!uuid || uuid->empty())
        return;
    s.addDocument(*uuid, entity, "", body, nowSeconds());
    s.linkDocument(*uuid, recordKind, textMember(record, "id").value_or(""));
}

// The caller's shift with that id while it is open; refused otherwise.
bj::object openShiftWithId(StandinStore &s, const Caller &caller, const std::string &id)
{
    std::optional<bj::object> shift = s.record(kShiftKind, id);
    // Another cashier's shift is answered just like an unknown id, so the answer doesn't tell the
    // caller that it exists.
    if (!shift || textMember(*shift, "userId") != caller.userId)
        throw Refusal(404, "No shift of yours with that id.");
    if (textMember(*shift, "status") != std::string("OPEN"))
        throw Refusal(409, "That shift is not open.");
    return *shift;
}

// Runs the work, which returns a status and a body, and turns a Refusal into an error answer with
// its own status. A Refusal thrown inside a transaction leaves that transaction before it is
// answered here. Other exceptions pass through to whatever called the handler.
template <typename Apply> void answerOrRefuse(httplib::Response &res, Apply apply)
{
    try {
        const auto [status, body] = apply();
        sendJson(res, body, status);
    } catch (const Refusal &r) {
        sendError(res, r.status(), r.what());
    }
}

// The match is exact, including case. A missing type matches none of the three, which is why the
// movement route may read the optional's value after this check.
bool isMovementType(const std::optional<std::string> &type)
{
    return type == std::string("PAY_IN") || type == std::string("PAY_OUT") || type == std::string("DROP");
}

} // namespace

void addShiftRoutes(Routes &routes)
{
    // The handlers run long after this function has returned. They capture the store object this
    // reference names, not a local copy, so the store must live as long as the routes do.
    SharedStore &store = routes.store();
    routes.get("/shifts/current",
               [&store, &kept = routes.reading()](const Caller &caller, const httplib::Request &,
                                                  httplib::Response &res) {
                   const std::optional<bj::object> open = currentShift(store, kept, caller.userId);
                   // Having no open shift is a normal answer, a JSON null, and not an error.
                   sendJson(res, open ? bj::value(*open) : bj::value(nullptr));
               });
    routes.post(
        "/shifts/open", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
            const std::optional<bj::object> body = readJsonObject(req, res, "The shift must be an object.");
            if (!body)
                return;
            const std::optional<double> opening = tandivo::json::numberOrNull(*body, "openingFloat");
            // An empty drawer is a valid start, so 0 is accepted; a missing or non-numeric float
            // is not read as 0 but refused.
            if (!opening || *opening < 0) {
                sendError(res, 400, "The opening float must be a number of at least 0.");
                return;
            }
            const std::optional<std::string> uuid = textMember(*body, "clientUuid");
            answerOrRefuse(res, [&] {
                return store.transaction([&](StandinStore &s) -> std::pair<int, bj::object> {
                    // Has to come before the check for an open shift: a repeated opening would
                    // otherwise be refused because of the very shift its first request made.
                    if (std::optional<bj::object> first = repeatOf(s, uuid, "shift_open"))
                        return {200, *first};
                    if (openShiftOf(s, caller.userId))
                        throw Refusal(409, "A shift is already open for you.");
                    // Read once, so that openedAt and openedAtSeconds name the same moment:
                    // shiftAsk picks the day from the first, takingsOf compares events with the
                    // second.
                    const int64_t now = nowSeconds();
                    // Numbered by the count of stored shifts, so the third is "shift-3". Ids stay
                    // unique only as long as shift records are never removed; closing rewrites a
                    // record and keeps the count.
                    bj::object shift{{"id", "shift-" + std::to_string(s.records(kShiftKind).size() + 1)},
                                     {"userId", caller.userId},
                                     {"branchId", caller.branchId()},
                                     {"userName", textMember(caller.user, "name").value_or("")},
                                     {"status", "OPEN"},
                                     {"openingFloat", *opening},
                                     {"openedAt", isoUtc(now)},
                                     {"openedAtSeconds", now}};
                    s.putRecord(kShiftKind, shift);
                    remember(s, uuid, "shift_open", *body, kShiftKind, shift);
                    // 201 tells the client that the shift was made now; a repeat gets 200 with the
                    // first one.
                    return {201, shift};
                });
            });
        });
    routes.get(R"(/shifts/([^/]+)/movements)",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string id = req.matches[1];
                   const bj::array list = store.transaction([&](StandinStore &s) {
                       bj::array out;
                       // The vector is a copy made for this call, so its elements can be moved
                       // out. An unknown shift id is answered with an empty list.
                       for (bj::object &m : movementsOf(s, id))
                           out.push_back(std::move(m));
                       return out;
                   });
                   sendJson(res, list);
               });
    routes.post(R"(/shifts/([^/]+)/movements)", [&store](const Caller &caller, const httplib::Request &req,
                                                         httplib::Response &res) {
        const std::string id = req.matches[1];
        const std::optional<bj::object> body = readJsonObject(req, res, "The movement must be an object.");
        if (!body)
            return;
        const std::optional<std::string> type = textMember(*body, "type");
        if (!isMovementType(type)) {
            sendError(res, 400, "The type must be PAY_IN, PAY_OUT or DROP.");
            return;
        }
        const std::optional<double> amount = tandivo::json::numberOrNull(*body, "amount");
        // Direction comes from the type alone, so amounts are positive for pay-outs and drops too.
        if (!amount || !(*amount > 0)) {
            sendError(res, 400, "The amount must be a number above 0.");
            return;
        }
        const std::optional<std::string> uuid = textMember(*body, "clientUuid");
        answerOrRefuse(res, [&] {
            return store.transaction([&](StandinStore &s) -> std::pair<int, bj::object> {
                // Looked up before the shift's state, so that a movement repeated after the shift
                // was closed still gets its first answer and not a refusal.
                if (std::optional<bj::object> first = repeatOf(s, uuid, "shift_movement"))
                    return {200, *first};
                // Called only for its refusals; the shift it returns isn't needed, as a movement
                // leaves the shift record unchanged and is added in whenever takings are figured.
                openShiftWithId(s, caller, id);
                bj::object movement{{"id", "move-" + std::to_string(s.records(kMovementKind).size() + 1)},
                                    {"shiftId", id},
                                    {"userId", caller.userId},
                                    {"type", *type},
                                    {"amount", roundCents(*amount)}};
                const std::optional<std::string> reason = textMember(*body, "reason");
                if (reason && !reason->empty())
                    movement["reason"] = *reason;
                movement["createdAt"] = isoUtc(nowSeconds());
                s.putRecord(kMovementKind, movement);
                remember(s, uuid, "shift_movement", *body, kMovementKind, movement);
                return {201, movement};
            });
        });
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
        const std::optional<std::string> uuid = textMember(*body, "clientUuid");
        answerOrRefuse(res, [&] {
            return store.transaction([&](StandinStore &s) -> std::pair<int, bj::object> {
                // The first closing leaves the shift CLOSED, so a repeat must be answered here,
                // before openShiftWithId would refuse it.
                if (std::optional<bj::object> first = repeatOf(s, uuid, "shift_close"))
                    return {200, *first};
                bj::object shift = openShiftWithId(s, caller, id);
                // Fixes the figures in the record itself. Payments or refunds the cashier takes
                // later don't change a closed shift, although they would pass the time check in
                // takingsOf.
                shift = withTakings(shift, takingsNow(s, shift));
                const double expected = tandivo::json::numberOr(shift, "expected", 0);
                shift["status"] = "CLOSED";
                shift["closedAt"] = isoUtc(nowSeconds());
                shift["countedCash"] = *counted;
                shift["expectedCash"] = expected;
                // Negative when cash is missing, positive when there is too much: 178 counted
                // against 180.50 expected gives -2.50. It is taken from the rounded expected
                // figure, so it agrees with the one stored beside it.
                shift["variance"] = roundCents(*counted - expected);
                s.putRecord(kShiftKind, shift);
                remember(s, uuid, "shift_close", *body, kShiftKind, shift);
                return {200, shift};
            });
        });
    });
}

} // namespace tandivo::standin
