// Cash books made ("/cash/books" POST), changed (PUT "/cash/books/<id>") and
// closed (DELETE: archived with its entries, or deleted when it has none),
// and "/cash/reminder", the daily reminder's settings (on at 18:00 until
// changed). A book needs a name and an opening balance that is a number.
#include "cash_books.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/json_writer.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The reminder is a single value kept as text in the store's meta, not a record with an id.
constexpr std::string_view kReminderKey = "cash.reminder";

// The book's fields from a body, or the reason it cannot be one.
std::optional<std::string> readBook(const bj::object &body, bj::object &book)
{
    // Every check comes before the first write to book, so a refusal leaves it as the caller
    // passed it.
    const std::string name = trimmedText(textMember(body, "name").value_or(""));
    if (name.empty())
        return "Give the book a name.";
    const bj::value *purpose = body.if_contains("purpose");
    if (purpose && !purpose->is_null() && !purpose->is_string())
        return "\"purpose\" must be text or null.";
    const bj::value *opening = body.if_contains("openingBalance");
    // Starting at 0 makes a missing or null opening balance mean zero. Only a value that is
    // present and cannot be read as a number empties this and leads to the refusal.
    std::optional<double> amount = 0.0;
    if (opening && !opening->is_null())
        amount = tandivo::json::numberOf(*opening);
    if (!amount)
        return "\"openingBalance\" must be a number.";
    // All three members are written each time, so a PUT that leaves out "purpose" or
    // "openingBalance" resets it to null or 0 instead of keeping the stored value. A purpose of
    // blanks is stored as null as well.
    book["name"] = name;
    const std::string purposeText = purpose && purpose->is_string() ? trimmedText(purpose->get_string()) : "";
    book["purpose"] = purposeText.empty() ? bj::value(nullptr) : bj::value(purposeText);
    book["openingBalance"] = *amount;
    return std::nullopt;
}

// Takes only JSON integers within low and high, both included. The number 18.5 and the text "18"
// give nothing, the same as a missing member.
std::optional<int64_t> wholeIn(const bj::object &body, std::string_view key, int64_t low, int64_t high)
{
    const bj::value *v = body.if_contains(key);
    if (!v || !(v->is_int64() || v->is_uint64()))
        return std::nullopt;
    // Large unsigned values are capped before the cast so that they fail the upper limit. Cast
    // directly, 18446744073709551615 would become -1 and pass as an offset between -840 and 840.
    const int64_t n = v->is_int64() ? v->get_int64() : int64_t(std::min<uint64_t>(v->get_uint64(), INT64_MAX));
    if (n < low || n > high)
        return std::nullopt;
    return n;
}

// Why the reminder's settings cannot be kept; none when they can.
std::optional<std::string> reminderComplaint(const bj::object &body)
{
    // All three flags must be present, as a missing one is refused like one of the wrong type. The
    // complaint names the first that fails.
    for (const char *flag : {"enabled", "skipIfEntered", "viaEmail"}) {
        const bj::value *v = body.if_contains(flag);
        if (!v || !v->is_bool())
            return "\"" + std::string(flag) + "\" must be true or false.";
    }
    // Only whether wholeIn found a number matters here. The PUT route copies the original values
    // from the body.
    if (!wholeIn(body, "hour", 0, 23))
        return std::string("\"hour\" must be a whole number from 0 to 23.");
    if (!wholeIn(body, "minute", 0, 59))
        return std::string("\"minute\" must be a whole number from 0 to 59.");
    // The furthest zones are 14 hours from UTC.
    if (!wholeIn(body, "utcOffsetMinutes", -14 * 60, 14 * 60))
        return std::string("\"utcOffsetMinutes\" must be a whole number of minutes within 14 hours.");
    // Getting here proves that all six members are present and of the right kind, which the PUT
    // route relies on when it reads them with at().
    return std::nullopt;
}

// Goes through every cash entry and compares its "bookId" alone. The delete route uses the count
// to choose between removing and archiving.
size_t entriesOfBook(StandinStore &s, std::string_view bookId)
{
    size_t n = 0;
    for (const bj::value &v : s.records(kCashEntryKind))
        if (textMember(v.as_object(), "bookId").value_or("") == bookId)
            ++n;
    return n;
}

} // namespace

void addCashBookEditRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/cash/books", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
        if (!keepsTheCash(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The book must be an object.");
        if (!body)
            return;
        // The id is set before readBook, which writes only the name, purpose and opening balance
        // and so leaves it alone.
        bj::object book{{"id", newRecordId("book-")}};
        if (const std::optional<std::string> why = readBook(*body, book)) {
            sendError(res, 400, *why);
            return;
        }
        store.transaction([&](StandinStore &s) {
            // The currency is taken from the settings once, when the book is made. The PUT route
            // never touches it, so a later change of the business currency leaves existing books
            // in their old one.
            book["currency"] = textMember(s.settings(), "currency").value_or("GHS");
            book["archived"] = false;
            s.putRecord(kCashBookKind, book);
        });
        sendJson(res, book, 201);
    });
    routes.put(R"(/cash/books/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   const std::optional<bj::object> body = readJsonObject(req, res, "The book must be an object.");
                   if (!body)
                       return;
                   const std::string id = req.matches[1].str();
                   // Holds the status and message of a refusal, or nothing on success. The answer
                   // is sent after the transaction has returned.
                   const std::optional<std::pair<int, std::string>> failure = store.transaction(
                       [&](StandinStore &s) -> std::optional<std::pair<int, std::string>> {
                           std::optional<bj::object> book = s.record(kCashBookKind, id);
                           // An archived book is answered like an unknown one, so a closed book
                           // can be neither changed nor reopened here.
                           if (!book || tandivo::json::flagIfTrue(*book, "archived"))
                               return std::pair{404, std::string("Not found.")};
                           // readBook edits the loaded record in place, which keeps its id,
                           // currency and archived flag.
                           if (std::optional<std::string> why = readBook(*body, *book))
                               return std::pair{400, *why};
                           s.putRecord(kCashBookKind, *book);
                           return std::nullopt;
                       });
                   if (failure)
                       sendError(res, failure->first, failure->second);
                   else
                       sendJson(res, bj::object{{"id", id}});
               });
    routes.del(R"(/cash/books/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!keepsTheCash(caller, res))
                       return;
                   const std::string id = req.matches[1].str();
                   const std::optional<bj::object> answer =
                       store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
                           std::optional<bj::object> book = s.record(kCashBookKind, id);
                           if (!book || tandivo::json::flagIfTrue(*book, "archived"))
                               return std::nullopt;
                           // The count is taken in the transaction that removes or archives the
                           // book, so the decision rests on the same state it changes.
                           const size_t entries = entriesOfBook(s, id);
                           if (entries == 0) {
                               s.removeRecord(kCashBookKind, id);
                               // Here "archived" false tells the client that the book is gone
                               // altogether.
                               return bj::object{{"archived", false}, {"entries", 0}};
                           }
                           (*book)["archived"] = true;
                           // The record stays because entries still refer to it by id. A second
                           // DELETE then finds it archived and answers 404.
                           s.putRecord(kCashBookKind, *book);
                           return bj::object{{"archived", true}, {"entries", entries}};
                       });
                   if (!answer)
                       sendError(res, 404, "Not found.");
                   else
                       sendJson(res, *answer);
               });
    routes.get("/cash/reminder", [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        if (!keepsTheCash(caller, res))
            return;
        const std::optional<std::string> saved = store.transaction([](StandinStore &s) { return s.meta(kReminderKey); });
        // Until a PUT has stored something the default is only answered, not written.
        if (saved)
            sendJson(res, tandivo::json::parse(std::string_view(*saved)));
        else
            sendJson(res, bj::object{{"enabled", true}, {"hour", 18}, {"minute", 0}});
    });
    // Stored whole, as sent, once it can be true.
    routes.put("/cash/reminder", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
        if (!keepsTheCash(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The reminder must be an object.");
        if (!body)
            return;
        if (const std::optional<std::string> why = reminderComplaint(*body)) {
            sendError(res, 400, *why);
            return;
        }
        // Just these six members are copied, so extra ones in the body are dropped. at() throws on
        // a missing member, so reminderComplaint has to pass first.
        const bj::object saved{{"enabled", body->at("enabled")},
                               {"hour", body->at("hour")},
                               {"minute", body->at("minute")},
                               {"skipIfEntered", body->at("skipIfEntered")},
                               {"viaEmail", body->at("viaEmail")},
                               {"utcOffsetMinutes", body->at("utcOffsetMinutes")}};
        // Meta values are text, so the object is written out as JSON here and parsed again by the
        // GET route.
        store.transaction([&](StandinStore &s) { s.setMeta(kReminderKey, tandivo::json::writeJson(saved)); });
        sendJson(res, saved);
    });
}

} // namespace tandivo::standin
