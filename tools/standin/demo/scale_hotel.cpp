// The hotel at shop size (demo_scale.h): one room per 500 products (200 for
// a shop of 100,000) and one booking per five (20,000): stays of the past
// three years, almost all checked out, a few cancelled or not turned up, so
// that the front desk's day and the rooms free stay as the demo made them
// while the bookings list carries years of history.
#include "demo_scale.h"
#include "hotel_demo.h"
#include "hotel_store.h"
#include "json_members.h"
#include "text_rules.h"

#include "core/money.h"

#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

struct ScaleRoomType
{
    std::string_view id;
    std::string_view name;
    double rate;
};
// Of the demo's types, the standard rooms twice as often.
constexpr ScaleRoomType kScaleTypes[] = {{"rt-standard", "Standard Room", 350},
                                         {"rt-standard", "Standard Room", 350},
                                         {"rt-deluxe", "Deluxe Room", 550},
                                         {"rt-suite", "Executive Suite", 900}};

void addScaledRooms(StandinStore &s, size_t from, size_t to)
{
    ensureDemoRoomTypes(s);
    for (size_t n = from; n <= to; ++n) {
        const ScaleRoomType &type = kScaleTypes[n % std::size(kScaleTypes)];
        s.putRecord(kRoomKind, bj::object{{"id", "room-gen-" + std::to_string(n)},
                                          {"number", std::to_string(1000 + n)},
                                          {"floor", std::to_string(10 + (n - 1) / 20)},
                                          {"roomTypeId", type.id},
                                          {"housekeeping", "CLEAN"},
                                          {"active", true}});
    }
}

void addScaledBookings(StandinStore &s, size_t from, size_t to)
{
    ensureDemoRoomTypes(s);
    std::vector<bj::object> rooms;
    for (const bj::value &r : s.records(kRoomKind))
        rooms.push_back(r.as_object());
    static constexpr std::string_view guests[] = {"Kwabena Asare", "Adjoa Mensah", "Peter Clarke",
                                                  "Esi Quaye",     "Ibrahim Sulley", "Maame Yeboah",
                                                  "Chidi Okafor",  "Sarah Lindqvist"};
    for (size_t n = from; n <= to; ++n) {
        // Over the past three years, ending at least two days ago.
        const int out = -2 - int((n * 7) % 1095);
        const int nights = 1 + int(n % 4);
        const ScaleRoomType &type = kScaleTypes[n % std::size(kScaleTypes)];
        const std::string status = n % 20 == 0 ? "CANCELLED" : n % 33 == 0 ? "NO_SHOW" : "CHECKED_OUT";
        const double total = roundCents(type.rate * nights);
        bj::object booking{
            {"id", "res-gen-" + std::to_string(n)},
            {"resNo", "RES-G" + std::to_string(n)},
            {"guestName", std::string(guests[n % std::size(guests)]) + " " + std::to_string(n)},
            {"guestPhone", "+233 24 " + std::to_string(1000000 + n % 9000000)},
            {"guests", 1 + int(n % 3)},
            {"status", status},
            {"roomTypeId", type.id},
            {"roomType", bj::object{{"id", type.id}, {"name", type.name}}},
            {"roomId", nullptr},
        };
        if (status == "CHECKED_OUT" && !rooms.empty()) {
            const bj::object &room = rooms[n % rooms.size()];
            booking["roomId"] = room.at("id");
            booking["room"] = bj::object{{"id", room.at("id")}, {"number", room.at("number")}};
        }
        booking["checkIn"] = hotelMoment(out - nights, 14);
        booking["checkOut"] = hotelMoment(out, 11);
        booking["nights"] = nights;
        booking["rate"] = type.rate;
        booking["total"] = total;
        booking["deposit"] = 0.0;
        booking["amountPaid"] = status == "CHECKED_OUT" ? total : 0.0;
        booking["source"] = n % 4 == 0 ? "ONLINE" : n % 3 == 0 ? "OTA" : "WALK_IN";
        booking["doorPasscode"] = nullptr;
        booking["createdAt"] = hotelMoment(out - nights - 1 - int(n % 20), 10);
        s.putRecord(kReservationKind, booking);
    }
}

const ScaleFamilyRegistration kHotelRooms{{.name = "hotel_rooms",
                                           .stage = ScaleStage::catalogue,
                                           .sizeFor = [](size_t products) { return products / 500; },
                                           .grow = addScaledRooms}};
const ScaleFamilyRegistration kHotelBookings{{.name = "hotel_reservations",
                                              .stage = ScaleStage::documents,
                                              .sizeFor = [](size_t products) { return products / 5; },
                                              .grow = addScaledBookings}};

} // namespace

} // namespace tandivo::standin
