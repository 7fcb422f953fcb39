// A hire shop at shop size (demo_scale.h): one generated product in a
// hundred is hired out (40 units at a daily price), and there is one rental
// order per five products (20,000 for a shop of 100,000): three years of
// hires, almost all returned or cancelled; the few still reserved or out
// take one unit each, so that every item stays free to book.
#include "demo_scale.h"
#include "json_members.h"
#include "rental_orders.h"
#include "routes.h"
#include "text_rules.h"

#include "core/money.h"

#include <string>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Used for the product numbers, the number of items and the items that orders pick from, so that
// these three agree.
constexpr size_t kRentEvery = 100;
constexpr int64_t kDay = 24 * 3600;
constexpr int64_t kRentalUnits = 40;

// The product hired out as rental item `n` (numbered from 1): the middle one of each hundred.
size_t rentalProductNumber(size_t n)
{
    // Item 1 is product 50 and item 2 is product 150. With one item per full hundred products, the
    // last number stays inside the product range.
    return n * kRentEvery - kRentEvery / 2;
}

// From 20 to 310 in steps of ten, repeating every 30 items. Orders call this too instead of
// reading the product, so their prices match the items'.
double dailyPriceOf(size_t n)
{
    return double(20 + n % 30 * 10);
}

void addRentalItems(StandinStore &s, size_t from, size_t to)
{
    for (size_t n = from; n <= to; ++n) {
        // The product is changed in a local object, so nothing reaches the store until putRecord;
        // a number without a product is skipped.
        std::optional<bj::object> product = s.record("product", scaleProductId(rentalProductNumber(n)));
        if (!product)
            continue;
        (*product)["canRent"] = true;
        (*product)["rentalPricePerDay"] = dailyPriceOf(n);
        (*product)["rentalUnits"] = kRentalUnits;
        s.putRecord("product", *product);
    }
}

std::string orderNumber(size_t n)
{
    std::string digits = std::to_string(n);
    if (digits.size() < 6)
        digits.insert(0, 6 - digits.size(), '0');
    return "RNT-G" + digits;
}

// Orders work out their items by number, in the same way as addRentalItems, and read the store
// only for the product's name.
void addRentalOrders(StandinStore &s, size_t from, size_t to)
{
    const size_t items = scaledProducts(s) / kRentEvery;
    const size_t customers = scaledProducts(s) / 2;
    // Without a rental item, the modulo that picks one below would divide by zero.
    if (items == 0)
        return;
    // Cut down to midnight UTC, so that every pickup falls at 09:00 UTC.
    const int64_t today = nowSeconds() / kDay * kDay;
    for (size_t n = from; n <= to; ++n) {
        // Newer orders have higher numbers; the newest reach a month ahead.
        const int64_t pickup = today + 30 * kDay - int64_t((to - n) % 1095) * kDay + 9 * 3600;
        const int64_t days = 1 + int64_t(n % 5);
        const int64_t back = pickup + days * kDay;
        const int64_t now = nowSeconds();
        // The order of the tests matters: a cancelled order stays cancelled whatever its dates,
        // and only then do pickup and return times, held against the clock, decide the rest.
        const std::string status = n % 9 == 2     ? "CANCELLED"
                                   : pickup > now ? "RESERVED"
                                   : back > now   ? "PICKED_UP"
                                                  : "RETURNED";
        bj::array lines;
        double total = 0;
        const size_t lineCount = status == "RETURNED" || status == "CANCELLED" ? 1 + n % 3 : 1;
        for (size_t k = 0; k < lineCount; ++k) {
            // Steps of 7 per order and 13 per line scatter the choice: with 1,000 items, order 203
            // starts at 1421 % 1000 + 1 = item 422. With few items, two lines may name the same
            // one.
            const size_t item = (n * 7 + k * 13) % items + 1;
            const std::optional<bj::object> product =
                s.record("product", scaleProductId(rentalProductNumber(item)));
            const double daily = dailyPriceOf(item);
            // Orders still reserved or out have one line and so take one unit; finished orders
            // with several lines take one to four of each.
            const int64_t quantity = lineCount == 1 ? 1 : int64_t(1 + (n + k) % 4);
            // Rounded per line, so the total is the sum of the amounts shown. The first line of
            // order 203 is 40 a day for 4 units over 4 days, 640.
            const double lineTotal = roundCents(daily * double(quantity) * double(days));
            total += lineTotal;
            lines.push_back(
                bj::object{{"productId", scaleProductId(rentalProductNumber(item))},
                           {"description", product ? textMember(*product, "name").value_or("") : ""},
                           {"quantity", quantity},
                           {"days", days},
                           {"dailyPrice", daily},
                           {"lineTotal", lineTotal}});
        }
        bj::value customer = nullptr;
        // Every fifth order has no customer, nor has any order when there are fewer than two
        // products.
        if (n % 5 != 0 && customers > 0) {
            // Runs from 1 to customers, never 0: order 7 in a shop with 50,000 customers belongs
            // to cust-s000008.
            std::string digits = std::to_string(n % customers + 1);
            digits.insert(0, digits.size() < 6 ? 6 - digits.size() : 0, '0');
            customer = bj::object{{"id", "cust-s" + digits}, {"name", "Customer " + digits}};
        }
        bj::object order{{"id", "rental-gen-" + std::to_string(n)},
                         {"orderNo", orderNumber(n)},
                         {"status", status},
                         {"customer", std::move(customer)},
                         {"pickupDate", isoUtc(pickup)},
                         {"returnDate", isoUtc(back)},
                         {"days", days},
                         {"lines", std::move(lines)},
                         {"total", roundCents(total)},
                         {"deposit", n % 3 == 0 ? 100.0 : 0.0},
                         {"changeUuids", bj::array{}},
                         {"createdAt", isoUtc(pickup - kDay * int64_t(1 + n % 10))},
                         {"user", nullptr}};
        // Each status carries just the times it has reached; a reserved order gets none of them.
        // Cancellation comes a day before pickup, which is not earlier than createdAt, set one to
        // ten days before it.
        if (status == "RETURNED") {
            order["pickedUpAt"] = isoUtc(pickup);
            order["returnedAt"] = isoUtc(back);
        } else if (status == "PICKED_UP") {
            order["pickedUpAt"] = isoUtc(pickup);
        } else if (status == "CANCELLED") {
            order["cancelledAt"] = isoUtc(pickup - kDay);
        }
        s.putRecord(kRentalOrderKind, order);
    }
}

const ScaleFamilyRegistration kRentalItems{{.name = "rental_items",
                                            .stage = ScaleStage::parties,
                                            .sizeFor = [](size_t products) { return products / kRentEvery; },
                                            .grow = addRentalItems}};
const ScaleFamilyRegistration kRentalOrders{{.name = "rental_orders",
                                             .stage = ScaleStage::documents,
                                             .sizeFor = [](size_t products) { return products / 5; },
                                             .grow = addRentalOrders}};

} // namespace

} // namespace tandivo::standin
