/*
 * Builds the front desk from one answer, section by section, so that a section of the wrong kind
 * leaves its own fields at their defaults and the others still load.
 */
#include "services/hotel/front_desk.h"

#include "services/hotel/hotel_json.h"

#include "core/json_convert.h"

namespace tandivo::hotel {

namespace {

// R needs a static fromJson taking a JSON object. A member that is no array gives an empty list,
// and elements that are no objects are dropped, so the result can be shorter than the size
// reserved.
template <typename R> QList<R> deskList(const json::bj::object &o, std::string_view key)
{
    QList<R> out;
    const json::bj::value *list = json::member(o, key);
    if (!list || !list->is_array())
        return out;
    out.reserve(qsizetype(list->get_array().size()));
    for (const json::bj::value &e : list->get_array())
        if (const json::bj::object *element = e.if_object())
            out.append(R::fromJson(*element));
    return out;
}

} // namespace

FrontDesk FrontDesk::fromJson(const json::bj::value &answer)
{
    FrontDesk d;
    const json::bj::object *o = answer.if_object();
    if (!o)
        return d;
    d.rooms = deskList<HotelRoom>(*o, "rooms");
    d.arrivals = deskList<Reservation>(*o, "arrivals");
    d.departures = deskList<Reservation>(*o, "departures");
    d.inHouseCount = sentTextOf(*o, "inHouseCount").value_or(QStringLiteral("0"));
    // Without a "stats" object the figures keep the defaults of the struct, the same values that a
    // missing single figure reads as.
    if (const json::bj::value *stats = json::member(*o, "stats"); stats && stats->is_object()) {
        const json::bj::object &s = stats->get_object();
        d.occupancyPct = sentTextOf(s, "occupancyPct").value_or(QStringLiteral("0"));
        d.adr = amountOf(s, "adr");
        d.revpar = amountOf(s, "revpar");
    }
    return d;
}

} // namespace tandivo::hotel
