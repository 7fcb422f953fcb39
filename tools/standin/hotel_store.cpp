/*
 * Keeps the hotel's bookings and rooms in the store passed in and works out from them what is free
 * and what the front desk sees. A new booking enters through bookingKind, whose apply step checks
 * the body, asks roomsFree about the nights and only then numbers and stores the record.
 * frontDeskAnswer joins the same reservations with rooms and room types for one day's view. Days
 * are ISO texts, year first, so comparing them as text gives calendar order. A stay runs up to,
 * but not including, its end day, and stayEndDay makes that at least one night for both the check
 * and the count.
 */
#include "hotel_store.h"

#include "json_members.h"
#include "local_days.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Callers test the result for empty before comparing, because an empty text would sort before
// every day.
std::string dayOf(const bj::object &record, std::string_view key)
{
    return localDayOf(textMember(record, key).value_or(""));
}

bool isInUse(const bj::object &record)
{
    return tandivo::json::flagUnlessFalse(record, "active");
}

std::string bookingStatus(const bj::object &record)
{
    return textMember(record, "status").value_or("");
}

// Whether a booking holds a room of its type over some of the days from `fromDay` up to `toDay`.
bool holdsDays(const bj::object &booking, std::string_view fromDay, std::string_view toDay)
{
    const std::string status = bookingStatus(booking);
    // A booking in any other status gives its room back to the count.
    if (status != "CONFIRMED" && status != "CHECKED_IN")
        return false;
    const std::string in = dayOf(booking, "checkIn");
    const std::string out = dayOf(booking, "checkOut");
    // Both ends are half open: a stay from the 10th to the 12th holds the nights of the 10th and
    // 11th, so a request from the 12th to the 13th does not meet it. A stay in and out on the 10th
    // ends on the 11th here and holds one night.
    return !in.empty() && !out.empty() && in < toDay && fromDay < stayEndDay(in, out);
}

// The counter is kept as text and holds the next number to give: the first booking gets 1001 and
// leaves 1002 behind.
int64_t nextBookingNumber(StandinStore &s)
{
    const int64_t n = std::stoll(s.meta("hotel-next-booking").value_or("1001"));
    s.setMeta("hotel-next-booking", std::to_string(n + 1));
    return n;
}

// A number of the body: 0 when missing, refused when it is not a number or below 0.
double bookingAmount(const bj::object &body, std::string_view key)
{
    const bj::value *v = tandivo::json::member(body, key);
    if (!v)
        return 0;
    const std::optional<double> n = tandivo::json::numberOf(*v);
    if (!n)
        throw Refusal(400, "\"" + std::string(key) + "\" must be a number.");
    if (*n < 0)
        throw Refusal(400, "Amounts cannot be negative.");
    return *n;
}

