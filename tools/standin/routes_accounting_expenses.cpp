// "/accounting/expenses": the expenses of a range of days, newest first, and
// a new one recorded once per "clientUuid" by an administrator or a manager:
// an expense account, an amount above 0 to the cent, paid in cash, by bank
// or on credit. Each posts its entry: the expense account against cash, the
// bank, or what the business owes (payables).
#include "accounting_routes.h"
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "ledger_chart.h"
#include "ledger_journal.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <QDate>
#include <QString>

#include <boost/json/array.hpp>
#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Names both the kind of the stored records and the entity noted for a "clientUuid". Changing the
// text would cut off expenses already stored and the repeat check that relies on it.
constexpr std::string_view kExpenseKind = "expense";

// Journal lines name accounts by code, while the ledger_accounts constants are ids, so the code is
// looked up at posting time. An unknown id gives "".
std::string codeOfAccount(StandinStore &s, std::string_view id)
{
    const std::optional<bj::object> account = accountById(s, id);
    return account ? textMember(*account, "code").value_or("") : std::string();
}

// Turns the last day wanted into an upper bound one day later: 2024-01-31 becomes 2024-02-01, so
// an expense dated with a time on the 31st still sorts below it. An empty day stays empty.
std::string dayAfterExpense(const std::string &day)
{
    if (day.empty())
        return {};
    return QDate::fromString(QString::fromStdString(day), Qt::ISODate)
        .addDays(1)
        .toString(Qt::ISODate)
        .toStdString();
}

// What checkExpense lets through: an account of the EXPENSE group, a finite amount above 0 in
// whole cents, and "cash" or "bank" as the method unless unpaid, when the method is not checked.
// Description and date are "" when not given.
struct CheckedExpense
{
    bj::object account;
    double amount = 0;
    bool unpaid = false;
    std::string method;
    std::string description;
    std::string date;
};

// Throws a Refusal at the first rule broken and writes nothing itself. It needs the store to look
// up the account, so it runs inside the caller's transaction.
CheckedExpense checkExpense(StandinStore &s, const bj::object &body)
{
    CheckedExpense e;
    const std::optional<bj::object> account = accountByCode(s, textMember(body, "accountCode").value_or(""));
    if (!account || textMember(*account, "group").value_or("") != "EXPENSE")
        throw Refusal(422, "Choose an expense account.");
    e.account = *account;
    const std::optional<double> amount = tandivo::json::numberOrNull(body, "amount");
    // An amount with fractions of a cent is refused, not rounded: 12.5 equals its rounded value
    // and passes, 12.345 does not.
    if (!amount || !std::isfinite(*amount) || *amount <= 0 || roundCents(*amount) != *amount)
        throw Refusal(422, "Enter a valid amount.");
    e.amount = *amount;
    e.unpaid = tandivo::json::flagIfTrue(body, "unpaid");
    e.method = textMember(body, "method").value_or("");
    if (!e.unpaid && e.method != "cash" && e.method != "bank")
        throw Refusal(422, "Say how it was paid: \"cash\" or \"bank\".");
    // A null description counts as none; a number or an object is refused here instead of being
    // dropped unnoticed.
    const bj::value *description = body.if_contains("description");
    if (description && !description->is_string() && !description->is_null())
        throw Refusal(422, "\"description\" must be text.");
    e.description = textMember(body, "description").value_or("");
    e.date = textMember(body, "date").value_or("");
    return e;
}

// Posts the journal entry first, because the record takes its date and "entryId" from it. The
// entry points back through its source key, such as "expense:exp-4".
bj::object recordExpense(StandinStore &s, const CheckedExpense &e)
{
    // With three expenses stored the next is exp-4. The count gives a new id only as long as
    // expense records are never removed.
    const std::string id = "exp-" + std::to_string(s.records(kExpenseKind).size() + 1);
    const std::string accountName = textMember(e.account, "name").value_or("");
    // `unpaid` is tested first, so an unpaid expense goes to payables even if a method was sent
    // along.
    const std::string_view paidFrom = e.unpaid             ? ledger_accounts::payable
                                      : e.method == "cash" ? ledger_accounts::cash
                                                           : ledger_accounts::bank;
    // The two lines carry the same amount on opposite sides: 12.50 is {12.5, 0} on the expense
    // account and {0, 12.5} on the one it is paid from, so the entry balances.
    const bj::object entry =
        postJournal(s, {.sourceType = "EXPENSE",
                        .journal = "Expenses",
                        .sourceKey = "expense:" + id,
                        .date = e.date,
                        .memo = e.description.empty() ? accountName : e.description,
                        .lines = {{textMember(e.account, "code").value_or(""), e.amount, 0},
                                  {codeOfAccount(s, paidFrom), 0, e.amount}}});
    // The date comes from the posted entry, since the request's own may be empty. An unpaid
    // expense stores a null method, whatever was sent.
    bj::object record{{"id", id},
                      {"date", entry.at("date")},
                      {"description", e.description.empty() ? bj::value(nullptr) : bj::value(e.description)},
                      {"accountId", e.account.at("id")},
                      {"account", accountName},
                      {"accountCode", e.account.at("code")},
                      {"amount", e.amount},
                      {"unpaid", e.unpaid},
                      {"method", e.unpaid ? bj::value(nullptr) : bj::value(e.method)},
                      {"entryId", entry.at("id")},
                      {"createdAt", entry.at("date")}};
    s.putRecord(kExpenseKind, record);
    return record;
}

} // namespace

