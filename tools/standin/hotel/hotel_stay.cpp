/*
 * Applies the front desk's steps to stored bookings. A step loads a booking by id, checks its
 * status and the request, throws Refusal when a rule fails, and otherwise edits its own copy and
 * writes that back. A stay moves from CONFIRMED to CHECKED_IN to CHECKED_OUT, or from CONFIRMED to
 * CANCELLED or NO_SHOW. Check-in, cancel and no-show recognise a resend by the UUID left on the
 * booking, while payments, charges and check-out are handed out as document kinds. Room records
 * are touched too: a new PIN adds a door record, and check-out marks the room dirty.
 */
#include "hotel_stay.h"

#include "hotel_store.h"
#include "json_members.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <QRandomGenerator>

#include <boost/json/array.hpp>

#include <chrono>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Hands out a copy, so edits reach the store only through a later putRecord, and a Refusal thrown
// before that leaves the stored booking as it was.
bj::object bookingOf(StandinStore &s, std::string_view id)
{
    std::optional<bj::object> booking = s.record(kReservationKind, id);
    if (!booking)
        throw Refusal(404, "Not found.");
    return std::move(*booking);
}

// A booking without a status reads as "", which equals none of the statuses compared here, so it
// is refused and not taken as open.
std::string statusOf(const bj::object &booking)
{
    return textMember(booking, "status").value_or("");
}

// Worked out on each call and not stored: a total of 450 with 200 paid gives 250. A missing figure
// counts as 0. Rounding to cents keeps binary fractions from upsetting the comparisons with
// request amounts.
double balanceOf(const bj::object &booking)
{
    return roundCents(tandivo::json::numberOr(booking, "total", 0) - tandivo::json::numberOr(booking, "amountPaid", 0));
}

// A number of the body; refused when it is missing or not a number.
double amountOf(const bj::object &body, std::string_view key)
{
    const bj::value *v = tandivo::json::member(body, key);
    const std::optional<double> n = v ? tandivo::json::numberOf(*v) : std::nullopt;
    if (!n)
        throw Refusal(400, "\"" + std::string(key) + "\" must be a number.");
    // Rounded before the callers check it, so they judge the figure that will be stored: a payment
    // of 0.004 becomes 0 and is refused.
    return roundCents(*n);
}

// Money may be added before arrival as well as during the stay; in any other status payments and
// charges end in a 409.
void mustBeOpen(const bj::object &booking)
{
    const std::string status = statusOf(booking);
    if (status != "CONFIRMED" && status != "CHECKED_IN")
        throw Refusal(409, "This booking is closed.");
}

// "GHS 200.00"-like text of an amount for the refusals.
std::string amountText(double amount)
{
    return QString::number(amount, 'f', 2).toStdString();
}

std::string newPasscode()
{
    // The upper bound is exclusive, so the PIN runs from 100000 to 999999: six digits, with no
    // leading zero for to_string to lose.
    return std::to_string(QRandomGenerator::global()->bounded(100000, 1000000));
}

int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A PIN for the guest in the room, kept on the booking; the room's lock
// records the guest's first opening with it.
std::string issuePasscode(StandinStore &s, bj::object &booking, bj::object &room)
{
    const std::string pin = newPasscode();
    // Changes only the caller's copy of the booking. The room is stored below, but the caller must
    // store the booking itself, or the room would show an opening for a PIN the booking does not
    // hold.
    booking["doorPasscode"] = pin;
    bj::array records;
    if (const bj::value *r = tandivo::json::member(room, "doorRecords"); r && r->is_array())
        records = r->as_array();
    // Added at the end, so the stored list runs oldest first; doorRecords depends on that order
    // when it reverses the list.
    records.push_back(bj::object{{"success", 1},
                                 {"recordType", 3},
                                 {"username", textMember(booking, "guestName").value_or("")},
                                 {"lockDate", nowMs()}});
    room["doorRecords"] = std::move(records);
    s.putRecord(kRoomKind, room);
    return pin;
}

