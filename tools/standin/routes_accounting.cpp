// "/accounting/accounts" (the chart: listed, added and changed) and the four
// reports under "/accounting/reports". The reports' days come from the
// query's local times ("from", "to", "asOf") by the business's day, as the
// documents' days do: a sale at 23:30 is in the day the till showed. The
// general ledger of a busy account is long: it is sent as it is written.
#include "accounting_routes.h"
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "ledger_chart.h"
#include "ledger_journal.h"
#include "ledger_reports.h"
#include "local_days.h"
#include "streamed_json.h"

#include "core/json_writer.h"

#include <httplib.h>

#include <memory>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Builds the answer from a head, the lines one by one, and a tail with the closing balance. The
// list callback owns the lines through a shared_ptr, so they last as long as the callback and do
// not depend on this function's `ledger`.
void sendAccountLedger(httplib::Response &res, StreamWatch &streams, const std::string &path,
                       AccountLedger ledger)
{
    auto lines = std::make_shared<std::vector<bj::object>>(std::move(ledger.lines));
    auto answer = std::make_shared<StreamedJson>(streams.started(path));
    // The pieces must join into one JSON object: this one stops right after "lines":, the list
    // supplies the array, and the last piece starts with a comma and closes the brace.
    answer->text("{\"account\":" + tandivo::json::writeJson(ledger.account) + ",\"openingBalance\":" +
                 tandivo::json::writeJson(bj::value(ledger.opening)) + ",\"lines\":");
    // Each call adds one line and returns true; false ends the list. Two lines take three calls:
    // true, true, false. `at` lives in the callback, hence `mutable`.
    answer->list([lines, at = size_t(0)](std::string &out) mutable {
        if (at >= lines->size())
            return false;
        // A line is emptied once written, so a long ledger shrinks in memory while it is sent. The
        // list can therefore be gone through only once.
        tandivo::json::writeJson(out, (*lines)[at]);
        (*lines)[at] = {};
        ++at;
        return true;
    });
    answer->text(",\"balance\":" + tandivo::json::writeJson(bj::value(ledger.balance)) + "}");
    sendStreamed(res, std::move(answer));
}

// Answers what `read` makes of the ledger (posted as its documents were written).
template <typename Read> void answerFromLedger(SharedStore &store, httplib::Response &res, Read read)
{
    // The result becomes a JSON value inside the transaction and is sent after it, so `read` must
    // return its data and not references into the store.
    sendJson(res, store.transaction([&read](StandinStore &s) { return bj::value(read(s)); }));
}

void addChartRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/accounting/accounts",
               [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   if (readsTheLedger(caller, res))
                       answerFromLedger(store, res, [](StandinStore &s) { return ledgerAccounts(s); });
               });
    routes.post("/accounting/accounts", [&store](const Caller &caller, const httplib::Request &req,
                                                 httplib::Response &res) {
        // keepsTheLedger has already sent the 403 when it returns false, so the handler just
        // leaves.
        if (!keepsTheLedger(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The account must be a JSON object.");
        if (!body)
            return;
        try {
            const bj::object made = store.transaction([&](StandinStore &s) {
                // The returned chart is not used; the call comes first so that accounts it may put
                // in the store are counted and found below.
                ledgerAccounts(s);
                // Starts at the number of accounts plus one and skips ids already taken: with 12
                // accounts it tries acct-13, then acct-14 if that exists. Choosing and saving
                // share one transaction, so the id belongs to the state it was checked against.
                size_t n = s.records(kLedgerAccountKind).size() + 1;
                while (s.record(kLedgerAccountKind, "acct-" + std::to_string(n)))
                    ++n;
                // A Refusal thrown here leaves the transaction before putRecord and is turned into
                // the error answer by the catch below.
                bj::object account = checkedAccount(s, *body, "acct-" + std::to_string(n));
                s.putRecord(kLedgerAccountKind, account);
                return account;
            });
            sendJson(res, made, 201);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
    // The pattern takes exactly one path segment as the id, so a longer path does not match.
    routes.put(R"(/accounting/accounts/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                           httplib::Response &res) {
        if (!keepsTheLedger(caller, res))
            return;
        const std::string id = req.matches[1].str();
        const std::optional<bj::object> body = readJsonObject(req, res, "The account must be a JSON object.");
        if (!body)
            return;
        try {
            const bj::object saved = store.transaction([&](StandinStore &s) {
                ledgerAccounts(s);
                // Checked before the body's contents, so a change never creates an account under
                // an unknown id.
                if (!s.record(kLedgerAccountKind, id))
                    throw Refusal(404, "Not found.");
                // The id passed on is the one from the path, not one read from the body.
                bj::object account = checkedAccount(s, *body, id);
                s.putRecord(kLedgerAccountKind, account);
                return account;
            });
            sendJson(res, saved);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
}

// In these handlers an optional day without a value means queryDay has already answered 400, while
// an empty string means the day was not given and goes on to the report as "".
void addLedgerReportRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/accounting/reports/profit-loss", [&store](const Caller &caller, const httplib::Request &req,
                                                           httplib::Response &res) {
        if (!readsTheLedger(caller, res))
            return;
        const std::optional<std::string> from = queryDay(req, "from", res);
        // "to" is read only when "from" was accepted; otherwise two bad days would write two
        // errors to one response.
        const std::optional<std::string> to = from ? queryDay(req, "to", res) : std::nullopt;
        if (to)
            answerFromLedger(store, res, [&](StandinStore &s) { return profitAndLoss(s, {*from, *to}); });
    });
    routes.get("/accounting/reports/balance-sheet",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!readsTheLedger(caller, res))
                       return;
                   // The condition tests the optional, not the text, so a request without "asOf"
                   // still gets its balance sheet.
                   if (const std::optional<std::string> asOf = queryDay(req, "asOf", res))
                       answerFromLedger(store, res, [&](StandinStore &s) { return balanceSheet(s, *asOf); });
               });
    routes.get(
        "/accounting/reports/trial-balance",
        [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
            if (!readsTheLedger(caller, res))
                return;
            const std::optional<std::string> from = queryDay(req, "from", res);
            const std::optional<std::string> to = from ? queryDay(req, "to", res) : std::nullopt;
            if (to)
                answerFromLedger(store, res, [&](StandinStore &s) { return trialBalance(s, {*from, *to}); });
        });
    routes.get("/accounting/reports/general-ledger",
               [&store, &streams = routes.streams()](const Caller &caller, const httplib::Request &req,
                                                     httplib::Response &res) {
                   if (!readsTheLedger(caller, res))
                       return;
                   const std::optional<std::string> from = queryDay(req, "from", res);
                   const std::optional<std::string> to = from ? queryDay(req, "to", res) : std::nullopt;
                   if (!to)
                       return;
                   const std::string code = req.get_param_value("code");
                   // The whole ledger is collected inside the transaction and streamed after it,
                   // so a slow reader does not hold the transaction open.
                   std::optional<AccountLedger> ledger = store.transaction(
                       [&](StandinStore &s) { return accountLedger(s, code, {*from, *to}); });
                   if (!ledger) {
                       sendError(res, 404, "No account has the code " + code + ".");
                       return;
                   }
                   sendAccountLedger(res, streams, req.path, std::move(*ledger));
               });
}

} // namespace

// On false the 403 is already in `res`, and the caller must return without answering again. The
// expense endpoints use this check too.
bool readsTheLedger(const Caller &caller, httplib::Response &res)
{
    const std::string role = caller.role();
    if (role == "ADMIN" || role == "MANAGER")
        return true;
    sendError(res, 403, "You do not have permission to do that.");
    return false;
}

// Stricter than readsTheLedger: a manager may see the chart but not change it.
bool keepsTheLedger(const Caller &caller, httplib::Response &res)
{
    if (caller.role() == "ADMIN")
        return true;
    sendError(res, 403, "Only an administrator can change the books.");
    return false;
}

// Has three outcomes: "" when the parameter is absent, the local day when it can be read, and
// nullopt with a 400 already sent when it cannot. Callers must test the optional before using the
// text.
std::optional<std::string> queryDay(const httplib::Request &req, const char *key, httplib::Response &res)
{
    if (!req.has_param(key))
        return std::string();
    std::string day = localDayOf(req.get_param_value(key));
    if (day.empty()) {
        sendError(res, 400, "\"" + std::string(key) + "\" must be a date or a time.");
        return std::nullopt;
    }
    return day;
}

// The ledger watch is installed before the endpoints are added, so no write made through them can
// come ahead of it.
void addAccountingRoutes(Routes &routes)
{
    installLedgerWatch(routes.store().file());
    addChartRoutes(routes);
    addLedgerReportRoutes(routes);
    addLedgerJournalRoutes(routes);
    addLedgerExpenseRoutes(routes);
}

} // namespace tandivo::standin
