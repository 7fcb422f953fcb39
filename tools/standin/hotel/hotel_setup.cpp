/*
 * Keeps the hotel's room types, rooms, channels and door-lock connection as JSON records, and
 * applies the rules for changing them. A save with an empty id makes a new record and any other id
 * changes a stored one; it alters a copy, checks the body on the way and calls putRecord last, so
 * a Refusal leaves the record as it was. A new id is drawn before those checks, so only a
 * rolled-back transaction gives its number back. Rooms and channels hold just the id of their
 * type, and the type's name is joined on when they are answered.
 */
#include "hotel_setup.h"

#include "hotel_store.h"
#include "json_members.h"
#include "local_days.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <cmath>
#include <map>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The connection is a single record under one fixed id, so connecting, failing to connect and
// disconnecting all write to the same place.
constexpr std::string_view kLockKind = "hotel_lock_integration";
constexpr std::string_view kLockRecordId = "integration";
constexpr std::string_view kVendorPassword = "demo1234";

// A removal only sets "active" to false and the record stays in the store, so code that lists or
// picks types and rooms has to ask this first.
bool inUse(const bj::object &record)
{
    return tandivo::json::flagUnlessFalse(record, "active");
}

// Only {"active": false}: a soft removal.
bool isRemoval(const bj::object &body)
{
    const bj::value *active = body.if_contains("active");
    // The size test matters: {"active": false, "name": "Suite"} is no removal but an ordinary
    // save, which does not read "active" at all.
    return body.size() == 1 && active && active->is_bool() && !active->get_bool();
}

// The meta value is the next free number, counted apart for each prefix. With nothing kept, "rt"
// gives "rt-1" and stores "2"; the next call gives "rt-2".
std::string nextId(StandinStore &s, std::string_view prefix)
{
    const std::string key = "hotel-next-" + std::string(prefix);
    const int64_t n = std::stoll(s.meta(key).value_or("1"));
    s.setMeta(key, std::to_string(n + 1));
    return std::string(prefix) + "-" + std::to_string(n);
}

// Text of blanks alone is refused like a missing member, and what is returned is the trimmed form.
std::string requiredText(const bj::object &body, std::string_view key, std::string_view refusal)
{
    const std::string text = trimmedText(textMember(body, key).value_or(""));
    if (text.empty())
        throw Refusal(400, std::string(refusal));
    return text;
}

// Text, or null when missing, null or blank.
bj::value textOrNull(const bj::object &body, std::string_view key)
{
    const bj::value *v = body.if_contains(key);
    // A number or a list is refused here, so that a mistaken type does not quietly become null in
    // the record.
    if (v && !v->is_null() && !v->is_string())
        throw Refusal(400, "\"" + std::string(key) + "\" must be text or null.");
    const std::string text = trimmedText(textMember(body, key).value_or(""));
    return text.empty() ? bj::value(nullptr) : bj::value(text);
}

// For a type named inside a body: an empty id, an unknown one and a removed type are all refused
// with 400. For the record a request is itself about, existing() answers 404 instead.
bj::object activeType(StandinStore &s, std::string_view id)
{
    const std::optional<bj::object> type = id.empty() ? std::nullopt : s.record(kRoomTypeKind, id);
    if (!type || !inUse(*type))
        throw Refusal(400, "No such room type.");
    return *type;
}

// Adds "roomType" for the answer. The savers store the record before calling this, so the name is
// not kept with a room or channel and a renamed type shows at the next read. A removed type is
// still named; "roomType" is null when the record has no type id or the type is not found.
bj::object withTypeOf(StandinStore &s, bj::object record)
{
    const std::string typeId = textMember(record, "roomTypeId").value_or("");
    const std::optional<bj::object> type = typeId.empty() ? std::nullopt : s.record(kRoomTypeKind, typeId);
    record["roomType"] =
        type ? bj::value(bj::object{{"id", typeId}, {"name", textMember(*type, "name").value_or("")}})
             : bj::value(nullptr);
    return record;
}

// Finds a removed record too, since "active" is not asked.
bj::object existing(StandinStore &s, std::string_view kind, std::string_view id)
{
    std::optional<bj::object> record = s.record(kind, id);
    if (!record)
        throw Refusal(404, "Not found.");
    return *record;
}

// The simulated vendor account: a lock on every demo door, and a spare.
bj::array simulatedLocks()
{
    bj::array locks;
    for (const char *number :
         {"101", "102", "103", "104", "105", "201", "202", "203", "204", "301", "302", "303"})
        locks.push_back(bj::object{{"lockId", "lock-" + std::string(number)},
                                   {"lockName", "Room " + std::string(number) + " door"}});
    locks.push_back(bj::object{{"lockId", "lock-spare"}, {"lockName", "Spare lock"}});
    return locks;
}