// Recording asks for the same role as listing, so a manager may add expenses although only an
// administrator may change the chart.
void addLedgerExpenseRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/accounting/expenses", [&store](const Caller &caller, const httplib::Request &req,
                                                httplib::Response &res) {
        if (!readsTheLedger(caller, res))
            return;
        const std::optional<std::string> from = queryDay(req, "from", res);
        const std::optional<std::string> to = from ? queryDay(req, "to", res) : std::nullopt;
        if (!to)
            return;
        bj::array out = store.transaction([&](StandinStore &s) {
            // Read once per request, so the expenses below need no account lookup of their own.
            std::map<std::string, std::pair<std::string, std::string>> accounts; // by id: code, name
            for (const bj::value &v : ledgerAccounts(s))
                accounts[textMember(v.as_object(), "id").value_or("")] = {
                    textMember(v.as_object(), "code").value_or(""),
                    textMember(v.as_object(), "name").value_or("")};
            std::vector<bj::object> found;
            s.eachRecord(kExpenseKind, {*from, dayAfterExpense(*to)}, [&](const bj::object &e) {
                bj::object shown = e;
                // The account as the chart names it now.
                if (const auto a = accounts.find(textMember(e, "accountId").value_or(""));
                    a != accounts.end()) {
                    // An expense whose account is not in the chart skips this and keeps the code
                    // and name saved with it.
                    shown["accountCode"] = a->second.first;
                    shown["account"] = a->second.second;
                }
                found.push_back(std::move(shown));
            });
            // Dates are compared as text, which follows time only while they share one ISO form.
            // Expenses with equal dates keep the order the store gave them.
            std::stable_sort(found.begin(), found.end(), [](const bj::object &a, const bj::object &b) {
                return textMember(a, "date").value_or("") > textMember(b, "date").value_or("");
            });
            bj::array list;
            for (bj::object &e : found)
                list.push_back(std::move(e));
            return list;
        });
        sendJson(res, out);
    });
    routes.post("/accounting/expenses", [&store](const Caller &caller, const httplib::Request &req,
                                                 httplib::Response &res) {
        if (!readsTheLedger(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The expense must be a JSON object.");
        if (!body)
            return;
        const std::string uuid = textMember(*body, "clientUuid").value_or("");
        try {
            if (uuid.empty())
                throw Refusal(400, "\"clientUuid\" is missing.");
            const auto [status, expense] = store.transaction([&](StandinStore &s) {
                // Claims the uuid before anything is posted. When it is already taken by an
                // expense, the first recording is returned with 200 and no second entry is made.
                if (!s.addDocument(uuid, kExpenseKind, "", *body, nowSeconds())) {
                    if (s.documentEntity(uuid).value_or("") != kExpenseKind)
                        throw Refusal(409, "That client UUID belongs to another document.");
                    const std::optional<bj::object> recorded = s.recordOfDocument(uuid);
                    return std::pair{200, recorded.value_or(bj::object{})};
                }
                // The claim on the uuid comes before this check, so a Refusal here has to undo it
                // along with the transaction; otherwise a corrected retry would count as a repeat.
                const bj::object recorded = recordExpense(s, checkExpense(s, *body));
                // Ties the uuid to the new record; without the link a repeat would find no expense
                // and answer with an empty object.
                s.linkDocument(uuid, kExpenseKind, textMember(recorded, "id").value_or(""));
                return std::pair{201, recorded};
            });
            sendJson(res, expense, status);
        } catch (const Refusal &r) {
            sendError(res, r.status(), r.what());
        }
    });
}

} // namespace tandivo::standin
