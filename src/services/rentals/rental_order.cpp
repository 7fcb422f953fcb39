/*
 * Builds a rental order member by member, with helpers that settle what a missing one becomes:
 * empty text, no day, false or 0. Lines keep the order they were sent in.
 */
#include "services/rentals/rental_order.h"

#include "core/day_span.h"
#include "core/json_convert.h"

namespace tandivo::rentals {

namespace {

// Treats null like a missing member, and gives a number as text, so a sent 3 becomes "3".
QString sentText(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    return v && !v->is_null() ? json::textForm(*v) : QString();
}

// The local day of an ISO-8601 date-time.
std::optional<QDate> sentDay(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    if (!v || !v->is_string())
        return std::nullopt;
    // Text that gives no valid day becomes none, so callers need not test the date again.
    const QDate day = localDayOfText(json::textForm(*v));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

} // namespace

RentalOrder RentalOrder::fromJson(const json::bj::object &o)
{
    RentalOrder r;
    r.id = sentText(o, "id");
    r.orderNo = sentText(o, "orderNo");
    r.status = sentText(o, "status");
    r.overdue = json::flagIfTrue(o, "overdue");
    // A customer object without a name gives an empty name and not none, which keeps the order
    // apart from a walk-in.
    if (const json::bj::object *c = json::objectOrNull(o, "customer"))
        r.customerName = sentText(*c, "name");
    r.pickupDay = sentDay(o, "pickupDate");
    r.returnDay = sentDay(o, "returnDate");
    if (const json::bj::value *lines = json::member(o, "lines"); lines && lines->is_array())
        for (const json::bj::value &v : lines->as_array()) {
            const json::bj::object *line = v.if_object();
            // An entry that is not an object is dropped without losing the other lines.
            if (!line)
                continue;
            r.lines.append(RentalOrderLine{sentText(*line, "quantity"), sentText(*line, "description"),
                                           sentText(*line, "days"), json::numberOr(*line, "lineTotal", 0)});
        }
    r.total = json::numberOr(o, "total", 0);
    r.deposit = json::numberOr(o, "deposit", 0);
    return r;
}

} // namespace tandivo::rentals
