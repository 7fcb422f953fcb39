// What the till reads when it opens besides the customer book: the live
// offers of "/promotions/active", seeded with two demo offers once.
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

} // namespace

void addTillRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    seedDemoPromotions(store);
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
}

} // namespace tandivo::standin
