// Two demo offers for the till, stored once; "/promotions/active" serves
// them with the offers made on the offers screen.
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kDemoOfferKind = "promotion";
// Marks that the demo offers were stored once, so that removing them does
// not bring them back at the next start.
constexpr std::string_view kDemoOfferState = "promotion_state";
constexpr int64_t kDemoOfferSpan = 365LL * 24 * 3600;

bj::object demoOffer(std::string_view id, std::string_view name, std::string_view kind,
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
                      {"startsAt", isoUtc(now - kDemoOfferSpan)},
                      {"endsAt", isoUtc(now + kDemoOfferSpan)},
                      {"active", true}};
}

void seedDemoPromotions(SharedStore &store)
{
    store.transaction([](StandinStore &s) {
        if (s.record(kDemoOfferState, "seeded"))
            return;
        bj::object drinks = demoOffer("promo-beverages", "Beverages 10% off", "PERCENT_OFF", "CATEGORY", 10);
        drinks["categoryId"] = "cat-beverages";
        s.putRecord(kDemoOfferKind, drinks);
        bj::object basket = demoOffer("promo-basket", "5% off baskets over 500", "BASKET", "ALL", 5);
        basket["minSpend"] = 500;
        s.putRecord(kDemoOfferKind, basket);
        s.putRecord(kDemoOfferState, bj::object{{"id", "seeded"}});
    });
}

} // namespace

void addTillRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    seedDemoPromotions(store);
}

} // namespace tandivo::standin