// A change sent again under the client UUID that made it (its answer lost):
// answered as done, not refused for the status it brought.
bool repeatOf(const bj::object &booking, const std::string &uuid, std::string_view status)
{
    // Requests without a UUID store "" as changeUuid, so an empty one must not match or two
    // unrelated requests would pass as one. The status must match too: a UUID used for a cancel
    // does not answer a check-in.
    return !uuid.empty() && statusOf(booking) == status && textMember(booking, "changeUuid") == uuid;
}

bool hasLock(const bj::object &room)
{
    return !textMember(room, "lockId").value_or("").empty();
}

// A normal answer and not a refusal: a check-in into a room without a lock still succeeds.
bj::object skipped()
{
    return bj::object{{"issued", false}, {"skipped", "no lock mapped to this room"}};
}

bj::object takePayment(StandinStore &s, const Caller &, const bj::object &body)
{
    bj::object booking = bookingOf(s, textMember(body, "reservationId").value_or(""));
    mustBeOpen(booking);
    const double amount = amountOf(body, "amount");
    if (amount <= 0)
        throw Refusal(400, "A payment must be more than 0.");
    // The whole balance may be paid but no more: with a total of 300 and 120 paid, 180 is taken
    // and 180.01 refused.
    if (amount > balanceOf(booking))
        throw Refusal(400, "The payment is more than the balance of " + amountText(balanceOf(booking)) + ".");
    booking["amountPaid"] = roundCents(tandivo::json::numberOr(booking, "amountPaid", 0) + amount);
    s.putRecord(kReservationKind, booking);
    return booking;
}

bj::object addCharge(StandinStore &s, const Caller &caller, const bj::object &body)
{
    bj::object booking = bookingOf(s, textMember(body, "reservationId").value_or(""));
    mustBeOpen(booking);
    const std::string description = trimmedText(textMember(body, "description").value_or(""));
    if (description.empty())
        throw Refusal(400, "Enter what the charge is for.");
    const double amount = amountOf(body, "amount");
    // A negative amount passes here: it is a credit, limited by the check on the new total below.
    if (amount == 0)
        throw Refusal(400, "A charge cannot be 0.");
    // With a total of 300 and 250 paid, a credit of -50 gives 250 and passes, while -60 gives 240
    // and is refused. A positive charge raises the total.
    const double total = roundCents(tandivo::json::numberOr(booking, "total", 0) + amount);
    // A credit to the guest may not take the stay below what was paid.
    if (total < roundCents(tandivo::json::numberOr(booking, "amountPaid", 0)))
        throw Refusal(400, "The credit is more than the balance of " + amountText(balanceOf(booking)) + ".");
    bj::array folio;
    if (const bj::value *f = tandivo::json::member(booking, "folio"); f && f->is_array())
        folio = f->as_array();
    folio.push_back(bj::object{{"description", description},
                               {"amount", amount},
                               {"at", isoUtc(nowSeconds())},
                               {"user", recordedBy(caller)}});
    booking["folio"] = std::move(folio);
    // The new total and its folio line go into the store with one putRecord, so neither is saved
    // without the other.
    booking["total"] = total;
    s.putRecord(kReservationKind, booking);
    return booking;
}