bj::object takeBooking(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::string guest = trimmedText(textMember(body, "guestName").value_or(""));
    if (guest.empty())
        throw Refusal(400, "Enter the guest name.");
    const std::string typeId = textMember(body, "roomTypeId").value_or("");
    const std::optional<bj::object> type = typeId.empty() ? std::nullopt : s.record(kRoomTypeKind, typeId);
    // A type that is no longer in use is refused like an unknown one.
    if (!type || !isInUse(*type))
        throw Refusal(400, "No such room type.");
    const std::string checkIn = textMember(body, "checkIn").value_or("");
    const std::string checkOut = textMember(body, "checkOut").value_or("");
    const std::optional<int64_t> from = instantOf(checkIn);
    const std::optional<int64_t> to = instantOf(checkOut);
    if (!from || !to)
        throw Refusal(400, "\"checkIn\" and \"checkOut\" must be times.");
    // Compared as instants, not as texts, so two times written with different offsets are still
    // put in the right order.
    if (*to <= *from)
        throw Refusal(400, "The check-out must come after the check-in.");
    const std::string inDay = localDayOf(checkIn);
    const std::string outDay = localDayOf(checkOut);
    // In at 10:00 and out at 18:00 on one day is 0 days apart but is charged as one night.
    const int64_t nights = std::max<int64_t>(1, daysBetween(inDay, outDay));

    const double rate = bookingAmount(body, "rate");
    const double deposit = bookingAmount(body, "deposit");
    const double paidNow = bookingAmount(body, "amountPaid");
    const double total = roundCents(rate * double(nights));
    // With a rate of 80 for 3 nights the total is 240: a deposit of 100 and 140 paid now pass, 141
    // does not. The sum is rounded too, as 0.1 + 0.2 in doubles is slightly above 0.3 and would
    // refuse an exact payment.
    if (roundCents(deposit + paidNow) > total)
        throw Refusal(400, "More is paid than the booking's total.");
    // Missing or null: one guest. Anything else must be a whole number (never
    // text read as one, nor "abc" read as 1).
    int64_t guests = 1;
    // A value that is not a number becomes 0, which the range check below then refuses.
    if (const bj::value *sent = body.if_contains("guests"); sent && !sent->is_null())
        guests = sent->is_number() ? tandivo::json::wholeOr(body, "guests", 0) : 0;
    if (guests < 1 || guests > 50)
        throw Refusal(400, "\"guests\" must be a number from 1 to 50.");
    // The new booking is not stored yet, so at least one room must still be free without it.
    if (roomsFree(s, typeId, inDay, stayEndDay(inDay, outDay)).available <= 0)
        throw Refusal(409, "No room of that type is free for those dates.");

    // Taken after the last refusal, so a refused body uses up no number.
    const int64_t n = nextBookingNumber(s);
    const std::optional<std::string> phone = textMember(body, "guestPhone");
    // "id" and "resNo" share the number: res-1001 and RES-1001. The type's name is copied in, so
    // the booking keeps the name as it was when booked. "roomId" starts as null: the booking
    // claims a type, not a room.
    bj::object booking{
        {"id", "res-" + std::to_string(n)},
        {"resNo", "RES-" + std::to_string(n)},
        {"guestName", guest},
        {"guestPhone", phone && !trimmedText(*phone).empty() ? bj::value(trimmedText(*phone)) : bj::value(nullptr)},
        {"guests", guests},
        {"status", "CONFIRMED"},
        {"roomTypeId", typeId},
        {"roomType", bj::object{{"id", typeId}, {"name", textMember(*type, "name").value_or("")}}},
        {"roomId", nullptr},
        {"checkIn", checkIn},
        {"checkOut", checkOut},
        {"nights", nights},
        {"rate", rate},
        {"total", total},
        {"deposit", deposit},
        // The deposit is money taken too: what the guest has paid so far.
        {"amountPaid", roundCents(deposit + paidNow)},
        {"source", textMember(body, "source").value_or("WALK_IN")},
        {"doorPasscode", nullptr},
        {"createdAt", isoUtc(nowSeconds())},
        {"createdBy", bj::object{{"id", caller.userId}, {"name", textMember(caller.user, "name").value_or("")}}},
    };
    s.putRecord(kReservationKind, booking);
    return booking;
}

} // namespace

