// The diary and the phone directory: "/diary" and "/contacts", kept as they
// are sent and edited in place. Entries carry a title, notes, a date (ISO
// text or null), a priority and whether they are done; ticking sends only
// {"done"}. Contacts are searched with "q" in their name, phone (blanks
// ignored) and company, in any case. Both lists grow with the business and
// are written as they are read. A few of each are there for the demo.
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "streamed_json.h"

#include "core/iso_time.h"

#include <httplib.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <variant>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The kinds under which the records are filed; reading, writing and removing must all use the same
// one, or entries already stored are no longer found.
constexpr std::string_view kDiaryKind = "diary_entry";
constexpr std::string_view kContactKind = "contact";
constexpr std::string_view kDemoDiaryKey = "demo-diary";

// The members a contact keeps, all text. contactFrom loops over them, so one added here is
// checked, trimmed and stored without further code, and a body member not listed is dropped.
// "name" and "category" must stay, because contactFrom reads both back as strings.
constexpr std::string_view kContactTexts[] = {"name", "phone",   "altPhone", "email",   "company",
                                              "role", "address", "notes",    "category"};

// The bytes go to isspace as unsigned char: a byte of a UTF-8 letter may be negative as a plain
// char, which isspace does not allow. Text of blanks alone ends as "".
std::string trimmedDiaryText(std::string_view text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Works byte by byte, so in the default C locale only A to Z change and accented letters stay as
// they are.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Takes out inner blanks too: "+233 24 123 4567" becomes "+233241234567".
std::string withoutBlanks(std::string text)
{
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    return text;
}

// The entry of a new or edited diary entry, or the refusal's text.
std::variant<bj::object, std::string> diaryEntryFrom(const bj::object &body, const std::string &id, bool done)
{
    // `done` comes from the caller and not from the body, as a new entry and an edit settle it
    // differently. The checks stop at the first that fails, and its text is the one sent.
    const std::optional<std::string> title = textMember(body, "title");
    if (!title || trimmedDiaryText(*title).empty())
        return std::string("An entry needs a title.");
    // Null or missing notes are stored as "". Notes that are sent keep their blanks and line ends;
    // only the title is trimmed.
    const bj::value *notes = body.if_contains("notes");
    if (notes && !notes->is_string() && !notes->is_null())
        return std::string("The notes must be text.");
    // The date is only checked here and then stored exactly as it was sent, not rewritten in one
    // form.
    const bj::value *date = body.if_contains("date");
    if (date && !date->is_null()) {
        if (!date->is_string() ||
            !readIsoTime(QString::fromUtf8(date->get_string().data(), qsizetype(date->get_string().size()))))
            return std::string("The date must be an ISO 8601 date-time or null.");
    }
    // A missing priority is "normal". The three words must match exactly, so "High" is refused.
    const std::string priority = textMember(body, "priority").value_or("normal");
    if (priority != "low" && priority != "normal" && priority != "high")
        return std::string("The priority must be low, normal or high.");
    return bj::object{{"id", id},
                      {"title", trimmedDiaryText(*title)},
                      {"notes", notes && notes->is_string() ? bj::value(notes->get_string()) : bj::value("")},
                      {"date", date ? *date : bj::value(nullptr)},
                      {"priority", priority},
                      {"done", done}};
}

// Builds the contact from the body alone, so an edit replaces all of it: a member left out ends as
// "", not as its earlier value.
std::variant<bj::object, std::string> contactFrom(const bj::object &body, const std::string &id)
{
    bj::object c{{"id", id}};
    for (std::string_view key : kContactTexts) {
        const bj::value *v = body.if_contains(key);
        if (v && !v->is_string() && !v->is_null())
            return "\"" + std::string(key) + "\" must be text.";
        // Every listed key is set even when the body lacks it, so a stored contact always has the
        // full set and the lookups below find a string.
        c[key] = v && v->is_string() ? trimmedDiaryText(v->get_string()) : std::string();
    }
    if (c["name"].as_string().empty())
        return std::string("A contact needs a name.");
    // Tested after trimming, so a category of blanks alone also becomes "Other".
    if (c["category"].as_string().empty())
        c["category"] = "Other";
    return c;
}

// Name and company are compared in lower case on both sides; the phone is tried only if neither
// holds the text. The second number and the e-mail address are not searched.
bool contactMatches(const bj::object &c, const std::string &q)
{
    const std::string needle = lowered(q);
    for (std::string_view key : {"name", "company"})
        if (lowered(textMember(c, key).value_or("")).find(needle) != std::string::npos)
            return true;
    // Blanks are taken out of both sides: "24 123" becomes "24123" and is found in
    // "+233241234567". The empty test matters because an empty text is found in every phone, so a
    // search of blanks would match all contacts.
    const std::string digits = withoutBlanks(needle);
    return !digits.empty() && withoutBlanks(textMember(c, "phone").value_or("")).find(digits) != std::string::npos;
}

// The mark in the store's meta, not the presence of records, tells whether the demo was added. So
// demo entries that someone deleted do not come back at the next start.
void addDemoDiary(StandinStore &s)
{
    if (s.meta(kDemoDiaryKey))
        return;
    // These records go in without passing diaryEntryFrom or contactFrom, so they must be kept in
    // the shape those two produce, with every member present.
    const bj::object entries[] = {
        {{"id", "diary-demo-1"}, {"title", "Call the bank about the card machine"}, {"notes", "Ask for Esi"},
         {"date", "2026-01-05T00:00:00.000"}, {"priority", "high"}, {"done", false}},
        {{"id", "diary-demo-2"}, {"title", "Order more sugar"}, {"notes", ""}, {"date", nullptr},
         {"priority", "normal"}, {"done", false}},
        {{"id", "diary-demo-3"}, {"title", "Pay the electricity bill"}, {"notes", "ECG, meter 0423"},
         {"date", "2026-12-01T00:00:00.000"}, {"priority", "low"}, {"done", true}}};
    for (const bj::object &e : entries)
        s.putRecord(kDiaryKind, e);
    const bj::object contacts[] = {
        {{"id", "contact-demo-1"}, {"name", "Ama Owusu"}, {"phone", "+233 24 123 4567"}, {"altPhone", ""},
         {"email", "ama@example.com"}, {"company", "Owusu Wholesale"}, {"role", "Sales rep"}, {"address", ""},
         {"notes", ""}, {"category", "Supplier"}},
        {{"id", "contact-demo-2"}, {"name", "Kwame Boateng"}, {"phone", "020 555 0192"}, {"altPhone", ""},
         {"email", ""}, {"company", "GCB Bank"}, {"role", "Branch manager"}, {"address", "High Street, Accra"},
         {"notes", ""}, {"category", "Bank"}},
        {{"id", "contact-demo-3"}, {"name", "Efua Mensah"}, {"phone", ""}, {"altPhone", ""}, {"email", ""},
         {"company", ""}, {"role", "Cleaner"}, {"address", ""}, {"notes", "Mondays and Thursdays"},
         {"category", "Staff"}}};
    for (const bj::object &c : contacts)
        s.putRecord(kContactKind, c);
    // Set in the same transaction as the records, so the mark and the demo belong together.
    s.setMeta(kDemoDiaryKey, "1");
}

// The shared tail of an edit or a deletion: 404 when the record is not there.
void notFound(httplib::Response &res)
{
    sendError(res, 404, "Not found.");
}

} // namespace

