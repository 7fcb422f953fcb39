// Changes to cash entries, each applied once per "clientUuid" (a retry
// after a lost answer is answered, not applied again): PUT
// "/cash/entries/<id>" changes one in place (a move's other side follows
// it), POST "/cash/entries/<id>/correct" marks an expense corrected, adds
// an equal entry the other way and a new one with the values sent, and
// DELETE "/cash/entries/<id>" removes one. Entries a correction touched,
// and the money-in side of a move, are not changed by themselves.
#include "cash_books.h"
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Serves changes to cash entries that are already stored. Each route checks the caller, reads the
// body and hands a function to once(), which runs it in one store transaction and turns its
// Outcome, or a Refusal thrown on the way, into the reply. update, correct and removeEntry start
// from entryOrRefuse and finish their checks before their first write. New values pass through
// checkCashEntry, the same check a newly posted entry gets, and arrivalFor finds a move's other
// side so that both books stay in step.
constexpr size_t kMinReason = 3;
constexpr size_t kMaxReason = 300;

struct Outcome
{
    int status = 200;
    bj::object body;
};

// Hands back a copy: changes to it reach the store only through putRecord.
bj::object entryOrRefuse(StandinStore &s, const std::string &id)
{
    std::optional<bj::object> entry = s.record(kCashEntryKind, id);
    if (!entry)
        throw Refusal(404, "Not found.");
    // arrivalOf puts "transferOfId" on the money-in side of a move. Changing that side alone would
    // leave the two books disagreeing about the amount moved.
    if (textMember(*entry, "transferOfId"))
        throw Refusal(409, "Change the move from the book the money left.");
    return *entry;
}

// True for a corrected original ("correctedAt" set) and for its reversal ("reversesId" set); a
// missing member counts like null. The replacement entry has both as null, so it can itself be
// corrected again or removed.
bool touchedByCorrection(const bj::object &entry)
{
    const bj::value *corrected = entry.if_contains("correctedAt");
    const bj::value *reverses = entry.if_contains("reversesId");
    return (corrected && !corrected->is_null()) || (reverses && !reverses->is_null());
}

// Scans the cash entries for the one pointing back at this id. An entry without "transferOfId"
// reads as "", so the id passed in must not be empty; the route patterns ensure at least one
// character.
std::optional<bj::object> arrivalFor(StandinStore &s, std::string_view entryId)
{
    for (const bj::value &v : s.records(kCashEntryKind))
        if (textMember(v.as_object(), "transferOfId").value_or("") == entryId)
            return v.as_object();
    return std::nullopt;
}

// Runs `apply` once per the body's client UUID (when it has one) under
// `entity`; a repeat is answered 200 without applying anything.
template <typename Apply>
void once(SharedStore &store, const std::string &entity, const bj::object &body, httplib::Response &res,
          Apply apply)
{
    const std::optional<std::string> uuid = textMember(body, "clientUuid");
    try {
        const Outcome out = store.transaction([&](StandinStore &s) {
            // The UUID is filed before the change runs and in the same transaction; a false result
            // means it was on file already. With no UUID, or an empty one, the change is applied
            // on every request.
            if (uuid && !uuid->empty() && !s.addDocument(*uuid, entity, "", body, nowSeconds())) {
                // Each route passes its own entity, so a UUID that served an edit is refused for a
                // delete instead of being answered as a repeat of it.
                if (s.documentEntity(*uuid).value_or("") != entity)
                    throw Refusal(409, "That client UUID belongs to another document.");
                return Outcome{200, bj::object{{"repeat", true}}};
            }
            return apply(s);
        });
        sendJson(res, out.body, out.status);
    } catch (const Refusal &r) {
        sendError(res, r.status(), r.what());
    }
}

// Book and type decide which balance an entry moves and in which direction, so neither may differ
// from the stored entry. The body must still name both, because checkCashEntry refuses one without
// them.
void checkSameBookAndType(const bj::object &entry, const CheckedCashEntry &checked)
{
    if (checked.fields.at("bookId") != entry.at("bookId"))
        throw Refusal(422, "An entry stays in its book.");
    if (checked.fields.at("type") != entry.at("type"))
        throw Refusal(422, "An entry keeps its type.");
}

Outcome update(StandinStore &s, const std::string &id, const bj::object &body)
{
    bj::object entry = entryOrRefuse(s, id);
    if (textMember(entry, "reversesId"))
        throw Refusal(409, "A reversing entry cannot be changed.");
    // Reads the body as a whole entry, not as a patch: a note, party, reference or category left
    // out comes back as null and a missing mode as "cash", and these overwrite the stored values
    // below.
    CheckedCashEntry checked = checkCashEntry(s, body);
    checkSameBookAndType(entry, checked);
    // A corrected entry was reversed and entered again: a new amount on it
    // would put the book's balance out by the difference.
    if (const bj::value *corrected = entry.if_contains("correctedAt"); corrected && !corrected->is_null()) {
        const bj::value *was = entry.if_contains("amount");
        const bj::value *now = checked.fields.if_contains("amount");
        // Compared as numbers, so the same amount held as 5 or 5.0 is no change. Other fields of a
        // corrected entry, such as its note, can still be edited.
        if (was && now && tandivo::json::numberOf(*was) != tandivo::json::numberOf(*now))
            throw Refusal(409, "This entry was corrected: its amount stays as it was.");
    }
    const bj::value *date = body.if_contains("date");
    // checkCashEntry fills a missing date with the present time, which would shift an old entry to
    // today.
    if (!date || date->is_null())
        checked.fields["date"] = entry.at("date"); // no date sent: the entry keeps its own
    // Only the checked fields are overlaid; "id", "createdAt", "user" and "clientUuid" are not
    // among them and survive the edit.
    for (const auto &kv : checked.fields)
        entry[kv.key()] = kv.value();
    s.putRecord(kCashEntryKind, entry);
    // The arrival is rebuilt from the edited entry under its old id, so a new amount, date or
    // target book shows on both sides.
    if (std::optional<bj::object> arrival = arrivalFor(s, id)) {
        s.removeRecord(kCashEntryKind, textMember(*arrival, "id").value_or(""));
        if (checked.target)
            s.putRecord(kCashEntryKind,
                        arrivalOf(entry, checked.book, *checked.target, textMember(*arrival, "id").value_or("")));
    }
    return {200, entry};
}

