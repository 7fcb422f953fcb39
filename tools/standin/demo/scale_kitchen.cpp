// A restaurant's kitchen at shop size (demo_scale.h): one ticket per fifty
// products (2,000 for a shop of 100,000), the day's tickets of the main
// branch, a minute apart; all but the newest 200 served, those still at the
// pass sent, being prepared or ready, one or three items each, for the
// kitchen or the bar. Numbered apart from the tickets the till sends.
#include "demo_scale.h"
#include "json_members.h"
#include "restaurant_script.h"
#include "routes.h"
#include "text_rules.h"

#include <string>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr size_t kOpenTickets = 200;
constexpr int64_t kTicketNumbers = 900000;

void addKitchenTickets(StandinStore &s, size_t from, size_t to)
{
    std::string branch;
    for (const bj::value &b : s.records("branch")) {
        branch = textMember(b.as_object(), "id").value_or("");
        break;
    }
    const size_t products = scaledProducts(s);
    const int64_t now = nowSeconds();
    for (size_t n = from; n <= to; ++n) {
        const size_t fromNewest = to - n;
        const bool open = fromNewest < kOpenTickets;
        const char *status = !open ? "SERVED" : n % 3 == 0 ? "SENT" : n % 3 == 1 ? "PREPARING" : "READY";
        const bool bar = n % 4 == 0;
        bj::array items;
        for (size_t k = 0; k < 1 + n % 2 * 2; ++k) {
            const size_t product = products > 0 ? (n * 31 + k * 7) % products + 1 : 1;
            items.push_back(bj::object{{"productId", scaleProductId(product)},
                                       {"name", "Dish #" + std::to_string(product)},
                                       {"quantity", double(1 + (n + k) % 3)}});
        }
        bj::object ticket{{"id", "kt-gen-" + std::to_string(n)},
                          {"ticketNo", kTicketNumbers + int64_t(n)},
                          {"status", status},
                          {"createdAt", isoUtc(now - int64_t(fromNewest) * 60)},
                          {"serviceType", n % 5 == 0 ? "TAKEAWAY" : "DINE_IN"},
                          {"branchId", branch},
                          {"stationId", bar ? "bar" : "kitchen"},
                          {"stationName", bar ? "Bar" : "Kitchen"},
                          {"items", std::move(items)}};
        if (n % 5 != 0)
            ticket["tableName"] = "T" + std::to_string(1 + n % 30);
        s.putRecord(kTicketKind, ticket);
    }
}

const ScaleFamilyRegistration kKitchenTickets{{.name = "kitchen_tickets",
                                               .stage = ScaleStage::documents,
                                               .sizeFor = [](size_t products) { return products / 50; },
                                               .grow = addKitchenTickets}};

} // namespace

} // namespace tandivo::standin
