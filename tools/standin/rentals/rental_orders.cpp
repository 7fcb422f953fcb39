/*
 * Takes rental orders, moves them through pick-up, return and cancellation, and works out how many
 * units of a product are free between two dates. Orders and products are records in the store,
 * which each call reads afresh; free units are not stored but counted from the orders that hold
 * some. A new order is checked line by line, then against the free units, then numbered and saved
 * as RESERVED. Later moves depend on the saved status and on the ids of moves already made.
 * Charges and overlaps go by local days, while overdue goes by the exact moment.
 */
#include "rental_orders.h"

#include "json_members.h"
#include "local_days.h"
#include "product_records.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <QDate>
#include <QString>

#include <boost/json/array.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kRentalProductKind = "product";
constexpr std::string_view kRentalCustomerKind = "customer";

std::string rentalStatus(const bj::object &order)
{
    return textMember(order, "status").value_or("");
}

// A text that gives no date comes back as an invalid QDate, which callers must test before
// counting with it.
QDate rentalDayOf(std::string_view text)
{
    const std::string day = localDayOf(text);
    return QDate::fromString(QString::fromStdString(day), Qt::ISODate);
}

// The local days an order holds its units: from its pick-up day up to (not
// including) its return day, at least the pick-up day itself.
struct RentalSpan
{
    QDate from, to;
    // Both ends are compared strictly, so an order from the 1st to the 3rd and one from the 3rd to
    // the 5th do not overlap, and the same unit can go out again on the day it is due back.
    bool overlaps(const RentalSpan &o) const { return from < o.to && o.from < to; }
};

std::optional<RentalSpan> rentalSpanOf(std::string_view fromText, std::string_view toText)
{
    const QDate from = rentalDayOf(fromText);
    const QDate to = rentalDayOf(toText);
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    // A pick-up and return on the same day would make an empty span that holds nothing; moving the
    // end to the next day makes it hold its units for that day.
    return RentalSpan{from, std::max(to, from.addDays(1))};
}

// A returned or cancelled order frees its units by its status alone; nothing else has to be given
// back to the product.
bool holdsUnits(const bj::object &order)
{
    const std::string status = rentalStatus(order);
    return status == "RESERVED" || status == "PICKED_UP";
}

// Returns the product or refuses with 400: an empty id, an unknown one and a product not marked
// "canRent" get the same answer.
bj::object rentableProduct(StandinStore &s, std::string_view productId)
{
    std::optional<bj::object> p = productId.empty() ? std::nullopt : s.record(kRentalProductKind, productId);
    if (!p || !tandivo::json::flagOr(*p, "canRent", false))
        throw Refusal(400, "No such rental item.");
    return std::move(*p);
}

// Adds up the product's quantities over the orders that hold units and overlap the span, with
// several lines of one order each counted. An order whose dates can't be read holds nothing.
int64_t unitsHeld(StandinStore &s, std::string_view productId, const RentalSpan &span)
{
    int64_t held = 0;
    s.eachRecord(kRentalOrderKind, MomentSpan{}, [&](const bj::object &order) {
        if (!holdsUnits(order))
            return;
        const std::optional<RentalSpan> its = rentalSpanOf(textMember(order, "pickupDate").value_or(""),
                                                  textMember(order, "returnDate").value_or(""));
        if (!its || !its->overlaps(span))
            return;
        if (const bj::value *lines = tandivo::json::member(order, "lines"); lines && lines->is_array())
            for (const bj::value &line : lines->as_array())
                if (line.is_object() && textMember(line.as_object(), "productId") == productId)
                    held += tandivo::json::wholeOr(line.as_object(), "quantity", 0);
    });
    return held;
}

int64_t nextRentalNumber(StandinStore &s)
{
    // The stored value is the next number to give out, not the last one given, and it starts at 1.
    const int64_t n = std::stoll(s.meta("rental-next-order").value_or("1"));
    s.setMeta("rental-next-order", std::to_string(n + 1));
    return n;
}

// Pads to four digits and lets longer numbers grow: 7 becomes RNT-0007 and 12345 becomes
// RNT-12345.
std::string rentalOrderNumber(int64_t n)
{
    std::string digits = std::to_string(n);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return "RNT-" + digits;
}

// A missing or null deposit is 0, but one that is sent and is negative or not a number is refused,
// not read as 0.
double rentalDepositOf(const bj::object &body)
{
    const bj::value *v = tandivo::json::member(body, "deposit");
    if (!v || v->is_null())
        return 0;
    const std::optional<double> n = tandivo::json::numberOf(*v);
    if (!n || *n < 0)
        throw Refusal(400, "\"deposit\" must be a number of 0 or more.");
    return roundCents(*n);
}

