/*
 * Fills the store with a small hotel: room types, rooms, bookings dated relative to today and a
 * cleaner's account. The constant tables hold the data, and the add functions turn their rows into
 * records that refer to one another by fixed ids. ensureDemoHotel does this once per store,
 * guarded by a note in the store's meta data, and does nothing while the business is not a hotel.
 * The room types can also be ensured on their own, without that guard.
 */
#include "hotel_demo.h"

#include "credentials.h"
#include "demo_data.h"
#include "hotel_store.h"
#include "json_members.h"
#include "routes.h"
#include "text_rules.h"

#include "core/money.h"

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

struct DemoType
{
    std::string_view id;
    std::string_view name;
    // Price per night; it becomes the type's baseRate and the rate of the demo bookings.
    double rate;
};
constexpr DemoType kDemoTypes[] = {
    {"rt-standard", "Standard Room", 350},
    {"rt-deluxe", "Deluxe Room", 550},
    {"rt-suite", "Executive Suite", 900},
};

struct DemoRoom
{
    std::string_view number;
    // Compared as text when the locks are given out, so it has to be written exactly as "2" for a
    // floor without them.
    std::string_view floor;
    std::string_view typeId;
    std::string_view housekeeping;
};
constexpr DemoRoom kDemoRooms[] = {
    {"101", "1", "rt-standard", "CLEAN"},     {"102", "1", "rt-standard", "INSPECTED"},
    {"103", "1", "rt-standard", "DIRTY"},     {"104", "1", "rt-standard", "CLEAN"},
    {"105", "1", "rt-standard", "CLEAN"},     {"201", "2", "rt-deluxe", "CLEAN"},
    {"202", "2", "rt-deluxe", "DIRTY"},       {"203", "2", "rt-deluxe", "CLEAN"},
    {"204", "2", "rt-deluxe", "OUT_OF_ORDER"}, {"301", "3", "rt-suite", "CLEAN"},
    {"302", "3", "rt-suite", "INSPECTED"},    {"303", "3", "rt-suite", "CLEAN"},
};

// A booking in short form. Days are offsets from today, so the same table gives guests in house,
// arrivals and past stays on whatever day it is added.
struct DemoStay
{
    std::string_view guest;
    std::string_view phone;
    std::string_view typeId;
    std::string_view room; // "" without a room
    std::string_view status;
    int inDay; // from today
    int outDay;
    // The amount already paid, not checked against the total. The first stay runs from day -1 to
    // day 2, so 3 nights at 350 make 1050, of which 350 is paid.
    double paid;
    std::string_view passcode; // "" for none
};
constexpr DemoStay kDemoStays[] = {
    {"Kwame Mensah", "+233 24 555 0142", "rt-standard", "101", "CHECKED_IN", -1, 2, 350, "482913"},
    {"Abena Owusu", "+233 20 881 4410", "rt-deluxe", "202", "CHECKED_IN", -2, 0, 1200, "715204"},
    {"John Whitfield", "+44 7700 900123", "rt-suite", "301", "CHECKED_IN", -1, 3, 900, ""},
    {"Yaa Asantewaa", "+233 27 410 9921", "rt-standard", "", "CONFIRMED", 0, 2, 0, ""},
    {"Kofi Boateng", "+233 54 300 7788", "rt-deluxe", "", "CONFIRMED", 0, 1, 550, ""},
    {"Efua Sarpong", "", "rt-suite", "", "CONFIRMED", 3, 6, 900, ""},
    {"Nana Ama Darko", "+233 26 119 0456", "rt-standard", "", "CONFIRMED", 7, 9, 0, ""},
    {"Daniel Osei", "+233 24 700 3321", "rt-deluxe", "201", "CHECKED_OUT", -6, -3, 1650, ""},
    {"Akua Frimpong", "", "rt-standard", "104", "CHECKED_OUT", -4, -2, 700, ""},
    {"Samuel Tetteh", "+233 55 212 8890", "rt-standard", "", "CANCELLED", -3, -1, 0, ""},
    {"Grace Adjei", "", "rt-deluxe", "", "NO_SHOW", -2, -1, 0, ""},
};

std::string_view typeNameOf(std::string_view id)
{
    for (const DemoType &t : kDemoTypes)
        if (t.id == id)
            return t.name;
    return "";
}

// Takes the rate from the table above, not from the stored room type, so a rate changed in the
// store does not alter the demo bookings. An unknown type gives 0, and with it a total of 0.
double demoRateOf(std::string_view id)
{
    for (const DemoType &t : kDemoTypes)
        if (t.id == id)
            return t.rate;
    return 0;
}

// Rooms and bookings both build the id here, which is what makes a booking's roomId match its
// room: "101" becomes "room-101".
std::string roomIdOf(std::string_view number)
{
    return "room-" + std::string(number);
}