// Until something is stored this gives an unconnected default, which is not written, so callers
// need no case for a missing record.
bj::object integration(StandinStore &s)
{
    return s.record(kLockKind, kLockRecordId)
        .value_or(bj::object{{"id", kLockRecordId}, {"connected", false}});
}

// A missing or non-boolean "connected" counts as not connected.
bool connected(const bj::object &integration)
{
    const bj::value *c = integration.if_contains("connected");
    return c && c->is_bool() && c->get_bool();
}

// Commas, semicolons and backslashes have a meaning of their own in iCalendar text, and a raw line
// break would end the property. "Sea, view" becomes "Sea\, view", and a line break becomes a
// backslash and an n.
std::string icalText(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == ',' || c == ';' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// "2025-03-09" becomes "20250309", the form a VALUE=DATE property takes.
std::string icalDay(const std::string &isoDay)
{
    std::string out;
    for (char c : isoDay)
        if (c != '-')
            out += c;
    return out;
}

} // namespace

bj::array activeRoomTypes(StandinStore &s)
{
    // Rooms in use are counted by type id in one pass, before the types are walked, so the rooms
    // are not read again for each type.
    std::map<std::string, int64_t> rooms;
    for (const bj::value &r : s.records(kRoomKind))
        if (inUse(r.as_object()))
            ++rooms[textMember(r.as_object(), "roomTypeId").value_or("")];
    bj::array out;
    for (bj::value &t : s.records(kRoomTypeKind)) {
        bj::object &type = t.as_object();
        if (!inUse(type))
            continue;
        // A type without rooms has no entry in the map, and operator[] then gives 0.
        type["roomCount"] = rooms[textMember(type, "id").value_or("")];
        out.push_back(std::move(t));
    }
    return out;
}

bj::object saveRoomType(StandinStore &s, std::string_view id, const bj::object &body)
{
    // There is nothing to remove without an id. Testing it before nextId() means no number is
    // drawn for such a body.
    if (id.empty() && isRemoval(body))
        throw Refusal(400, "Enter the room type's name.");
    bj::object type =
        id.empty() ? bj::object{{"id", nextId(s, "rt")}, {"active", true}} : existing(s, kRoomTypeKind, id);
    // The rest of the record stays as it was, so rooms and channels that hold this id can still
    // show the type's name.
    if (isRemoval(body)) {
        type["active"] = false;
        s.putRecord(kRoomTypeKind, type);
        return type;
    }
    type["name"] = requiredText(body, "name", "Enter the room type's name.");
    const std::optional<double> rate = tandivo::json::numberOrNull(body, "baseRate");
    if (!rate || *rate < 0)
        throw Refusal(400, "\"baseRate\" must be a number of 0 or more.");
    // Kept to whole cents: 79.456 becomes 7945.6, rounds to 7946 and is stored as 79.46.
    type["baseRate"] = std::round(*rate * 100) / 100;
    const std::optional<qint64> capacity = tandivo::json::wholeOrNull(body, "capacity");
    if (!capacity || *capacity < 1 || *capacity > 50)
        throw Refusal(400, "\"capacity\" must be a whole number from 1 to 50.");
    type["capacity"] = *capacity;
    // A save replaces these fields and does not merge them: amenities left out of the body become
    // empty text, and a missing image link becomes null.
    type["amenities"] = trimmedText(textMember(body, "amenities").value_or(""));
    type["imageUrl"] = textOrNull(body, "imageUrl");
    s.putRecord(kRoomTypeKind, type);
    return type;
}

bj::array activeRooms(StandinStore &s)
{
    bj::array out;
    for (bj::value &r : s.records(kRoomKind)) {
        if (!inUse(r.as_object()))
            continue;
        bj::object room = withTypeOf(s, std::move(r.as_object()));
        // The list goes out without "doorRecords", which a room's record may carry.
        room.erase("doorRecords");
        out.push_back(std::move(room));
    }
    return out;
}

