/*
 * Reads a waiting order member by member, checking the JSON type before taking a value. Ids and
 * numbers go through idText, which takes text or a number, and words through plainText, which
 * takes text only; what does not fit becomes none or the field's default.
 */
#include "services/restaurant/waiting_order.h"

#include "core/iso_time.h"
#include "core/json_convert.h"

namespace tandivo {

namespace {

// Text form of a member that is text or a number; none otherwise.
std::optional<QString> idText(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    if (!v || !(v->is_string() || v->is_number()))
        return std::nullopt;
    return json::textForm(*v);
}

// Stricter than idText: a "pickupName" of 5 reads as none, not as "5".
std::optional<QString> plainText(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return json::toQString(v->get_string());
}

WaitingOrderLine lineFrom(const json::bj::object &o)
{
    WaitingOrderLine line;
    line.productId = idText(o, "productId").value_or(QString());
    line.variantId = idText(o, "variantId");
    line.quantity = json::numberOr(o, "quantity", 0);
    // An empty "description" is still text and wins; "name" is used only when "description" is
    // missing or not text.
    line.description = plainText(o, "description").value_or(plainText(o, "name").value_or(QString()));
    return line;
}

} // namespace

WaitingOrder WaitingOrder::fromJson(const json::bj::object &o)
{
    WaitingOrder w;
    w.id = idText(o, "id").value_or(QString());
    w.tableId = idText(o, "tableId");
    w.serviceType = plainText(o, "serviceType");
    w.pickupName = plainText(o, "pickupName");
    w.number = idText(o, "ticketNo");
    // A "ticketNo" of 12 gives "12" and "orderNo" is not looked at, nor is it when "ticketNo" is
    // an empty text.
    if (!w.number)
        w.number = idText(o, "orderNo");
    if (const json::bj::value *lines = json::member(o, "lines"); lines && lines->is_array()) {
        // Elements that are not objects are passed over, so [{...}, null, {...}] gives two lines.
        for (const json::bj::value &e : lines->get_array()) {
            if (const json::bj::object *line = e.if_object())
                w.lines.append(lineFrom(*line));
        }
    }
    w.total = json::numberOr(o, "total", 0);
    if (const std::optional<QString> created = plainText(o, "createdAt")) {
        if (const std::optional<IsoTime> t = readIsoTime(*created))
            w.createdAt = toDateTime(*t);
    }
    // The two flags default opposite ways: an order that mentions neither has externalPaid false
    // and inKitchen true.
    w.externalPaid = json::flagIfTrue(o, "externalPaid");
    w.inKitchen = json::flagUnlessFalse(o, "inKitchen");
    w.channel = plainText(o, "channel").value_or(QString());
    return w;
}

} // namespace tandivo
