// Online payments: "/payment-config/provider", the start requests of Hubtel
// and ExpressPay, and their statuses. The stand-in takes no money and talks
// to no provider: each payment follows the script that was set when it
// started - "PENDING" a number of times, then approved, declined, error or
// no answer (the connection closed unanswered) - so that the demo and end-to-end tests run every path on this
// machine. PUT "/standin/payments" sets the script and the provider; by
// default the provider is "hubtel" and a payment is approved after two
// "PENDING" answers. Checkout addresses point at a page of the stand-in.
#include "connection_drop.h"
#include "http_json.h"
#include "json_members.h"
#include "routes.h"
#include "service_config.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// noAnswer has no status text: status() leaves its answer empty for it and cuts the connection
// instead.
enum class Outcome { approved, declined, error, noAnswer };

// Read both ways, by nameOf and outcomeNamed. A new outcome needs a row here, or setScript refuses
// its name and nameOf calls it "approved".
constexpr std::pair<Outcome, std::string_view> kOutcomeNames[] = {
    {Outcome::approved, "approved"},
    {Outcome::declined, "declined"},
    {Outcome::error, "error"},
    {Outcome::noAnswer, "no-answer"},
};

// The refusal in setScript spells this limit out as "1000", so the two change together.
constexpr int kMostPending = 1000;

std::string_view nameOf(Outcome outcome)
{
    for (const auto &[o, name] : kOutcomeNames)
        if (o == outcome)
            return name;
    return "approved";
}

// Matches the exact spelling. An empty name finds no row, which is how setScript also refuses an
// outcome that is no text.
std::optional<Outcome> outcomeNamed(std::string_view name)
{
    for (const auto &[o, n] : kOutcomeNames)
        if (n == name)
            return o;
    return std::nullopt;
}

// The desk holds one for payments yet to start; each payment keeps its own copy.
struct Script
{
    // With no value, "/payment-config/provider" leaves the member out, while scriptJson shows it
    // as null.
    std::optional<std::string> provider = std::string("hubtel");
    int pending = 2;
    Outcome outcome = Outcome::approved;
    // A mobile-money prompt is answered "APPROVED" at once (when approved).
    bool momoAtOnce = false;
};

// One started payment. Its script is copied at the start, so a later PUT does not change how a
// payment under way ends.
struct Intent
{
    Script script;
    double amount = 0;
    // Status requests answered for this payment so far, the current one included; the checkout
    // page does not count.
    int checks = 0;
};

// The state that all payment handlers share. Hold the mutex for every read or write of the other
// members. Intents are not removed, so a finished payment can still be asked about.
struct Desk
{
    std::mutex mutex;
    Script script;
    std::map<std::string, Intent> intents;
    int made = 0;
};

bj::object scriptJson(const Script &s)
{
    return bj::object{{"provider", s.provider ? bj::value(*s.provider) : bj::value(nullptr)},
                      {"pending", s.pending},
                      {"outcome", nameOf(s.outcome)},
                      {"momoAtOnce", s.momoAtOnce}};
}

// The stand-in's own address as the client reached it (never the Host header).
std::string ownBase(const httplib::Request &req)
{
    const bool v6 = req.local_addr.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + req.local_addr + "]" : req.local_addr) + ":" +
           std::to_string(req.local_port);
}

bool hasEnoughDigits(std::string_view number)
{
    // At least nine digits are needed, and other characters are not counted: "024 123 4567" has
    // ten and passes, "0241 2345" has eight and is refused.
    return std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) > 8;
}

// What a start body must hold besides its amount; "" when it holds it.
std::string complaintAbout(const std::string &path, const bj::object &body)
{
    if (!textMember(body, "description"))
        return "\"description\" must be text.";
    // "/hubtel/checkout" matches neither this test nor the next, so it needs only the description.
    if (path == "/hubtel/momo") {
        // A missing number is read as "", which has no digits and gets the same refusal.
        if (!hasEnoughDigits(textMember(body, "customerMsisdn").value_or("")))
            return "\"customerMsisdn\" must be a mobile number.";
        const std::string channel = textMember(body, "channel").value_or("");
        if (channel != "mtn-gh" && channel != "vodafone-gh" && channel != "airteltigo-gh")
            return "\"channel\" must be mtn-gh, vodafone-gh or airteltigo-gh.";
        if (!textMember(body, "customerName"))
            return "\"customerName\" must be text.";
    }
    if (path == "/expresspay/initiate") {
        if (textMember(body, "email").value_or("").find('@') == std::string::npos)
            return "\"email\" must be an e-mail address.";
        for (const char *key : {"firstname", "lastname", "phonenumber"}) {
            if (!textMember(body, key)) {
                std::string message = "\""; // appended: g++ 12 takes "..." + std::string for an overlap
                return message.append(key).append("\" must be text.");
            }
        }
    }
    return {};
}