bj::object takeCheckOut(StandinStore &s, const Caller &, const bj::object &body)
{
    bj::object booking = bookingOf(s, textMember(body, "reservationId").value_or(""));
    if (statusOf(booking) != "CHECKED_IN")
        throw Refusal(409, "Only a guest in house can be checked out.");
    // The member is required even when nothing is paid; 0 is accepted here, unlike in takePayment.
    const double payment = amountOf(body, "payment");
    if (payment < 0)
        throw Refusal(400, "A payment cannot be negative.");
    if (payment > balanceOf(booking))
        throw Refusal(400, "The payment is more than the balance of " + amountText(balanceOf(booking)) + ".");
    const double paid = roundCents(tandivo::json::numberOr(booking, "amountPaid", 0) + payment);
    // Set before balanceOf is called again, so that "owed" is what remains after this payment. A
    // refusal below drops the payment with the local copy.
    booking["amountPaid"] = paid;
    const double owed = balanceOf(booking);
    // Only the JSON value true allows credit; the text "true" or the number 1 does not.
    const bool credit = body.contains("allowCredit") && body.at("allowCredit") == bj::value(true);
    // The margin lies below one cent: a rounding remainder does not hold the guest back, but an
    // owed 0.01 does.
    if (owed > 0.009 && !credit)
        throw Refusal(409, "The guest still owes " + amountText(owed) + ".");
    booking["status"] = "CHECKED_OUT";
    // The PIN ends with the stay, so a closed booking no longer carries one.
    booking["doorPasscode"] = nullptr;
    booking["checkedOutAt"] = isoUtc(nowSeconds());
    if (const std::optional<std::string> roomId = textMember(booking, "roomId"))
        setHousekeeping(s, *roomId, "DIRTY");
    s.putRecord(kReservationKind, booking);
    return booking;
}

DocumentKind moneyKind(std::string_view entity,
                       bj::object (*apply)(StandinStore &, const Caller &, const bj::object &))
{
    return DocumentKind{
        .entity = entity,
        .path = "/hotel/reservations",
        // The record a repeat is answered with: the booking as it stands.
        .recordKind = kReservationKind,
        .apply = apply,
        .mayPostDirectly = [](const Caller &caller) { return !isCleaner(caller); },
    };
}

} // namespace

bj::object checkIn(StandinStore &s, std::string_view bookingId, const bj::object &body)
{
    bj::object booking = bookingOf(s, bookingId);
    const std::string uuid = textMember(body, "clientUuid").value_or("");
    // Tested before the status, because a check-in that went through has already left CONFIRMED
    // and its resend would be refused below.
    if (repeatOf(booking, uuid, "CHECKED_IN")) {
        // The answer was lost: the same check-in again, its PIN as it stands.
        bj::object answer = booking;
        // No new PIN is made for a repeat. If issueAccess has replaced the PIN since, the newer
        // one is returned.
        const std::optional<std::string> pin = textMember(booking, "doorPasscode");
        answer["door"] = pin ? bj::object{{"issued", true}, {"passcode", *pin}} : skipped();
        return answer;
    }
    if (statusOf(booking) != "CONFIRMED")
        throw Refusal(409, "Only a confirmed booking can be checked in.");
    const std::string roomId = textMember(body, "roomId").value_or("");
    // A missing room id and a softly removed room both end in the same 404 as an unknown room.
    std::optional<bj::object> room = roomId.empty() ? std::nullopt : s.record(kRoomKind, roomId);
    if (!room || !tandivo::json::flagUnlessFalse(*room, "active"))
        throw Refusal(404, "No such room.");
    if (textMember(*room, "roomTypeId") != textMember(booking, "roomTypeId"))
        throw Refusal(409, "That room is not of the booked type.");
    if (textMember(*room, "housekeeping").value_or("") == "OUT_OF_ORDER")
        throw Refusal(409, "That room is out of order.");
    bool taken = false;
    // Occupancy is not kept on the room: it is taken while a booking with its id is CHECKED_IN,
    // and check-out frees it by changing that status. Confirmed bookings do not block it.
    s.eachRecord(kReservationKind, MomentSpan{}, [&](const bj::object &other) {
        taken = taken || (statusOf(other) == "CHECKED_IN" && textMember(other, "roomId").value_or("") == roomId);
    });
    if (taken)
        throw Refusal(409, "That room is taken.");
    booking["status"] = "CHECKED_IN";
    booking["roomId"] = roomId;
    booking["room"] = bj::object{{"id", roomId}, {"number", textMember(*room, "number").value_or("")}};
    booking["checkedInAt"] = isoUtc(nowSeconds());
    booking["changeUuid"] = uuid;
    bj::object door = skipped();
    // Must run before the booking is stored, since issuePasscode writes the PIN into this copy.
    if (hasLock(*room))
        door = bj::object{{"issued", true}, {"passcode", issuePasscode(s, booking, *room)}};
    s.putRecord(kReservationKind, booking);
    // "door" goes on a copy made after storing, so the lock's result is answered but not saved
    // with the booking.
    bj::object answer = booking;
    answer["door"] = std::move(door);
    return answer;
}