// Gives null for a rental without a customer and refuses an unknown id. The name is copied into
// the order, so renaming the customer later leaves the order as it was.
bj::value rentalCustomerOf(StandinStore &s, const bj::object &body)
{
    const std::string id = textMember(body, "customerId").value_or("");
    if (id.empty())
        return nullptr;
    const std::optional<bj::object> c = s.record(kRentalCustomerKind, id);
    if (!c)
        throw Refusal(400, "No such customer.");
    return bj::object{{"id", id}, {"name", textMember(*c, "name").value_or("")}};
}

bj::object takeRental(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::string pickup = textMember(body, "pickupDate").value_or("");
    const std::string back = textMember(body, "returnDate").value_or("");
    const std::optional<int64_t> from = instantOf(pickup);
    const std::optional<int64_t> to = instantOf(back);
    if (!from || !to)
        throw Refusal(400, "\"pickupDate\" and \"returnDate\" must be times.");
    // This compares exact moments, so a return later on the same day is accepted; rentalDays then
    // charges it as one day.
    if (*to <= *from)
        throw Refusal(400, "The return must come after the pick-up.");
    const int64_t days = rentalDays(pickup, back);
    const bj::value *sentLines = tandivo::json::member(body, "lines");
    if (!sentLines || !sentLines->is_array() || sentLines->as_array().empty())
        throw Refusal(400, "Add at least one item.");

    // Each item's quantity summed over its lines, checked once against what is free.
    std::map<std::string, int64_t> asked;
    // Keeps each product after its first read, so that further lines of it need no second lookup
    // and the refusal below can name it.
    std::map<std::string, bj::object> products;
    bj::array lines;
    double total = 0;
    for (const bj::value &sent : sentLines->as_array()) {
        if (!sent.is_object())
            throw Refusal(400, "Each line must be an object.");
        const std::string productId = textMember(sent.as_object(), "productId").value_or("");
        const bj::value *q = tandivo::json::member(sent.as_object(), "quantity");
        const std::optional<double> quantity = q ? tandivo::json::numberOf(*q) : std::nullopt;
        // Fractions are refused before the casts to a whole number below, which would otherwise
        // cut 1.5 down to 1.
        if (!quantity || *quantity < 1 || std::floor(*quantity) != *quantity)
            throw Refusal(400, "\"quantity\" must be a whole number of 1 or more.");
        if (!products.contains(productId))
            products[productId] = rentableProduct(s, productId);
        const bj::object &product = products[productId];
        asked[productId] += int64_t(*quantity);
        const double daily = tandivo::json::numberOr(product, "rentalPricePerDay", 0);
        // Daily price times quantity times days, rounded per line so that the total adds up the
        // line totals as shown: 250 a day for 2 units over 3 days is 1500.
        const double lineTotal = roundCents(daily * *quantity * double(days));
        total += lineTotal;
        lines.push_back(bj::object{{"productId", productId},
                                   {"description", textMember(product, "name").value_or("")},
                                   {"quantity", int64_t(*quantity)},
                                   {"days", days},
                                   {"dailyPrice", daily},
                                   {"lineTotal", lineTotal}});
    }
    // Checked after the loop because lines of one product share its units: with 4 free, two lines
    // of 3 would each pass alone, but their sum of 6 is refused. The new order is not saved yet,
    // so it does not count against itself.
    for (const auto &[productId, quantity] : asked) {
        const int64_t free = unitsFree(s, productId, pickup, back);
        if (quantity > free)
            throw Refusal(409, "Only " + std::to_string(std::max<int64_t>(free, 0)) + " of " +
                                   textMember(products[productId], "name").value_or("") +
                                   " free for these dates.");
    }
    // Taken after the line and stock checks, so an order refused by those uses up no number.
    const int64_t n = nextRentalNumber(s);
    bj::object order{{"id", "rental-" + std::to_string(n)},
                     {"orderNo", rentalOrderNumber(n)},
                     {"status", "RESERVED"},
                     {"customer", rentalCustomerOf(s, body)},
                     {"pickupDate", pickup},
                     {"returnDate", back},
                     {"days", days},
                     {"lines", std::move(lines)},
                     {"total", roundCents(total)},
                     {"deposit", rentalDepositOf(body)},
                     {"changeUuids", bj::array{}},
                     {"createdAt", isoUtc(nowSeconds())},
                     {"user", recordedBy(caller)}};
    s.putRecord(kRentalOrderKind, order);
    return order;
}

// Tells whether a move with this id is already on the order. An empty id matches nothing, so a
// move sent without one is judged by the status alone.
bool appliedBefore(const bj::object &order, const std::string &uuid)
{
    if (uuid.empty())
        return false;
    if (const bj::value *done = tandivo::json::member(order, "changeUuids"); done && done->is_array())
        for (const bj::value &u : done->as_array())
            if (u.is_string() && u.get_string() == uuid)
                return true;
    return false;
}

} // namespace

int64_t rentalDays(std::string_view pickupText, std::string_view returnText)
{
    const QDate from = rentalDayOf(pickupText);
    const QDate to = rentalDayOf(returnText);
    if (!from.isValid() || !to.isValid())
        return 0;
    // Counts from local day to local day, so the 1st to the 4th is 3 days whatever the hours, and
    // the same day counts as 1. Unreadable dates give 0 above, which sets them apart from any real
    // rental.
    return std::clamp<int64_t>(from.daysTo(to), 1, 100000);
}