bj::object saveRoom(StandinStore &s, std::string_view id, const bj::object &body)
{
    if (id.empty() && isRemoval(body))
        throw Refusal(400, "Enter the room number.");
    // A new room starts clean and without a lock. Neither is read from the body, and a later save
    // leaves both alone; the lock changes through setRoomLock().
    bj::object room = id.empty() ? bj::object{{"id", nextId(s, "room")},
                                              {"housekeeping", "CLEAN"},
                                              {"lockId", nullptr},
                                              {"active", true}}
                                 : existing(s, kRoomKind, id);
    if (isRemoval(body)) {
        room["active"] = false;
        s.putRecord(kRoomKind, room);
        return room;
    }
    const std::string number = requiredText(body, "number", "Enter the room number.");
    // Only rooms in use hold their number, so that of a removed room can be given again. The
    // room's own id is skipped, or saving it with its number unchanged would clash with itself.
    for (const bj::value &other : s.records(kRoomKind)) {
        const bj::object &o = other.as_object();
        if (inUse(o) && textMember(o, "id") != textMember(room, "id") &&
            sameText(textMember(o, "number").value_or(""), number))
            throw Refusal(409, "Room " + number + " already exists.");
    }
    const std::string typeId = textMember(body, "roomTypeId").value_or("");
    // Called for its refusal alone; the type it returns is not needed.
    activeType(s, typeId);
    room["number"] = number;
    room["roomTypeId"] = typeId;
    room["floor"] = textOrNull(body, "floor");
    s.putRecord(kRoomKind, room);
    return withTypeOf(s, room);
}

bj::object setRoomLock(StandinStore &s, std::string_view roomId, const bj::object &body)
{
    bj::object room = existing(s, kRoomKind, roomId);
    // A body without "lockId" says nothing, and takes no lock off a door.
    if (!body.contains("lockId"))
        throw Refusal(400, "\"lockId\" is needed (null for no lock).");
    const bj::value *lockId = tandivo::json::member(body, "lockId");
    // A missing key was refused above, so no value here means an explicit null. Taking a lock off
    // needs no connection to the vendor account; putting one on does.
    if (!lockId) {
        room["lockId"] = nullptr;
        room["lockName"] = nullptr;
    } else {
        if (!connected(integration(s)))
            throw Refusal(409, "Connect the door locks first.");
        const std::string wanted = tandivo::json::textForm(*lockId).toStdString();
        std::optional<std::string> name;
        // The name comes from the account's list and not from the body, so a door shows the lock's
        // name as the account has it.
        for (const bj::value &l : simulatedLocks())
            if (textMember(l.as_object(), "lockId") == wanted)
                name = textMember(l.as_object(), "lockName");
        if (!name)
            throw Refusal(400, "That lock is not on the account.");
        room["lockId"] = *lockId;
        room["lockName"] = *name;
    }
    s.putRecord(kRoomKind, room);
    return withTypeOf(s, room);
}

// Channels are made without an "active" flag, so all that are stored are listed.
bj::array channels(StandinStore &s)
{
    bj::array out;
    for (bj::value &c : s.records(kChannelKind))
        out.push_back(withTypeOf(s, std::move(c.as_object())));
    return out;
}

bj::object saveChannel(StandinStore &s, std::string_view id, const bj::object &body)
{
    bj::object channel =
        id.empty() ? bj::object{{"id", nextId(s, "ch")}, {"lastSyncAt", nullptr}, {"lastSyncNote", nullptr}}
                   : existing(s, kChannelKind, id);
    channel["name"] = requiredText(body, "name", "Enter the channel's name.");
    const std::string typeId = textMember(body, "roomTypeId").value_or("");
    activeType(s, typeId);
    channel["roomTypeId"] = typeId;
    const bj::value url = textOrNull(body, "icalUrl");
    if (url.is_string() && !url.get_string().starts_with("http://") &&
        !url.get_string().starts_with("https://"))
        throw Refusal(400, "The calendar link must start with http:// or https://.");
    channel["icalUrl"] = url;
    s.putRecord(kChannelKind, channel);
    return withTypeOf(s, channel);
}

// Simulates an import: the link is not fetched and no reservation is made, only the channel's sync
// time and note change. The first sync reports 2 imported bookings, later ones 0.
bj::object syncChannel(StandinStore &s, std::string_view id)
{
    bj::object channel = existing(s, kChannelKind, id);
    if (!textOrNull(channel, "icalUrl").is_string())
        throw Refusal(409, "This channel has no import link — it is export-only.");
    // Read before "lastSyncAt" is set below, since that member is what tells a first sync from a
    // later one.
    const bool first = !textMember(channel, "lastSyncAt");
    const int64_t imported = first ? 2 : 0;
    channel["lastSyncAt"] = isoUtc(nowSeconds());
    channel["lastSyncNote"] = first ? "2 bookings in the feed, 2 new." : "No changes in the feed.";
    s.putRecord(kChannelKind, channel);
    return bj::object{{"imported", imported}, {"updated", 0}, {"cancelled", 0}};
}