// Every check comes before the lock and the counter, so a refused start uses up no number and
// leaves no intent.
void start(Desk &desk, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The payment must be an object.");
    if (!body)
        return;
    const std::optional<double> amount = tandivo::json::numberOrNull(*body, "amount");
    if (!amount || *amount <= 0) {
        sendError(res, 400, "\"amount\" must be a number above 0.");
        return;
    }
    if (const std::string complaint = complaintAbout(req.path, *body); !complaint.empty()) {
        sendError(res, 400, complaint);
        return;
    }
    // Held until the answer is made, so that the script copied into the intent is the same one
    // that decides "status" below.
    std::lock_guard lock(desk.mutex);
    // The counter keeps ids apart even when nowSeconds() gives the same value twice:
    // "pi-1-1700000000", then "pi-2-1700000000". Keep to letters, digits and dashes, for the
    // checkout route matches nothing else and its page prints the id unescaped.
    const std::string id = "pi-" + std::to_string(++desk.made) + "-" + std::to_string(nowSeconds());
    desk.intents[id] = Intent{desk.script, *amount, 0};
    bj::object answer{{"intentId", id}};
    if (req.path == "/hubtel/momo") {
        // Counts only together with an approved outcome: a script that declines still starts as
        // "PENDING", and its refusal comes through status().
        const bool atOnce = desk.script.momoAtOnce && desk.script.outcome == Outcome::approved;
        answer["status"] = atOnce ? "APPROVED" : "PENDING";
    } else {
        answer["checkoutUrl"] = ownBase(req) + "/standin/checkout/" + id;
    }
    sendJson(res, answer);
}

void status(Desk &desk, const httplib::Request &req, httplib::Response &res)
{
    const std::string id = req.get_param_value("intentId");
    // Still empty after the block only when the outcome is noAnswer.
    std::optional<std::string> answer;
    {
        std::lock_guard lock(desk.mutex);
        const auto it = desk.intents.find(id);
        if (it == desk.intents.end()) {
            sendError(res, 404, "Not found.");
            return;
        }
        Intent &intent = it->second;
        ++intent.checks;
        // The check is counted before it is compared. With pending 2, checks 1 and 2 give
        // "PENDING" and check 3 gives the outcome, as does each one after it; with pending 0 the
        // first check gives the outcome.
        if (intent.checks <= intent.script.pending)
            answer = "PENDING";
        else if (intent.script.outcome == Outcome::approved)
            answer = "APPROVED";
        else if (intent.script.outcome == Outcome::declined)
            answer = "DECLINED";
        else if (intent.script.outcome == Outcome::error)
            answer = "ERROR";
    }
    if (!answer) {
        // Runs after the desk's lock is released, so cutting one connection does not hold up other
        // payments. The two ports tell which connection is meant. Should a response still be
        // written, it is a 500 and not a payment status.
        dropConnection(req.local_port, req.remote_port);
        res.status = 500;
        res.set_header("Connection", "close");
        return;
    }
    sendJson(res, bj::object{{"status", *answer}});
}

