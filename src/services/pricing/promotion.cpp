/*
 * Builds the screen's offer and category records from JSON objects, leaving a field at its default
 * where its member does not fit.
 */
#include "services/pricing/promotion.h"

#include "core/json_convert.h"
#include "services/pricing/lenient_members.h"

namespace tandivo::pricing {

Promotion Promotion::fromJson(const json::bj::object &o)
{
    Promotion p;
    p.id = lenientText(o, "id");
    p.name = lenientText(o, "name");
    // Unlike lenientText, presentText keeps an absent member apart from an empty one.
    p.kind = presentText(o, "kind");
    p.scope = presentText(o, "scope");
    p.value = lenientNumber(o, "value");
    p.buyQty = lenientNumber(o, "buyQty");
    p.freeQty = lenientNumber(o, "freeQty");
    p.bundlePrice = lenientNumber(o, "bundlePrice");
    p.minSpend = lenientNumber(o, "minSpend");
    // A missing id and an empty one both leave categoryId as none.
    if (const QString id = lenientText(o, "categoryId"); !id.isEmpty())
        p.categoryId = id;
    // Anything but a list leaves productIds empty. Each element adds one entry, whatever its JSON
    // kind, which keeps the list's length.
    if (const json::bj::value *ids = json::member(o, "productIds"); ids && ids->is_array()) {
        for (const json::bj::value &id : ids->get_array())
            p.productIds << json::textForm(id);
    }
    p.startsAt = lenientMoment(o, "startsAt");
    p.endsAt = lenientMoment(o, "endsAt");
    // Only a real true or false sets the flag; otherwise it stays none.
    if (const json::bj::value *a = json::member(o, "active"); a && a->is_bool())
        p.active = a->get_bool();
    p.running = json::flagIfTrue(o, "running");
    return p;
}

PromotionCategory PromotionCategory::fromJson(const json::bj::object &o)
{
    return PromotionCategory{lenientText(o, "id"), lenientText(o, "name")};
}

} // namespace tandivo::pricing