int64_t unitsFree(StandinStore &s, std::string_view productId, std::string_view fromText,
                  std::string_view toText)
{
    const bj::object product = rentableProduct(s, productId);
    const std::optional<RentalSpan> span = rentalSpanOf(fromText, toText);
    if (!span)
        throw Refusal(400, "\"from\" and \"to\" must be times.");
    // A product without "rentalUnits" counts as one unit. The result can be negative, as when the
    // units are lowered to 2 while 3 are out, which is why takeRental shows at least 0 in its
    // message.
    return tandivo::json::wholeOr(product, "rentalUnits", 1) - unitsHeld(s, productId, *span);
}

const DocumentKind &rentalOrderKind()
{
    static const DocumentKind kind{
        .entity = "rental_order",
        .path = "/rentals",
        .recordKind = kRentalOrderKind,
        .apply = takeRental,
    };
    return kind;
}

bj::object moveRental(StandinStore &s, std::string_view id, std::string_view verb, const bj::object &body)
{
    std::optional<bj::object> found = s.record(kRentalOrderKind, id);
    if (!found)
        throw Refusal(404, "Not found.");
    bj::object order = std::move(*found);
    const std::string uuid = textMember(body, "clientUuid").value_or("");
    // Tested before the status, so a move sent twice returns the order as it now stands. Otherwise
    // a repeated pick-up would find PICKED_UP and be refused with 409.
    if (appliedBefore(order, uuid))
        return order;
    const std::string status = rentalStatus(order);
    // Stays empty unless the verb fits the present status; a returned or cancelled order has no
    // way on, so any new move of it is refused.
    std::string next;
    if (verb == "pickup" && status == "RESERVED")
        next = "PICKED_UP";
    else if (verb == "return" && status == "PICKED_UP")
        next = "RETURNED";
    else if (verb == "cancel" && (status == "RESERVED" || status == "PICKED_UP"))
        next = "CANCELLED";
    if (next.empty())
        throw Refusal(409, "A rental that is " + status + " cannot be given that move.");
    order["status"] = next;
    // Each move stamps a member of its own, so an order picked up and then returned keeps both
    // times.
    order[next == "PICKED_UP" ? "pickedUpAt" : next == "RETURNED" ? "returnedAt" : "cancelledAt"] =
        isoUtc(nowSeconds());
    if (!uuid.empty()) {
        // Indexing adds a null member when the order has none, so the value is made an array
        // before the id is added. The reference lets the array be changed in place.
        bj::value &done = order["changeUuids"];
        if (!done.is_array())
            done = bj::array{};
        done.as_array().push_back(bj::string(uuid));
    }
    // The new status and the move's id are saved in the same record, so a repeat finds both or
    // neither.
    s.putRecord(kRentalOrderKind, order);
    return order;
}

// Works on its own copy, so neither the "overdue" flag nor the loss of the move ids reaches the
// stored order. Overdue means picked up and past the return moment; an order due exactly now is
// not overdue yet.
bj::object shownRental(bj::object order, int64_t now)
{
    const std::optional<int64_t> due = instantOf(textMember(order, "returnDate").value_or(""));
    order["overdue"] = rentalStatus(order) == "PICKED_UP" && due && *due < now;
    order.stable_erase("changeUuids");
    return order;
}

void ensureDemoRentals(StandinStore &s)
{
    // For another type of business this returns without setting the mark, so the items are still
    // added if the business becomes a rental one later.
    if (s.meta("demo-rentals") ||
        lowerText(textMember(s.settings(), "businessType").value_or("")) != "rental")
        return;
    struct Item
    {
        const char *id, *sku, *name;
        double daily;
        int64_t units;
    };
    const Item items[] = {{"rent-demo-chairs", "RENT-CHAIR", "Banquet chair", 5, 120},
                          {"rent-demo-tent", "RENT-TENT", "Canopy tent 6x6", 250, 4},
                          {"rent-demo-speaker", "RENT-SPK", "PA speaker set", 180, 2}};
    for (const Item &i : items) {
        // The ids are fixed, so a product already stored under one of them is kept as it is and
        // not written over.
        if (s.record(kRentalProductKind, i.id))
            continue;
        bj::object p = newProductRecord(i.id, i.sku, i.name, i.daily, 0, "SERVICE");
        // Without this flag rentableProduct would refuse the item; the price and units set with it
        // are what takeRental and unitsFree read.
        p["canRent"] = true;
        p["rentalPricePerDay"] = i.daily;
        p["rentalUnits"] = i.units;
        s.putRecord(kRentalProductKind, p);
    }
    // Set after the items are stored; from then on a demo item that is deleted is not put back.
    s.setMeta("demo-rentals", "1");
}

} // namespace tandivo::standin