void addDemoRooms(StandinStore &s)
{
    for (const DemoRoom &r : kDemoRooms)
        s.putRecord(kRoomKind, bj::object{{"id", roomIdOf(r.number)},
                                          {"number", r.number},
                                          {"floor", r.floor},
                                          {"roomTypeId", r.typeId},
                                          {"housekeeping", r.housekeeping},
                                          // The demo's smart locks: every floor but the second.
                                          {"lockId", r.floor == "2" ? bj::value(nullptr)
                                                                    : bj::value("lock-" + std::string(r.number))},
                                          {"active", true}});
}

void addDemoStays(StandinStore &s)
{
    // The row's position gives the id and the number: the first row is res-demo-1 and RES-901. It
    // also varies guests and source, so inserting a row in the middle shifts these for the rows
    // after it.
    int n = 0;
    for (const DemoStay &stay : kDemoStays) {
        ++n;
        const int nights = stay.outDay - stay.inDay;
        const double rate = demoRateOf(stay.typeId);
        bj::object booking{
            {"id", "res-demo-" + std::to_string(n)},
            {"resNo", "RES-" + std::to_string(900 + n)},
            {"guestName", stay.guest},
            {"guestPhone", stay.phone.empty() ? bj::value(nullptr) : bj::value(stay.phone)},
            {"guests", 1 + n % 2},
            {"status", stay.status},
            {"roomTypeId", stay.typeId},
            {"roomType", bj::object{{"id", stay.typeId}, {"name", typeNameOf(stay.typeId)}}},
            {"roomId", stay.room.empty() ? bj::value(nullptr) : bj::value(roomIdOf(stay.room))},
        };
        // Without a room the "room" member is left out altogether, while roomId is present as
        // null.
        if (!stay.room.empty())
            booking["room"] = bj::object{{"id", roomIdOf(stay.room)}, {"number", stay.room}};
        booking["checkIn"] = hotelMoment(stay.inDay, 14);
        booking["checkOut"] = hotelMoment(stay.outDay, 11);
        booking["nights"] = nights;
        booking["rate"] = rate;
        booking["total"] = roundCents(rate * nights);
        booking["deposit"] = 0.0;
        booking["amountPaid"] = stay.paid;
        // Every third row is a phone booking, the rest are walk-ins.
        booking["source"] = n % 3 == 0 ? "PHONE" : "WALK_IN";
        booking["doorPasscode"] = stay.passcode.empty() ? bj::value(nullptr) : bj::value(stay.passcode);
        // The day before check-in, or yesterday when check-in is today or later, so that no
        // booking is created in the future: an inDay of -6 gives -7, an inDay of 3 gives -1.
        booking["createdAt"] = hotelMoment(std::min(stay.inDay, 0) - 1, 10);
        s.putRecord(kReservationKind, booking);
    }
}

void addDemoCleaner(StandinStore &s)
{
    // An account with this address is left untouched, whatever its role or password.
    if (s.userByEmail(kDemoCleanerEmail))
        return;
    // The cleaner takes over the owner's branch and a copy of the password hash, so the owner's
    // password of that moment works for both and a later change to one does not carry over.
    // Without an owner record the branch is null and the default demo password applies.
    const std::optional<UserRecord> owner = s.userById("user-admin");
    const std::string branch = owner ? textMember(owner->json, "branchId").value_or("") : std::string();
    s.putUser(bj::object{{"id", "user-cleaner"},
                         {"name", "Adwoa Boakye"},
                         {"email", kDemoCleanerEmail},
                         {"role", "CASHIER"},
                         {"position", "Cleaner"},
                         {"branchId", branch.empty() ? bj::value(nullptr) : bj::value(branch)},
                         {"active", true},
                         {"canPrintOrders", false},
                         {"canRefund", false},
                         {"canAdjustStock", false},
                         {"maxDiscountPct", 0},
                         {"isOwner", false}},
              owner ? owner->passwordHash : hashPassword(kDefaultDemoPassword));
}

// Ignores upper and lower case; settings without a business type do not count as a hotel.
bool isHotelBusiness(StandinStore &s)
{
    return lowerText(textMember(s.settings(), "businessType").value_or("")) == "hotel";
}

} // namespace

// Checks type by type, so one that is already stored keeps its name and rate and just the missing
// ones are added.
void ensureDemoRoomTypes(StandinStore &store)
{
    for (const DemoType &t : kDemoTypes)
        if (!store.record(kRoomTypeKind, t.id))
            store.putRecord(kRoomTypeKind,
                            bj::object{{"id", t.id}, {"name", t.name}, {"baseRate", t.rate}, {"active", true}});
}

void ensureDemoHotel(StandinStore &store)
{
    // No note is written when the business is not a hotel, so a later call can still add
    // everything once the settings change.
    if (store.meta("demo-hotel") || !isHotelBusiness(store))
        return;
    ensureDemoRoomTypes(store);
    addDemoRooms(store);
    addDemoStays(store);
    addDemoCleaner(store);
    // Written last: if a step before it throws, the next call goes through all of them again,
    // using the same ids.
    store.setMeta("demo-hotel", "1");
}

} // namespace tandivo::standin