std::optional<std::string> roomTypeCalendar(StandinStore &s, std::string_view typeId)
{
    // Only an unknown id gives no calendar. A removed type still has one, and a type without
    // bookings gets a calendar with no events.
    const std::optional<bj::object> type = s.record(kRoomTypeKind, typeId);
    if (!type)
        return std::nullopt;
    std::string out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tandivo//Hotel//EN\r\nX-WR-CALNAME:" +
                      icalText(textMember(*type, "name").value_or("")) + "\r\n";
    for (const bj::value &v : s.records(kReservationKind)) {
        const bj::object &b = v.as_object();
        const std::string status = textMember(b, "status").value_or("");
        // Bookings in any other status do not hold their dates, so they leave the days open in the
        // calendar.
        if (textMember(b, "roomTypeId").value_or("") != typeId ||
            (status != "CONFIRMED" && status != "CHECKED_IN"))
            continue;
        const std::string in = localDayOf(textMember(b, "checkIn").value_or(""));
        // In iCalendar a DTEND date is the first day no longer taken: DTSTART 20250310 with DTEND
        // 20250312 covers the 10th and the 11th.
        const std::string outDay = localDayOf(textMember(b, "checkOut").value_or(""));
        // An all-day event needs both ends, so a booking that lacks either day is left out and the
        // rest of the calendar still goes out.
        if (in.empty() || outDay.empty())
            continue;
        // A guest's name stays in the hotel: the calendar says only that the dates are taken.
        out += "BEGIN:VEVENT\r\nUID:" + textMember(b, "id").value_or("") +
               "@tandivo\r\nDTSTART;VALUE=DATE:" + icalDay(in) +
               "\r\nDTEND;VALUE=DATE:" + icalDay(stayEndDay(in, outDay)) +
               "\r\nSUMMARY:Booked\r\nEND:VEVENT\r\n";
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

// Copies only the username and region out of the stored record; the client id and secret are not
// part of the answer. "lastError" is given whether connected or not, so a refused first attempt
// can be shown.
bj::object lockStatus(StandinStore &s)
{
    const bj::object kept = integration(s);
    bj::object status{{"connected", connected(kept)}};
    if (connected(kept)) {
        status["username"] = textMember(kept, "username").value_or("");
        status["region"] = textMember(kept, "region").value_or("eu");
    }
    const std::optional<std::string> error = textMember(kept, "lastError");
    status["lastError"] = error ? bj::value(*error) : bj::value(nullptr);
    return status;
}

// Has two ways to fail. A bad form throws Refusal, while a sign-in the vendor refuses is returned
// as text: a throw would make the transaction drop the "lastError" just stored. No value means
// connected.
std::optional<std::string> connectLocks(StandinStore &s, const bj::object &body)
{
    const std::string clientId = requiredText(body, "clientId", "Fill in all four fields.");
    const std::string secret = requiredText(body, "clientSecret", "Fill in all four fields.");
    const std::string username = requiredText(body, "username", "Fill in all four fields.");
    // Taken exactly as typed, not trimmed like the other three, so a space at its end counts as
    // part of it. It is compared below and not stored.
    const std::string password = textMember(body, "password").value_or("");
    if (password.empty())
        throw Refusal(400, "Fill in all four fields.");
    const std::string region = textMember(body, "region").value_or("eu");
    if (region != "eu" && region != "global")
        throw Refusal(400, "\"region\" must be \"eu\" or \"global\".");
    bj::object kept = integration(s);
    if (password != kVendorPassword) {
        // The vendor refused: what was connected stays so, and says why.
        const std::string refused = "TTLock refused the sign-in: check the username and password.";
        kept["lastError"] = refused;
        s.putRecord(kLockKind, kept);
        return refused;
    }
    // Setting "lastError" to null ends the report of an earlier refused sign-in in lockStatus().
    s.putRecord(kLockKind, bj::object{{"id", kLockRecordId},
                                      {"connected", true},
                                      {"clientId", clientId},
                                      {"clientSecret", secret},
                                      {"username", username},
                                      {"region", region},
                                      {"lastError", nullptr}});
    return std::nullopt;
}

// Only the connection record is written: rooms keep their "lockId" and "lockName", and
// setRoomLock() can still clear them while unconnected.
void disconnectLocks(StandinStore &s)
{
    s.putRecord(kLockKind, bj::object{{"id", kLockRecordId}, {"connected", false}});
}

// The same list setRoomLock() checks against, under the same condition, so an id picked from it is
// accepted there while the connection lasts.
bj::array accountLocks(StandinStore &s)
{
    if (!connected(integration(s)))
        throw Refusal(409, "The door locks are not connected.");
    return simulatedLocks();
}

} // namespace tandivo::standin
