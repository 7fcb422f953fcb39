// "/settings/rates": the foreign currencies the business deals in, each with
// what one unit is worth in the business currency.
#include "caller_rules.h"
#include "http_json.h"
#include "json_members.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Rates live as one record per currency under this kind, and the business currency itself is
// refused by putRate.
constexpr std::string_view kKind = "exchange_rate";
// Marks that the demo rates were stored once, so that removing them all
// does not bring them back at the next start.
constexpr std::string_view kStateKind = "exchange_rate_state";

// The code is both a member and the record id, so the delete route can find a rate by nothing but
// its code.
bj::object rateRecord(std::string_view code, double rate)
{
    return bj::object{{"id", code}, {"code", code}, {"rate", rate}, {"updatedAt", isoUtc(nowSeconds())}};
}

void seedDemoRates(SharedStore &store)
{
    // The marker is checked and written in the same transaction as the three rates. Once it is
    // there, later starts return before writing, so a rate the user changed or removed stays that
    // way.
    store.transaction([](StandinStore &s) {
        if (s.record(kStateKind, "seeded"))
            return;
        s.putRecord(kKind, rateRecord("USD", 15.2));
        s.putRecord(kKind, rateRecord("EUR", 16.6));
        s.putRecord(kKind, rateRecord("GBP", 19.4));
        s.putRecord(kStateKind, bj::object{{"id", "seeded"}});
    });
}

// Three letters A to Z, upper-cased; "" when the text is no currency code.
std::string currencyCode(std::string_view text)
{
    std::string code = trimmedText(text);
    // std::toupper is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast.
    for (char &c : code)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Both tests are needed, as all_of is true for an empty text. "usd" gives "USD", "us" fails on
    // its length and "us1" on its last character.
    const bool letters = std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return code.size() == 3 && letters ? code : std::string();
}

void putRate(SharedStore &store, const Caller &caller, const httplib::Request &req, httplib::Response &res)
{
    if (!mayManageBusiness(caller, res))
        return;
    const std::optional<bj::object> body = readJsonObject(req, res, "The rate must be an object.");
    if (!body)
        return;
    // A missing code becomes "" and meets the same refusal as a malformed one.
    const std::string code = currencyCode(textMember(*body, "code").value_or(""));
    const std::optional<double> rate = tandivo::json::numberOrNull(*body, "rate");
    if (code.empty()) {
        sendError(res, 400, "\"code\" must be a currency code of three letters.");
        return;
    }
    if (!rate || *rate <= 0) {
        sendError(res, 400, "\"rate\" must be a number above 0.");
        return;
    }
    // An empty result means the code is the business currency. That currency is read in the
    // transaction that writes the rate, so both work on the same settings.
    const std::optional<bj::object> saved =
        store.transaction([&](StandinStore &s) -> std::optional<bj::object> {
            if (sameText(textMember(s.settings(), "currency").value_or(""), code))
                return std::nullopt;
            bj::object record = rateRecord(code, *rate);
            s.putRecord(kKind, record);
            return record;
        });
    if (!saved)
        sendError(res, 400, "The business currency needs no rate.");
    else
        sendJson(res, *saved);
}

} // namespace

void addRatesRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    // Seeding comes before the routes are added, so the first GET already finds the demo rates.
    seedDemoRates(store);
    routes.get("/settings/rates", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        sendJson(res, store.transaction([](StandinStore &s) { return s.records(kKind); }));
    });
    routes.put("/settings/rates", [&store](const Caller &caller, const httplib::Request &req,
                                           httplib::Response &res) { putRate(store, caller, req, res); });
    routes.del(R"(/settings/rates/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   // The code in the path is normalised as in putRate, so deleting "usd" removes
                   // the rate stored as "USD".
                   const std::string code = currencyCode(req.matches[1].str());
                   if (!store.transaction([&](StandinStore &s) { return s.removeRecord(kKind, code); }))
                       sendError(res, 404, "Not found.");
                   else
                       sendJson(res, bj::object{{"ok", true}});
               });
}

} // namespace tandivo::standin