bj::object endUnstayed(StandinStore &s, std::string_view bookingId, std::string_view action,
                       const bj::object &body)
{
    bj::object booking = bookingOf(s, bookingId);
    // Any action other than "cancel" becomes a no-show, so the caller must pass only the two known
    // words.
    const std::string status = action == "cancel" ? "CANCELLED" : "NO_SHOW";
    const std::string uuid = textMember(body, "clientUuid").value_or("");
    if (repeatOf(booking, uuid, status))
        return booking;
    if (statusOf(booking) != "CONFIRMED")
        throw Refusal(409, "Only a confirmed booking can be cancelled or marked a no-show.");
    booking["status"] = status;
    booking["changeUuid"] = uuid;
    s.putRecord(kReservationKind, booking);
    return booking;
}

bj::object issueAccess(StandinStore &s, std::string_view bookingId, const bj::object &body)
{
    bj::object booking = bookingOf(s, bookingId);
    if (statusOf(booking) != "CHECKED_IN")
        throw Refusal(409, "Only a guest in house gets door access.");
    bool passcode = false;
    bool ekey = false;
    // Unknown method names are ignored as long as a known one is present. A missing or non-array
    // "methods" leaves both flags false and is refused.
    if (const bj::value *m = tandivo::json::member(body, "methods"); m && m->is_array())
        for (const bj::value &method : m->as_array()) {
            passcode = passcode || method == bj::value("passcode");
            ekey = ekey || method == bj::value("ekey");
        }
    if (!passcode && !ekey)
        throw Refusal(400, "\"methods\" must name \"passcode\" or \"ekey\".");
    // Needed only for an ekey, and checked before the room is read, so a missing account is
    // refused even when the room has no lock.
    const std::string receiver = trimmedText(textMember(body, "receiverUsername").value_or(""));
    if (ekey && receiver.empty())
        throw Refusal(400, "Enter the guest's TTLock account.");
    std::optional<bj::object> room = s.record(kRoomKind, textMember(booking, "roomId").value_or(""));
    if (!room || !hasLock(*room))
        return skipped();
    bj::object answer{{"issued", true}};
    // The booking holds one PIN, so a new one replaces the one from check-in.
    if (passcode) {
        answer["passcode"] = issuePasscode(s, booking, *room);
        s.putRecord(kReservationKind, booking);
    }
    // The id is made from the clock and only answered; nothing about the ekey is stored.
    if (ekey)
        answer["ekeyId"] = "ekey-" + std::to_string(nowMs());
    return answer;
}

// None means the room is unknown; a known room without openings gives an empty list.
std::optional<bj::object> doorRecords(StandinStore &s, std::string_view roomId)
{
    const std::optional<bj::object> room = s.record(kRoomKind, roomId);
    if (!room)
        return std::nullopt;
    bj::array records;
    if (const bj::value *r = tandivo::json::member(*room, "doorRecords"); r && r->is_array())
        records = r->as_array();
    // Newest first, as a lock lists them.
    std::reverse(records.begin(), records.end());
    return bj::object{{"lockId", hasLock(*room) ? bj::value(textMember(*room, "lockId").value_or(""))
                                                : bj::value(nullptr)},
                      {"records", std::move(records)}};
}

// Built on the first call and kept for the life of the program, so callers may hold the reference.
const DocumentKind &stayPaymentKind()
{
    static const DocumentKind kind = moneyKind("hotel_payment", takePayment);
    return kind;
}

const DocumentKind &stayChargeKind()
{
    static const DocumentKind kind = moneyKind("hotel_charge", addCharge);
    return kind;
}

const DocumentKind &checkOutKind()
{
    static const DocumentKind kind = moneyKind("hotel_check_out", takeCheckOut);
    return kind;
}

} // namespace tandivo::standin
