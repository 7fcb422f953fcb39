#include "services/rentals/rental_order.h"

#include "core/json_convert.h"

namespace tandivo::rentals {

namespace {

QString sentText(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    return v && !v->is_null() ? json::textForm(*v) : QString();
}

// An ISO-8601 date-time in the zone its text gives, with no conversion.
std::optional<QDateTime> sentMoment(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    if (!v || !v->is_string())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(json::textForm(*v), Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at;
}

} // namespace

RentalOrder RentalOrder::fromJson(const json::bj::object &o)
{
    RentalOrder r;
    r.id = sentText(o, "id");
    r.orderNo = sentText(o, "orderNo");
    r.status = sentText(o, "status");
    r.overdue = json::flagIfTrue(o, "overdue");
    if (const json::bj::object *c = json::objectOrNull(o, "customer"))
        r.customerName = sentText(*c, "name");
    r.pickup = sentMoment(o, "pickupDate");
    r.back = sentMoment(o, "returnDate");
    if (const json::bj::value *lines = json::member(o, "lines"); lines && lines->is_array())
        for (const json::bj::value &v : lines->as_array()) {
            const json::bj::object *line = v.if_object();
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