// Changes only the members that were sent: {"pending": 0} keeps the provider and the outcome as
// they were.
void setScript(Desk &desk, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The script must be an object.");
    if (!body)
        return;
    std::lock_guard lock(desk.mutex);
    // The changes gather in a copy, so a refusal at a later member leaves the desk's script as it
    // was, with no earlier member applied.
    Script s = desk.script;
    // Null and absent differ: null clears the provider, absent keeps it.
    if (const bj::value *p = body->if_contains("provider")) {
        if (!p->is_null() && !p->is_string()) {
            sendError(res, 400, "\"provider\" must be text or null.");
            return;
        }
        s.provider = p->is_null() ? std::nullopt : std::optional<std::string>(std::string(p->get_string()));
    }
    // Presence is tested apart from the value, because wholeOrNull's empty result must mean a bad
    // number here and not a missing one.
    if (body->contains("pending")) {
        const std::optional<qint64> n = tandivo::json::wholeOrNull(*body, "pending");
        if (!n || *n < 0 || *n > kMostPending) {
            sendError(res, 400, "\"pending\" must be a whole number from 0 to 1000.");
            return;
        }
        s.pending = int(*n);
    }
    if (body->contains("outcome")) {
        const std::optional<Outcome> o = outcomeNamed(textMember(*body, "outcome").value_or(""));
        if (!o) {
            sendError(res, 400, "\"outcome\" must be approved, declined, error or no-answer.");
            return;
        }
        s.outcome = *o;
    }
    if (const bj::value *m = body->if_contains("momoAtOnce")) {
        if (!m->is_bool()) {
            sendError(res, 400, "\"momoAtOnce\" must be true or false.");
            return;
        }
        s.momoAtOnce = m->get_bool();
    }
    // Reaches only payments started from now on.
    desk.script = s;
    sendJson(res, scriptJson(s));
}

// The page a checkout address opens: says what the stand-in will answer.
void checkoutPage(Desk &desk, const httplib::Request &req, httplib::Response &res)
{
    const std::string id = req.matches[1].str();
    // Held to the end, because the page is written from a reference into the map.
    std::lock_guard lock(desk.mutex);
    const auto it = desk.intents.find(id);
    if (it == desk.intents.end()) {
        res.status = 404;
        res.set_content("<!DOCTYPE html><title>Not found</title><p>No such payment.</p>",
                        "text/html; charset=utf-8");
        return;
    }
    const Intent &intent = it->second;
    // The id is the stand-in's own, of letters, digits and dashes: nothing to escape.
    res.set_content("<!DOCTYPE html><meta charset=\"utf-8\"><title>Stand-in checkout</title>"
                    "<h1>Stand-in checkout</h1><p>Payment " +
                        id + ": the stand-in answers \"PENDING\" " + std::to_string(intent.script.pending) +
                        " times, then " + std::string(nameOf(intent.script.outcome)) +
                        ". Nothing is charged.</p>",
                    "text/html; charset=utf-8");
}

} // namespace

// Each call makes one desk, kept alive by the handlers that capture it. The store is captured by
// reference and must outlive the routes.
void addPaymentRoutes(Routes &routes)
{
    auto desk = std::make_shared<Desk>();
    SharedStore &store = routes.store();
    // The gateway chosen in the payment settings, once one was saved; until
    // then the script's.
    routes.get("/payment-config/provider",
               [desk, &store](const Caller &, const httplib::Request &, httplib::Response &res) {
                   // The transaction ends before the desk's mutex is taken, so the two locks are
                   // not held together here.
                   const bj::object config =
                       store.transaction([](StandinStore &s) { return serviceConfig(s, kPaymentConfig); });
                   bj::object answer;
                   if (const bj::value *chosen = config.if_contains("provider"); chosen && chosen->is_string()) {
                       answer["provider"] = *chosen;
                   } else {
                       // Reached when the saved configuration has no "provider" text. If the
                       // script has none either, the answer is an empty object.
                       std::lock_guard lock(desk->mutex);
                       if (desk->script.provider)
                           answer["provider"] = *desk->script.provider;
                   }
                   sendJson(res, answer);
               });
    // One handler serves all three; start() and complaintAbout() tell them apart by req.path, so
    // these spellings must match theirs.
    for (const char *path : {"/hubtel/checkout", "/hubtel/momo", "/expresspay/initiate"})
        routes.post(path, [desk](const Caller &, const httplib::Request &req, httplib::Response &res) {
            start(*desk, req, res);
        });
    // Both paths look in the same map, so either one answers for a payment of either provider.
    for (const char *path : {"/hubtel/status", "/expresspay/status"})
        routes.get(path, [desk](const Caller &, const httplib::Request &req, httplib::Response &res) {
            status(*desk, req, res);
        });
    routes.put("/standin/payments", [desk](const Caller &, const httplib::Request &req,
                                           httplib::Response &res) { setScript(*desk, req, res); });
    // The handler gets no Caller, unlike the others, so the page can open in a plain browser. The
    // group in the pattern is the id that checkoutPage reads as matches[1].
    routes.openGet(
        R"(/standin/checkout/([A-Za-z0-9-]+))",
        [desk](const httplib::Request &req, httplib::Response &res) { checkoutPage(*desk, req, res); });
}

} // namespace tandivo::standin