// Leaves three entries where there was one. An expense of 50 corrected to 40 gives 50 out, 50 in
// and 40 out, so the book ends 40 down and the history still shows the mistake.
Outcome correct(StandinStore &s, const Caller &caller, const std::string &id, const bj::object &body)
{
    bj::object original = entryOrRefuse(s, id);
    if (textMember(original, "type").value_or("") != "OUT")
        throw Refusal(409, "Only money out can be corrected.");
    if (touchedByCorrection(original))
        throw Refusal(409, "This entry was already corrected.");
    const std::string reason = trimmedText(textMember(body, "reason").value_or(""));
    if (letterCount(reason) < kMinReason || letterCount(reason) > kMaxReason)
        throw Refusal(400, "Give a reason of 3 to 300 characters.");
    CheckedCashEntry checked = checkCashEntry(s, body);
    // The original is OUT at this point, so this also makes the replacement an OUT entry.
    checkSameBookAndType(original, checked);
    // One time for all three entries: the original's "correctedAt" equals the "createdAt" of the
    // other two.
    const std::string now = isoUtc(nowSeconds());

    original["correctedAt"] = now;
    s.putRecord(kCashEntryKind, original);

    // Copied after "correctedAt" was set, hence the reset to null below. Amount, date, category
    // and mode stay those of the original, so the two cancel out on the same day.
    bj::object reversal = original;
    reversal["id"] = newRecordId("centry-");
    reversal["type"] = "IN";
    reversal["correctedAt"] = nullptr;
    reversal["reversesId"] = id;
    reversal["note"] = "Reverses: " + textMember(original, "note").value_or("an expense");
    reversal["reason"] = reason;
    reversal["createdAt"] = now;
    reversal["user"] = recordedBy(caller);
    // The UUID belongs to the original alone; stable_erase keeps the other members in order.
    reversal.stable_erase("clientUuid");
    s.putRecord(kCashEntryKind, reversal);

    bj::object replacement{{"id", newRecordId("centry-")}};
    // Unlike update, a correction sent without a date is dated now, not on the original's day.
    for (const auto &kv : checked.fields)
        replacement[kv.key()] = kv.value();
    replacement["correctedAt"] = nullptr;
    replacement["reversesId"] = nullptr;
    replacement["correctionOf"] = id;
    replacement["reason"] = reason;
    replacement["createdAt"] = now;
    replacement["user"] = recordedBy(caller);
    s.putRecord(kCashEntryKind, replacement);
    return {201, replacement};
}

Outcome removeEntry(StandinStore &s, const std::string &id)
{
    const bj::object entry = entryOrRefuse(s, id);
    if (touchedByCorrection(entry))
        throw Refusal(409, "A corrected entry stays in the book.");
    // Both sides of a move go together; otherwise the target book would keep money that never left
    // the first one.
    if (std::optional<bj::object> arrival = arrivalFor(s, id))
        s.removeRecord(kCashEntryKind, textMember(*arrival, "id").value_or(""));
    s.removeRecord(kCashEntryKind, id);
    return {200, bj::object{{"deleted", true}}};
}

// A DELETE may come without a body. It then has no UUID, so sending it again is answered 404 once
// the entry is gone.
std::optional<bj::object> optionalBody(const httplib::Request &req, httplib::Response &res)
{
    if (req.body.empty())
        return bj::object{};
    return readJsonObject(req, res, "The body must be an object.");
}

} // namespace

void addCashEntryChangeRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.put(R"(/cash/entries/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   const std::optional<bj::object> body = readJsonObject(req, res, "The entry must be an object.");
                   if (!body)
                       return;
                   const std::string id = req.matches[1].str();
                   // once() runs the function before it returns, so capturing the id and body by
                   // reference is sound.
                   once(store, "cash_entry_edit", *body, res, [&](StandinStore &s) { return update(s, id, *body); });
               });
    routes.post(R"(/cash/entries/([^/]+)/correct)",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    if (!keepsTheCash(caller, res))
                        return;
                    const std::optional<bj::object> body =
                        readJsonObject(req, res, "The correction must be an object.");
                    if (!body)
                        return;
                    const std::string id = req.matches[1].str();
                    once(store, "cash_entry_correction", *body, res,
                         [&](StandinStore &s) { return correct(s, caller, id, *body); });
                });
    routes.del(R"(/cash/entries/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   const std::optional<bj::object> body = optionalBody(req, res);
                   if (!body)
                       return;
                   const std::string id = req.matches[1].str();
                   once(store, "cash_entry_delete", *body, res, [&](StandinStore &s) { return removeEntry(s, id); });
               });
}

} // namespace tandivo::standin
