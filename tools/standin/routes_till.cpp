// What the till reads when it opens and the customer it adds on the spot:
// "/pricing-categories", "/promotions/active" and POST "/customers".
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kPromotion = "promotion";
// Marks that the demo offers were stored once, so that removing them does
// not bring them back at the next start.
constexpr std::string_view kPromotionState = "promotion_state";
constexpr int64_t kYear = 365LL * 24 * 3600;

bj::object promotion(std::string_view id, std::string_view name, std::string_view kind,
                     std::string_view scope, double value)
{
    const int64_t now = nowSeconds();
    return bj::object{{"id", id},
                      {"name", name},
                      {"kind", kind},
                      {"scope", scope},
                      {"value", value},
                      {"buyQty", nullptr},
                      {"freeQty", nullptr},
                      {"bundlePrice", nullptr},
                      {"minSpend", nullptr},
                      {"categoryId", nullptr},
                      {"branchIds", bj::array()},
                      {"productIds", bj::array()},
                      {"startsAt", isoUtc(now - kYear)},
                      {"endsAt", isoUtc(now + kYear)},
                      {"active", true}};
}

void seedDemoPromotions(SharedStore &store)
{
    store.transaction([](StandinStore &s) {
        if (s.record(kPromotionState, "seeded"))
            return;
        bj::object drinks = promotion("promo-beverages", "Beverages 10% off", "PERCENT_OFF", "CATEGORY", 10);
        drinks["categoryId"] = "cat-beverages";
        s.putRecord(kPromotion, drinks);
        bj::object basket = promotion("promo-basket", "5% off baskets over 500", "BASKET", "ALL", 5);
        basket["minSpend"] = 500;
        s.putRecord(kPromotion, basket);
        s.putRecord(kPromotionState, bj::object{{"id", "seeded"}});
    });
}

// Switched on and running now; the times are ISO-8601 in UTC, which sort as text.
bool runsNow(const bj::object &offer, const std::string &now)
{
    const bj::value *active = offer.if_contains("active");
    if (active && active->is_bool() && !active->get_bool())
        return false;
    const std::string starts = textMember(offer, "startsAt").value_or("");
    const std::string ends = textMember(offer, "endsAt").value_or("");
    return (starts.empty() || starts <= now) && (ends.empty() || now <= ends);
}

void createCustomer(SharedStore &store, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The customer must be an object.");
    if (!body)
        return;
    const std::string name = trimmedText(textMember(*body, "name").value_or(""));
    if (name.empty()) {
        sendError(res, 400, "Give the customer a name.");
        return;
    }
    const std::string phone = trimmedText(textMember(*body, "phone").value_or(""));
    const bj::value phoneValue = phone.empty() ? bj::value(nullptr) : bj::value(phone);
    const bj::object customer{
        {"id", newRecordId("cust-")}, {"name", name},        {"type", "Individual"},
        {"companyName", nullptr},     {"phone", phoneValue}, {"mobile", phoneValue},
        {"whatsappNumber", nullptr},  {"email", nullptr},    {"website", nullptr},
        {"loyaltyPoints", 0},         {"address", nullptr},  {"city", nullptr},
        {"region", nullptr},          {"country", nullptr},  {"taxId", nullptr},
        {"notes", nullptr},           {"creditLimit", 0},    {"pricingCategoryId", nullptr},
    };
    store.transaction([&](StandinStore &s) { s.putRecord("customer", customer); });
    sendJson(res, customer, 201);
}

} // namespace

void addTillRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    seedDemoPromotions(store);
    routes.get(
        "/pricing-categories", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
            sendJson(res, store.transaction([](StandinStore &s) { return s.records("pricing_category"); }));
        });
    routes.get("/promotions/active", [&store](const Caller &, const httplib::Request &,
                                              httplib::Response &res) {
        const std::string now = isoUtc(nowSeconds());
        bj::array running;
        for (const bj::value &v : store.transaction([](StandinStore &s) { return s.records(kPromotion); })) {
            if (v.is_object() && runsNow(v.as_object(), now))
                running.push_back(v);
        }
        sendJson(res, running);
    });
    routes.post("/customers", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        createCustomer(store, req, res);
    });
}

} // namespace tandivo::standin
