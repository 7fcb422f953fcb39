// "/audit" (the trail, newest first, at most 500 entries, with the query
// "action" naming one kind exactly and "search" looking, in any case, in
// what happened, who did it and the action) and "/audit/actions" (each kind
// with how many entries it has). Managers and administrators read them.
#include "audit_trail.h"

#include "caller_rules.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "streamed_json.h"
#include "text_rules.h"

#include "core/json.h"

#include <httplib.h>

#include <map>
#include <regex>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kAuditKind = "audit";
constexpr size_t kAuditAnswerMost = 500;

// One kind of change the trail keeps. A request belongs to it when the method is equal and the
// pattern covers the whole path.
struct AuditRule
{
    const char *method;
    std::regex path;
    const char *action;
    const char *summary; // "%1": the path's first group
};

// Built once, on the first call, because compiling the patterns for each request would be
// wasteful. A request that no rule matches leaves no entry, so a new endpoint needs a rule here to
// appear in the trail. Whole-path matching keeps "/settings" and "/settings/rates" apart, whatever
// their order.
const std::vector<AuditRule> &auditRules()
{
    static const std::vector<AuditRule> rules{
        {"POST", std::regex(R"(/users)"), "user.create", "Added a user"},
        {"PUT", std::regex(R"(/users/([^/]+))"), "user.update", "Changed a user's account or rights"},
        {"POST", std::regex(R"(/shifts/open)"), "shift.open", "Opened a till shift"},
        {"POST", std::regex(R"(/shifts/([^/]+)/close)"), "shift.close", "Closed till shift %1"},
        {"POST", std::regex(R"(/sales-orders/([^/]+)/correct)"), "sale.correct", "Corrected sale %1"},
        {"DELETE", std::regex(R"(/sales-orders/([^/]+))"), "sale.delete", "Deleted sale %1"},
        {"PUT", std::regex(R"(/settings)"), "settings.update", "Changed the business settings"},
        {"PUT", std::regex(R"(/settings/rates)"), "rate.update", "Set an exchange rate"},
        {"DELETE", std::regex(R"(/settings/rates/([^/]+))"), "rate.delete", "Removed the exchange rate of %1"},
        {"POST", std::regex(R"(/taxes)"), "tax.create", "Added a tax"},
        {"PUT", std::regex(R"(/taxes/([^/]+))"), "tax.update", "Changed a tax"},
        {"DELETE", std::regex(R"(/taxes/([^/]+))"), "tax.delete", "Deleted a tax"},
        {"POST", std::regex(R"(/promotions)"), "promotion.create", "Added an offer"},
        {"PUT", std::regex(R"(/promotions/([^/]+))"), "promotion.update", "Changed an offer"},
        {"DELETE", std::regex(R"(/promotions/([^/]+))"), "promotion.delete", "Deleted an offer"},
        {"POST", std::regex(R"(/vouchers)"), "voucher.create", "Issued vouchers"},
        {"POST", std::regex(R"(/vouchers/([^/]+)/void)"), "voucher.void", "Voided voucher %1"},
        {"POST", std::regex(R"(/products)"), "product.create", "Added a product"},
        {"PUT", std::regex(R"(/products/([^/]+))"), "price.update", "Changed product %1"},
        {"POST", std::regex(R"(/products/import)"), "product.import", "Imported products"},
        {"POST", std::regex(R"(/stock/adjustments)"), "stock.adjust", "Adjusted stock"},
        {"POST", std::regex(R"(/cash/import)"), "cash.import", "Imported cash entries"},
    };
    return rules;
}

// Fills in the first "%1" only: "Voided voucher %1" with the group "V7" gives "Voided voucher V7".
// A summary without the marker comes back unchanged, which is how the id in a "/users/..." path
// stays out of the text.
std::string replaced(std::string text, const std::string &group)
{
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, group);
    return text;
}

// A refund is a sales document of type "REFUND".
bool isRefund(const httplib::Request &req)
{
    // Method and path come first so that only sales documents have their body parsed a second
    // time. Sales of other types match no rule in the table and so are not recorded.
    if (req.method != "POST" || req.path != "/sales-orders")
        return false;
    const bj::value body = tandivo::json::parse(std::string_view(req.body));
    return body.is_object() && textMember(body.as_object(), "type") == std::optional<std::string>("REFUND");
}

