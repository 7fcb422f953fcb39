// The journal: "/accounting/journal-entries" of a range of days (newest
// first, sent as it is written), one entry with its lines, a manual entry
// posted once per "clientUuid" (an administrator's; debits and credits equal
// to the cent or refused with 422), and "/accounting/rebuild", which posts
// every automatic entry again from the documents.
#include "accounting_routes.h"
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "ledger_chart.h"
#include "ledger_journal.h"
#include "store_reader.h"
#include "streamed_json.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "core/money.h"

#include <QDate>
#include <QString>

#include <boost/json/array.hpp>
#include <httplib.h>

#include <algorithm>
#include <memory>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Serves the journal to readers and posts to it for administrators. Reading goes two ways: the
// list is streamed from a snapshot that lives as long as the answer, while one entry is read in a
// store transaction together with its accounts. Both shape their output with summaryOf, as does
// the posting of a manual entry, so an entry looks the same wherever it is returned. A posting
// passes from manualLines, which throws Refusal on bad input, into a transaction that stores the
// document, posts the entry and links the two. The link is what a repeated request is answered
// from.
constexpr std::string_view kManualEntryEntity = "manual_journal_entry";

// A missing member and an empty text both come out as null, so a client has one case to handle for
// "nothing given".
bj::value textOrNull(const bj::object &o, std::string_view key)
{
    const std::string text = textMember(o, key).value_or("");
    return text.empty() ? bj::value(nullptr) : bj::value(text);
}

// The members read with at() must be in every stored entry, since at() throws when one is missing;
// only "reference" and "memo" may be absent.
bj::object summaryOf(const bj::object &entry)
{
    return bj::object{{"id", entry.at("id")},
                      {"entryNo", entry.at("entryNo")},
                      {"reference", textOrNull(entry, "reference")},
                      {"memo", textOrNull(entry, "memo")},
                      {"date", entry.at("date")},
                      {"journal", entry.at("journal")},
                      {"sourceType", entry.at("sourceType")},
                      {"total", entry.at("total")}};
}

// Adds the lines to the summary, looking up each account by the id kept in the line, so code and
// name are the account's present ones. A line whose account is not found keeps its amounts and
// shows an empty code and name. An entry without a list of lines gets an empty "items".
bj::object detailOf(StandinStore &s, const bj::object &entry)
{
    bj::array items;
    const bj::value *lines = entry.if_contains("lines");
    for (const bj::value &v : lines && lines->is_array() ? lines->get_array() : bj::array()) {
        const bj::object &l = v.as_object();
        const std::optional<bj::object> account = accountById(s, textMember(l, "accountId").value_or(""));
        items.push_back(
            bj::object{{"account", bj::object{{"code", account ? account->at("code") : bj::value("")},
                                              {"name", account ? account->at("name") : bj::value("")}}},
                       {"debit", l.at("debit")},
                       {"credit", l.at("credit")}});
    }
    bj::object out = summaryOf(entry);
    out["items"] = std::move(items);
    return out;
}

// Turns the last day asked for into the end of the span given to recordsByMoment: 31 December
// becomes 1 January of the next year, so moments during the last day still fall before the end. An
// empty day stays empty.
std::string nextDay(const std::string &day)
{
    if (day.empty())
        return {};
    return QDate::fromString(QString::fromStdString(day), Qt::ISODate)
        .addDays(1)
        .toString(Qt::ISODate)
        .toStdString();
}

// A manual entry's lines as the body gives them; throws Refusal.
std::vector<JournalLine> manualLines(const bj::object &body)
{
    // Only the shape of the lines and the precision of the amounts are checked here; debits and
    // credits are not added up.
    const bj::value *lines = body.if_contains("lines");
    if (!lines || !lines->is_array())
        throw Refusal(422, "\"lines\" must be a list.");
    std::vector<JournalLine> out;
    for (const bj::value &v : lines->get_array()) {
        const bj::object *l = v.if_object();
        if (!l)
            throw Refusal(422, "Each line must be an object.");
        JournalLine line;
        line.accountCode = textMember(*l, "code").value_or("");
        // Both sides go through the same checks, each written through its pointer into `line`. A
        // side that is absent or null is skipped and keeps the value JournalLine starts with.
        for (const auto &[key, amount] :
             {std::pair{"debit", &line.debit}, std::pair{"credit", &line.credit}}) {
            const bj::value *given = l->if_contains(key);
            if (!given || given->is_null())
                continue;
            const std::optional<double> x = tandivo::json::numberOrNullAt(given);
            if (!x)
                throw Refusal(422, std::string("\"") + key + "\" must be a number.");
            // What was typed is what is kept: an amount finer than a cent is refused, not rounded.
            if (roundCents(*x) != *x)
                throw Refusal(422, "Amounts are kept to the cent.");
            *amount = *x;
        }
        out.push_back(std::move(line));
    }
    return out;
}

} // namespace

void addLedgerJournalRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/accounting/journal-entries", [&store, &streams = routes.streams()](
                                                  const Caller &caller, const httplib::Request &req,
                                                  httplib::Response &res) {
        if (!readsTheLedger(caller, res))
            return;
        // "to" is read only once "from" was accepted, so at most one refusal is written to `res`.
        // The handler itself writes nothing when it returns here.
        const std::optional<std::string> from = queryDay(req, "from", res);
        const std::optional<std::string> to = from ? queryDay(req, "to", res) : std::nullopt;
        if (!to)
            return;
        // Newest first, read from a snapshot as the answer is written: the
        // entries come by their moment from the store's index, and those of
        // one moment by their number.
        auto reader = std::make_shared<StoreReader>(store.file());
        // `rows` points into the reader, so it may be used only while the reader lives. The
        // streaming callback below holds the shared reader for that reason, as it runs after this
        // handler has returned.
        Statement *rows = &reader->recordsByMoment(kJournalEntryKind, {*from, nextDay(*to)});
        // The state between two calls of the callback: the entries of the moment being written,
        // and one row read ahead, which is how the end of a moment is noticed.
        struct Pending
        {
            std::vector<std::pair<std::string, std::string>> sameMoment; // number, text
            std::string nextMoment;
            std::string nextText;
            bool more = true;
            bool started = false;
        };
        auto pending = std::make_shared<Pending>();
        const auto step = [rows, pending]() {
            pending->more = rows->step();
            if (pending->more) {
                // Both columns are copied into strings, because the views belong to the current
                // row and the statement moves on before they are used.
                pending->nextMoment = std::string(rows->textView(0));
                pending->nextText = std::string(rows->textView(1));
            }
        };
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        answer->list([reader, pending, step](std::string &out) mutable {
            // The first row is read on the first call, not while the handler is still setting up
            // the answer.
            if (!pending->started) {
                pending->started = true;
                step();
            }
            // Each call writes one entry. When the held ones run out, all the rows of the next
            // moment are collected, so memory holds one moment's entries and not the whole range.
            // With moments A, A, B, the first call collects both A rows and stops with B read
            // ahead.
            if (pending->sameMoment.empty()) {
                if (!pending->more)
                    return false;
                // A copy, since step() overwrites nextMoment while the loop still compares against
                // it.
                const std::string moment = pending->nextMoment;
                while (pending->more && pending->nextMoment == moment) {
                    const bj::object entry = tandivo::json::asObject(tandivo::json::parse(pending->nextText), "entry");
                    // The summary is written out before step() replaces nextText. The number is
                    // kept beside it as text, and the sort below compares it as text.
                    pending->sameMoment.emplace_back(textMember(entry, "entryNo").value_or(""),
                                                     tandivo::json::writeJson(summaryOf(entry)));
                    step();
                }
                // Taken from the back: the largest number first.
                std::stable_sort(pending->sameMoment.begin(), pending->sameMoment.end(),
                                 [](const auto &a, const auto &b) { return a.first < b.first; });
            }
            out += pending->sameMoment.back().second;
            pending->sameMoment.pop_back();
            return true;
        });
        sendStreamed(res, std::move(answer));
    });
    routes.get(R"(/accounting/journal-entries/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!readsTheLedger(caller, res))
                       return;
                   const std::string id = req.matches[1].str();
                   // The entry and its accounts are read in one transaction, so they come from the
                   // same state of the store.
                   const std::optional<bj::object> detail = store.transaction([&](StandinStore &s) {
                       const std::optional<bj::object> entry = s.record(kJournalEntryKind, id);
                       return entry ? std::optional<bj::object>(detailOf(s, *entry)) : std::nullopt;
                   });
                   if (detail)
                       sendJson(res, *detail);
                   else
                       sendError(res, 404, "Not found.");
               });
    routes.post("/accounting/journal-entries", [&store](const Caller &caller, const httplib::Request &req,
                                                        httplib::Response &res) {
        if (!keepsTheLedger(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The entry must be a JSON object.");
        if (!body)
            return;
        const std::string uuid = textMember(*body, "clientUuid").value_or("");
        try {
            // Without this key a repeat could not be told from a new entry, so nothing is posted
            // without one.
            if (uuid.empty())
                throw Refusal(400, "\"clientUuid\" is missing.");
            const bj::value *memo = body->if_contains("memo");
            if (memo && !memo->is_string() && !memo->is_null())
                throw Refusal(422, "\"memo\" must be text.");
            // Read before the transaction starts, so malformed lines are refused before the store
            // is touched, even when the UUID was already used.
            const std::vector<JournalLine> lines = manualLines(*body);
            const auto [status, entry] = store.transaction([&](StandinStore &s) {
                // A false result means the UUID is already taken. The first request posts and
                // answers 201; the same request again posts nothing and answers 200 with the first
                // entry's summary. The new body is not compared with the old one.
                if (!s.addDocument(uuid, kManualEntryEntity, "", *body, nowSeconds())) {
                    if (s.documentEntity(uuid).value_or("") != kManualEntryEntity)
                        throw Refusal(409, "That client UUID belongs to another document.");
                    const std::optional<bj::object> posted = s.recordOfDocument(uuid);
                    // A document with no record linked to it answers with an empty object.
                    return std::pair{200, posted ? summaryOf(*posted) : bj::object{}};
                }
                const bj::object posted = postJournal(s, {.sourceType = "MANUAL",
                                                          .journal = "General",
                                                          .memo = textMember(*body, "memo").value_or(""),
                                                          .lines = lines});
                // Must follow postJournal, which gives the id, and belongs in the same
                // transaction: recordOfDocument finds the entry for a repeat through this link.
                s.linkDocument(uuid, kJournalEntryKind, textMember(posted, "id").value_or(""));
                return std::pair{201, summaryOf(posted)};
            });
            sendJson(res, entry, status);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
    routes.post("/accounting/rebuild", [&store](const Caller &caller, const httplib::Request &,
                                                httplib::Response &res) {
        if (!keepsTheLedger(caller, res))
            return;
        // The whole rebuild is one transaction, and its result is the count sent back as
        // "entries".
        const size_t written = store.transaction([](StandinStore &s) { return rebuildLedger(s); });
        sendJson(res, bj::object{{"entries", written}});
    });
}

} // namespace tandivo::standin