// The demo is added before any route is registered. The handlers keep references to the store and
// the streams behind `routes`, so both must outlive them.
void addDiaryRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    store.transaction([](StandinStore &s) { addDemoDiary(s); });

    routes.get("/diary", [&store, &streams = routes.streams()](const Caller &, const httplib::Request &req,
                                                               httplib::Response &res) {
        // The list is read through a reader of its own on the store's file and not inside a store
        // transaction. The reader is held by a shared pointer, so it can live on with the rows
        // after this handler has returned.
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        answer->list(storedRows(reader, reader->records(kDiaryKind)));
        sendStreamed(res, std::move(answer));
    });
    routes.post("/diary", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The entry must be an object.");
        if (!body)
            return;
        // A new entry always starts as not done, whatever the body says about "done".
        const auto made = diaryEntryFrom(*body, newRecordId("diary-"), false);
        if (const std::string *refusal = std::get_if<std::string>(&made)) {
            sendError(res, 400, *refusal);
            return;
        }
        const bj::object &entry = std::get<bj::object>(made);
        store.transaction([&](StandinStore &s) { s.putRecord(kDiaryKind, entry); });
        sendJson(res, entry, 201);
    });
    routes.put(R"(/diary/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                             httplib::Response &res) {
        const std::string id = req.matches[1].str();
        const std::optional<bj::object> body = readJsonObject(req, res, "The entry must be an object.");
        if (!body)
            return;
        // Reading the old entry, checking and writing happen in one transaction, so no other
        // change can come between and be overwritten by an outdated copy.
        store.transaction([&](StandinStore &s) {
            std::optional<bj::object> old = s.record(kDiaryKind, id);
            if (!old)
                return notFound(res);
            const bj::value *done = body->if_contains("done");
            // A body holding "done" and nothing else is a tick: only that member of the stored
            // entry changes, and no title is needed. With any second member the body is a full
            // edit, which needs a title and takes "done" from the stored entry.
            if (body->size() == 1 && done) {
                if (!done->is_bool())
                    return sendError(res, 400, "\"done\" must be true or false.");
                (*old)["done"] = done->get_bool();
                s.putRecord(kDiaryKind, *old);
                return sendJson(res, *old);
            }
            // An old entry whose "done" is missing or not a boolean counts as not done.
            const bj::value *wasDone = old->if_contains("done");
            const auto edited = diaryEntryFrom(*body, id, wasDone && wasDone->is_bool() && wasDone->get_bool());
            if (const std::string *refusal = std::get_if<std::string>(&edited))
                return sendError(res, 400, *refusal);
            s.putRecord(kDiaryKind, std::get<bj::object>(edited));
            sendJson(res, std::get<bj::object>(edited));
        });
    });
    routes.del(R"(/diary/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                             httplib::Response &res) {
        const std::string id = req.matches[1].str();
        // The removal itself reports whether there was a record, so no separate lookup is needed
        // and a second deletion of the same id gets the 404.
        if (!store.transaction([&](StandinStore &s) { return s.removeRecord(kDiaryKind, id); }))
            return notFound(res);
        res.status = 204;
    });

    routes.get("/contacts", [&store, &streams = routes.streams()](const Caller &, const httplib::Request &req,
                                                                  httplib::Response &res) {
        // Trimmed first, so a "q" of blanks alone lists everything, just like no "q".
        const std::string q = trimmedDiaryText(req.has_param("q") ? req.get_param_value("q") : std::string());
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        // The filter holds its own copy of `q`, since rows are tested while the reply is being
        // written, when this handler's variables may be gone.
        if (q.empty())
            answer->list(storedRows(reader, reader->records(kContactKind)));
        else
            answer->list(storedRowsWhere(reader, reader->records(kContactKind),
                                         [q](const bj::object &c) { return contactMatches(c, q); }));
        sendStreamed(res, std::move(answer));
    });
    routes.post("/contacts", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The contact must be an object.");
        if (!body)
            return;
        const auto made = contactFrom(*body, newRecordId("contact-"));
        if (const std::string *refusal = std::get_if<std::string>(&made)) {
            sendError(res, 400, *refusal);
            return;
        }
        const bj::object &contact = std::get<bj::object>(made);
        store.transaction([&](StandinStore &s) { s.putRecord(kContactKind, contact); });
        sendJson(res, contact, 201);
    });
    routes.put(R"(/contacts/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                                httplib::Response &res) {
        const std::string id = req.matches[1].str();
        const std::optional<bj::object> body = readJsonObject(req, res, "The contact must be an object.");
        if (!body)
            return;
        // Unlike a diary edit, this needs nothing from the stored contact, so it runs before the
        // transaction. A bad body is therefore answered with 400 even when the id does not exist.
        const auto edited = contactFrom(*body, id);
        if (const std::string *refusal = std::get_if<std::string>(&edited))
            return sendError(res, 400, *refusal);
        // The lookup and the write stay together, so a contact deleted by another request in
        // between is not brought back by this edit.
        store.transaction([&](StandinStore &s) {
            if (!s.record(kContactKind, id))
                return notFound(res);
            s.putRecord(kContactKind, std::get<bj::object>(edited));
            sendJson(res, std::get<bj::object>(edited));
        });
    });
    routes.del(R"(/contacts/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                                httplib::Response &res) {
        const std::string id = req.matches[1].str();
        if (!store.transaction([&](StandinStore &s) { return s.removeRecord(kContactKind, id); }))
            return notFound(res);
        // 204 means done with no body, so nothing else is set on the response.
        res.status = 204;
    });
}

} // namespace tandivo::standin