// `needle` must already be in lower case, since only the entry's texts are lowered here. One
// matching member is enough: "refund" finds an entry by its action "sale.refund" as well as by its
// summary.
bool matchesSearch(const bj::object &entry, const std::string &needle)
{
    for (const char *key : {"summary", "userName", "action"}) {
        if (lowerText(textMember(entry, key).value_or("")).find(needle) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

void addAuditEntry(StandinStore &store, const Caller &caller, std::string_view action, std::string_view summary,
                   int64_t createdAt)
{
    // Name and role are written into the entry as they are for this request, so the entry can be
    // read without looking the user up. An empty role is stored as null. The function opens no
    // transaction; it works in the one its caller holds.
    const std::string role = caller.role();
    store.putRecord(kAuditKind, bj::object{{"id", newRecordId("audit-")},
                                           {"action", action},
                                           {"summary", summary},
                                           {"userId", caller.userId},
                                           {"userName", textMember(caller.user, "name").value_or("")},
                                           {"role", role.empty() ? bj::value(nullptr) : bj::value(role)},
                                           {"createdAt", isoUtc(createdAt)}});
}

void recordAudit(SharedStore &store, const Caller &caller, const httplib::Request &req,
                 const httplib::Response &res)
{
    if (req.method == "GET" || res.status < 200 || res.status >= 300)
        return;
    // A document sent again under its clientUuid is answered 200 with the
    // first copy: it changed nothing, so it is not a second entry.
    if (req.method == "POST" && res.status == 200 && req.body.find("\"clientUuid\"") != std::string::npos)
        return;
    // An empty action means that nothing has matched yet. The refund test runs before the table
    // because it depends on the body, which the rules do not look at.
    std::string action, summary;
    try {
        if (isRefund(req)) {
            action = "sale.refund";
            summary = "Refunded a sale";
        }
    } catch (const std::exception &) {
        return; // a body that is no JSON changed nothing
    }
    for (const AuditRule &rule : auditRules()) {
        // Ends the search once an action is set, by the refund test or by an earlier rule, so the
        // first match wins.
        if (!action.empty())
            break;
        std::smatch m;
        if (req.method == rule.method && std::regex_match(req.path, m, rule.path)) {
            action = rule.action;
            // m[0] is the whole path, so a size above 1 means that the pattern has a group; for
            // "/shifts/s7/close" m[1] is "s7".
            summary = replaced(rule.summary, m.size() > 1 ? m[1].str() : std::string());
        }
    }
    if (action.empty())
        return;
    // The entry gets a transaction of its own, after the request has been answered with success;
    // it is not part of the transaction that made the change.
    store.transaction([&](StandinStore &s) { addAuditEntry(s, caller, action, summary, nowSeconds()); });
}

void addAuditRoutes(Routes &routes)
{
    // The handlers keep references to the store and the streams, so both must live as long as the
    // routes do.
    SharedStore &store = routes.store();
    // Both read a snapshot of their own: the trail grows to hundreds of
    // thousands of entries, and reading it must not hold up the till.
    routes.get("/audit", [&store, &streams = routes.streams()](
                             const Caller &caller, const httplib::Request &req, httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        // Tells a missing "action" from an empty one: without the parameter the action is not
        // filtered, while "action=" keeps just the entries whose action is empty or absent.
        const bool ofAction = req.has_param("action");
        const std::string action = req.get_param_value("action");
        // Lowered to suit matchesSearch, and trimmed so that a search of nothing but blanks
        // filters nothing.
        const std::string needle = lowerText(trimmedText(req.get_param_value("search")));
        // Shared, and handed on together with `rows`, because the streamed answer may still be
        // reading after this handler has returned.
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        Statement &rows = reader->records(kAuditKind, true);
        // The limit wraps the filter and not the other way round, so it counts matches: a search
        // with three hits among thousands of entries still finds all three. Without a filter, no
        // entry has to go through the predicate.
        if (!ofAction && needle.empty())
            answer->list(atMost(kAuditAnswerMost, storedRows(reader, rows)));
        else
            answer->list(atMost(kAuditAnswerMost, storedRowsWhere(reader, rows, [=](const bj::object &e) {
                                    // The predicate owns copies of `action` and `needle`, as it
                                    // can run when the handler's locals are gone.
                                    return (!ofAction || textMember(e, "action").value_or("") == action) &&
                                           (needle.empty() || matchesSearch(e, needle));
                                })));
        sendStreamed(res, std::move(answer));
    });
    routes.get("/audit/actions", [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        // The map also sets the order of the answer: actions come out sorted by name. Entries
        // without an action are counted under "", and an empty trail gives an empty array.
        std::map<std::string, int64_t> counts;
        StoreReader(store.file()).eachRecord(kAuditKind, [&counts](const bj::object &e) {
            ++counts[textMember(e, "action").value_or("")];
        });
        bj::array out;
        for (const auto &[action, count] : counts)
            out.push_back(bj::object{{"action", action}, {"count", count}});
        sendJson(res, out);
    });
}

} // namespace tandivo::standin
