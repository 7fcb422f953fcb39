/*
 * Reads one offer record, strict about some members and lenient about others: counts and lists of
 * the wrong kind go to failField, while an unreadable date takes a fallback and missing texts take
 * defaults or stay none.
 */
#include "services/pricing/offer.h"

#include "core/json_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tandivo::pricing {

namespace {

using namespace tandivo::json;

// A JSON number truncated toward zero; far out-of-range values are held at
// the limits rather than overflowing.
std::optional<qint64> truncatedCount(const bj::object &o, std::string_view key)
{
    const bj::value *v = member(o, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        failField(key, "a number");
    if (v->is_int64())
        return v->get_int64();
    // 2.9 gives 2, -2.9 gives -2 and 1e30 gives 9.0e18. The limit lies below 2^63 (about 9.22e18),
    // so the cast to qint64 cannot overflow.
    constexpr double limit = 9.0e18;
    return qint64(std::clamp(std::trunc(v->to_number<double>()), -limit, limit));
}

// A list of the elements' text forms; empty when missing.
QStringList textList(const bj::object &o, std::string_view key)
{
    // A missing list gives the same result as [], so the two cannot be told apart afterwards.
    const bj::value *v = member(o, key);
    if (v && !v->is_array())
        failField(key, "a list");
    QStringList out;
    if (v) {
        for (const bj::value &e : v->get_array())
            out.push_back(textForm(e));
    }
    return out;
}

Instant instantOr(const bj::object &o, std::string_view key, Instant fallback)
{
    const bj::value *v = member(o, key);
    if (!v)
        return fallback;
    // The fallback serves both a missing date and a text that does not parse.
    return parseIsoInstant(textForm(*v)).value_or(fallback);
}

} // namespace

Offer Offer::fromJson(const bj::object &o)
{
    Offer offer;
    offer.id = textFormOrNull(o, "id").value_or(QString());
    offer.name = textFormOrNull(o, "name").value_or(QString());
    offer.kind = textFormOrNull(o, "kind");
    offer.scope = textFormOrNull(o, "scope").value_or(QStringLiteral("PRODUCTS"));
    offer.value = numberOr(o, "value", 0);
    offer.buyQty = truncatedCount(o, "buyQty");
    offer.freeQty = truncatedCount(o, "freeQty");
    offer.bundlePrice = numberOrNull(o, "bundlePrice");
    offer.minSpend = numberOrNull(o, "minSpend");
    offer.categoryId = textFormOrNull(o, "categoryId");
    offer.branchIds = textList(o, "branchIds");
    offer.productIds = textList(o, "productIds");
    // Taken once, so that start and end share the same instant when both fall back.
    const Instant fallback = offerDateFallback();
    offer.startsAt = instantOr(o, "startsAt", fallback);
    offer.endsAt = instantOr(o, "endsAt", fallback);
    offer.active = flagUnlessFalse(o, "active");
    return offer;
}

} // namespace tandivo::pricing
