/*
 * Reads stations from the service's JSON and writes the bodies for table and station changes; a
 * port is read as text but sent as a number.
 */
#include "services/restaurant/floor_plan.h"

#include "core/json_convert.h"

namespace tandivo {

PrepStation PrepStation::fromJson(const json::bj::object &o)
{
    PrepStation s;
    s.id = json::textFormOrNull(o, "id").value_or(QString());
    s.name = json::textFormOrNull(o, "name").value_or(QString());
    s.printerHost = json::textFormOrNull(o, "printerHost").value_or(QString());
    // Kept optional, unlike the texts above, so that a missing port stays apart from an empty one.
    s.printerPort = json::textFormOrNull(o, "printerPort");
    return s;
}

json::bj::object TableDraft::toJson(const std::optional<QString> &floorId) const
{
    json::bj::object o;
    // addTable passes a floor id and editTable none, so an edit has no "floorId" key at all, not a
    // null one.
    if (floorId)
        o["floorId"] = json::toJsonString(*floorId);
    o["name"] = json::toJsonString(name);
    o["seats"] = seats;
    o["shape"] = json::toJsonString(shape);
    return o;
}

json::bj::object StationDraft::toJson() const
{
    json::bj::object o;
    o["name"] = json::toJsonString(name);
    o["printerHost"] = json::toJsonString(printerHost);
    o["printerPort"] = printerPort;
    return o;
}

} // namespace tandivo
