/*
 * Reads the set-up records out of JSON objects, member by member. The helpers give an optional, so
 * a member that yields nothing falls back to a default and the record is still built. Where
 * "missing" has to stay distinct from "empty", as for a room's lock or a channel's last sync, the
 * optional itself is stored.
 */
#include "services/hotel/setup_records.h"

#include "services/hotel/hotel_json.h"

#include "core/json_convert.h"

namespace tandivo::hotel {

namespace {

// A missing key, a member that is not an object and an object whose "name" gives no text all end
// in "", so callers need no check of their own.
QString embeddedName(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = o.if_contains(key);
    const json::bj::object *embedded = v ? v->if_object() : nullptr;
    return embedded ? sentTextOf(*embedded, "name").value_or(QString()) : QString();
}

} // namespace

RoomTypeRecord RoomTypeRecord::fromJson(const json::bj::object &o)
{
    RoomTypeRecord t;
    t.id = idTextOf(o, "id").value_or(QString());
    t.name = sentTextOf(o, "name").value_or(QString());
    // Rate and flag come from the same read: a rate sent as 0 gives 0 with true, an unreadable one
    // gives 0 with false, and only the flag tells them apart.
    const std::optional<double> rate = json::numberOrNullAt(json::member(o, "baseRate"));
    t.baseRate = rate.value_or(0);
    t.baseRateRead = rate.has_value();
    t.capacity = sentTextOf(o, "capacity");
    t.roomCount = sentTextOf(o, "roomCount").value_or(QStringLiteral("0"));
    t.amenities = sentTextOf(o, "amenities").value_or(QString());
    t.imageUrl = plainTextOf(o, "imageUrl").value_or(QString());
    return t;
}

RoomRecord RoomRecord::fromJson(const json::bj::object &o)
{
    RoomRecord r;
    r.id = idTextOf(o, "id").value_or(QString());
    r.number = sentTextOf(o, "number").value_or(QString());
    r.roomTypeId = idTextOf(o, "roomTypeId").value_or(QString());
    r.roomTypeName = embeddedName(o, "roomType");
    r.floor = sentTextOf(o, "floor").value_or(QString());
    r.lockId = idTextOf(o, "lockId");
    r.lockName = sentTextOf(o, "lockName").value_or(QString());
    return r;
}

ChannelRecord ChannelRecord::fromJson(const json::bj::object &o)
{
    ChannelRecord c;
    c.id = idTextOf(o, "id").value_or(QString());
    c.name = sentTextOf(o, "name").value_or(QString());
    c.roomTypeId = idTextOf(o, "roomTypeId").value_or(QString());
    c.roomTypeName = embeddedName(o, "roomType");
    c.icalUrl = sentTextOf(o, "icalUrl").value_or(QString());
    c.lastSyncAt = sentTextOf(o, "lastSyncAt");
    c.lastSyncNote = sentTextOf(o, "lastSyncNote").value_or(QString());
    return c;
}

LockStatus LockStatus::fromJson(const json::bj::object &o)
{
    LockStatus s;
    const json::bj::value *connected = o.if_contains("connected");
    // The type is tested before the value is taken, so the number 1 or the text "true" reads as
    // not connected.
    s.connected = connected && connected->is_bool() && connected->get_bool();
    s.username = sentTextOf(o, "username").value_or(QString());
    s.region = sentTextOf(o, "region").value_or(QStringLiteral("eu"));
    s.lastError = sentTextOf(o, "lastError").value_or(QString());
    return s;
}

DoorLock DoorLock::fromJson(const json::bj::object &o)
{
    DoorLock l;
    const json::bj::value *id = o.if_contains("lockId");
    // Kept beside the text form because HotelSetupService::setRoomLock sends this value back: an
    // id that came as the number 12 returns as a number, not as "12". A missing key becomes null.
    l.sentId = id ? *id : json::bj::value(nullptr);
    l.id = idTextOf(o, "lockId").value_or(QString());
    l.name = sentTextOf(o, "lockName").value_or(QString());
    return l;
}

} // namespace tandivo::hotel
