/*
 * Turns a ticket's JSON into a KitchenOrder, with two ways of being absent: most texts fall back
 * to empty, while the table and station names become none even when sent as "", so a caller has
 * one case to test.
 */
#include "services/restaurant/kitchen_order.h"

#include "core/json_convert.h"

namespace tandivo {

namespace {

// A text worth showing: present, and not empty.
std::optional<QString> shownText(const json::bj::object &o, std::string_view key)
{
    std::optional<QString> t = json::textFormOrNull(o, key);
    if (t && t->isEmpty())
        return std::nullopt;
    return t;
}

} // namespace

KitchenOrder KitchenOrder::fromJson(const json::bj::object &o)
{
    KitchenOrder k;
    k.id = json::textFormOrNull(o, "id").value_or(QString());
    k.ticketNo = json::textFormOrNull(o, "ticketNo").value_or(QString());
    k.status = json::textFormOrNull(o, "status").value_or(QString());
    k.createdAt = json::textFormOrNull(o, "createdAt");
    k.serviceType = json::textFormOrNull(o, "serviceType").value_or(QString());
    k.tableName = shownText(o, "tableName");
    k.stationName = shownText(o, "stationName");
    // KitchenOrderItem has no fromJson, so the lambda builds it; an item without a name is kept
    // with an empty one, its quantity still read.
    k.items = json::listOf<KitchenOrderItem>(o, "items", [](const json::bj::object &i) {
        return KitchenOrderItem{json::textFormOrNull(i, "name").value_or(QString()),
                                json::numberOr(i, "quantity", 0)};
    });
    return k;
}

} // namespace tandivo
