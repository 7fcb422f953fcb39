/*
 * Builds the bodies that RestaurantService posts from the till: the ticket for sendToKitchen and
 * the whole order for hold.
 */
#include "services/restaurant/table_order.h"

namespace tandivo {

// sendToKitchen takes the key's uuid from this body, so nothing that changes between two tries,
// such as the time, may be written here.
json::bj::object KitchenTicket::toJson() const
{
    json::bj::object o;
    o["serviceType"] = json::toJsonString(serviceType);
    if (tableName)
        o["tableName"] = json::toJsonString(*tableName);
    json::bj::array list;
    for (const KitchenItem &item : items) {
        list.push_back(json::bj::object{{"productId", json::toJsonString(item.productId)},
                                        {"name", json::toJsonString(item.name)},
                                        {"quantity", item.quantity}});
    }
    o["items"] = std::move(list);
    return o;
}

json::bj::object TableOrder::toJson() const
{
    json::bj::object o;
    // Branch and customer keep their keys even when there is none, while "tableId" and
    // "pickupName" are left out altogether.
    o["branchId"] = json::toJsonValue(branchId);
    o["customerId"] = json::toJsonValue(customerId);
    o["serviceType"] = json::toJsonString(serviceType);
    if (tableId)
        o["tableId"] = json::toJsonString(*tableId);
    if (pickupName)
        o["pickupName"] = json::toJsonString(*pickupName);
    json::bj::array list;
    for (const DocumentLine &line : lines)
        list.push_back(line.toJson());
    o["lines"] = std::move(list);
    return o;
}

} // namespace tandivo