// The day by this machine's clock and time zone, in the same year-first form the day comparisons
// rely on.
std::string hotelToday()
{
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

// A full hour, local time, `days` from today, written in UTC: where local time is two hours ahead,
// hour 14 gives 12:00 with a "Z". Negative `days` reach into the past.
std::string hotelMoment(int days, int hour)
{
    const QDateTime at(QDate::currentDate().addDays(days), QTime(hour, 0), Qt::LocalTime);
    return at.toUTC().toString(Qt::ISODate).toStdString();
}

// Negative when `toDay` is the earlier one, and 0 when either day cannot be read; takeBooking
// raises both to one night.
int64_t daysBetween(std::string_view fromDay, std::string_view toDay)
{
    const QDate from = QDate::fromString(QString::fromUtf8(fromDay.data(), qsizetype(fromDay.size())), Qt::ISODate);
    const QDate to = QDate::fromString(QString::fromUtf8(toDay.data(), qsizetype(toDay.size())), Qt::ISODate);
    return from.isValid() && to.isValid() ? from.daysTo(to) : 0;
}

// The first day the room is free again. An out day not after the in day becomes the day after it:
// "2025-01-31" twice gives "2025-02-01".
std::string stayEndDay(const std::string &inDay, const std::string &outDay)
{
    if (outDay > inDay)
        return outDay;
    return QDate::fromString(QString::fromStdString(inDay), Qt::ISODate).addDays(1).toString(Qt::ISODate).toStdString();
}

// The match is exact, capital included; a user without a position is not a cleaner.
bool isCleaner(const Caller &caller)
{
    return textMember(caller.user, "position").value_or("") == "Cleaner";
}

// Works in place and at every depth, so a booking nested in a list or another object loses its
// passcode too. The key is removed, not set to null, and stable_erase keeps the other members in
// their order, which plain erase would not.
void dropPasscodes(bj::value &value)
{
    if (bj::object *o = value.if_object()) {
        o->stable_erase("doorPasscode");
        for (auto &member : *o)
            dropPasscodes(member.value());
    } else if (bj::array *a = value.if_array()) {
        for (bj::value &element : *a)
            dropPasscodes(element);
    }
}

// Bookings are read first, to note who is in which room and at what rate; the rooms then look
// themselves up by id. A checked-in booking counts as in house even without a room, while
// occupancy counts only rooms in use.
bj::object frontDeskAnswer(StandinStore &store, std::string_view today)
{
    std::map<std::string, std::string> typeNames;
    for (const bj::value &t : store.records(kRoomTypeKind))
        typeNames[textMember(t.as_object(), "id").value_or("")] = textMember(t.as_object(), "name").value_or("");

    std::map<std::string, bj::object> occupants; // by room id
    std::map<std::string, double> rateOfRoom;
    bj::array arrivals;
    bj::array departures;
    int64_t inHouse = 0;
    store.eachRecord(kReservationKind, MomentSpan{}, [&](const bj::object &booking) {
        const std::string status = bookingStatus(booking);
        const std::string in = dayOf(booking, "checkIn");
        const std::string out = dayOf(booking, "checkOut");
        if (status == "CHECKED_IN") {
            ++inHouse;
            if (const std::optional<std::string> room = textMember(booking, "roomId")) {
                // at() throws when the key is missing, so each checked-in reservation with a room
                // must carry "id" and "guestName".
                occupants[*room] = bj::object{{"reservationId", booking.at("id")},
                                              {"guestName", booking.at("guestName")}};
                rateOfRoom[*room] = tandivo::json::numberOr(booking, "rate", 0);
            }
            // Guests who have overstayed remain listed, not only those leaving today.
            if (!out.empty() && out <= today)
                departures.push_back(booking);
        } else if (status == "CONFIRMED" && !in.empty() && in <= today && (out.empty() || out > today)) {
            // A late guest stays listed until the check-out day: a booking from the 10th to the
            // 12th shows on the 10th and 11th and is gone on the 12th.
            arrivals.push_back(booking);
        }
    });

    bj::array rooms;
    int64_t occupied = 0;
    double roomRevenue = 0;
    for (const bj::value &v : store.records(kRoomKind)) {
        const bj::object &r = v.as_object();
        if (!isInUse(r))
            continue;
        // Changes go to this copy; the stored room keeps its "doorRecords".
        bj::object room = r;
        // The lock's history is read on its own path.
        room.erase("doorRecords");
        const std::string id = textMember(r, "id").value_or("");
        const std::string typeId = textMember(r, "roomTypeId").value_or("");
        room["roomType"] = bj::object{{"id", typeId}, {"name", typeNames[typeId]}};
        if (const auto it = occupants.find(id); it != occupants.end()) {
            room["occupant"] = it->second;
            ++occupied;
            roomRevenue += rateOfRoom[id];
        } else {
            room["occupant"] = nullptr;
        }
        rooms.push_back(std::move(room));
    }
    // Floor by floor, numbers in their natural order ("101" before "1001").
    const auto naturalKey = [](const bj::value &room, std::string_view key) {
        const std::string text = textMember(room.as_object(), key).value_or("");
        // A shorter text sorts first, so floor "2" comes before "10", and a room without a floor
        // before both.
        return std::make_pair(text.size(), text);
    };
    std::stable_sort(rooms.begin(), rooms.end(), [&](const bj::value &a, const bj::value &b) {
        return std::make_pair(naturalKey(a, "floor"), naturalKey(a, "number")) <
               std::make_pair(naturalKey(b, "floor"), naturalKey(b, "number"));
    });
    const double count = double(rooms.size());
    // With 7 rooms, 3 of them occupied at 100 each: 3000 / 7 rounds to 429, so occupancy is 42.9;
    // "adr" is 300 / 3 = 100 and "revpar" 300 / 7 = 42.86. The tests for zero keep an empty hotel
    // from dividing by it.
    const bj::object stats{
        {"occupancyPct", count > 0 ? std::round(double(occupied) * 1000.0 / count) / 10.0 : 0.0},
        {"adr", occupied > 0 ? roundCents(roomRevenue / double(occupied)) : 0.0},
        {"revpar", count > 0 ? roundCents(roomRevenue / count) : 0.0}};
    return bj::object{{"rooms", std::move(rooms)},
                      {"arrivals", std::move(arrivals)},
                      {"departures", std::move(departures)},
                      {"inHouseCount", inHouse},
                      {"stats", stats}};
}

// Counts by type, not room by room: each booking that meets any part of the span takes one room of
// its type, whether or not a room has been given to it.
RoomsFree roomsFree(StandinStore &store, std::string_view roomTypeId, std::string_view fromDay,
                    std::string_view toDay)
{
    RoomsFree free;
    int64_t usable = 0;
    for (const bj::value &v : store.records(kRoomKind)) {
        const bj::object &room = v.as_object();
        if (!isInUse(room) || textMember(room, "roomTypeId").value_or("") != roomTypeId)
            continue;
        ++free.total;
        // A room out of order stays in the total but cannot be sold: 5 rooms, one out of order and
        // 3 held, give a total of 5 and 1 available.
        if (textMember(room, "housekeeping").value_or("") != "OUT_OF_ORDER")
            ++usable;
    }
    int64_t held = 0;
    store.eachRecord(kReservationKind, MomentSpan{}, [&](const bj::object &booking) {
        if (textMember(booking, "roomTypeId").value_or("") == roomTypeId && holdsDays(booking, fromDay, toDay))
            ++held;
    });
    // Rooms can go out of order after they were booked: 3 usable and 4 held would give -1.
    free.available = std::max<int64_t>(0, usable - held);
    return free;
}

const DocumentKind &bookingKind()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const DocumentKind kind{
        .entity = "hotel_reservation",
        .path = "/hotel/reservations",
        .recordKind = kReservationKind,
        .apply = takeBooking,
        .mayPostDirectly = [](const Caller &caller) { return !isCleaner(caller); },
    };
    return kind;
}

// Writes whatever status it is given, so test it with isHousekeepingStatus first. False means
// there is no such room and nothing was written.
bool setHousekeeping(StandinStore &store, std::string_view roomId, std::string_view status)
{
    std::optional<bj::object> room = store.record(kRoomKind, roomId);
    if (!room)
        return false;
    (*room)["housekeeping"] = status;
    store.putRecord(kRoomKind, *room);
    return true;
}

// Exact capitals only. OUT_OF_ORDER is the one that roomsFree acts on.
bool isHousekeepingStatus(std::string_view status)
{
    return status == "CLEAN" || status == "DIRTY" || status == "INSPECTED" || status == "OUT_OF_ORDER";
}

} // namespace tandivo::standin
