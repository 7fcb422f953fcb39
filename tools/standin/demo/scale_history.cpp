// The shop's history at shop size (demo_scale.h): a year of stock moved
// between its locations and the activity log of its users. Both are
// records of what already happened: the moves are received and the stock
// figures stand as the catalogue made them.
#include "audit_trail.h"
#include "demo_scale.h"
#include "json_members.h"
#include "text_rules.h"

#include <array>
#include <string>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr int64_t kHistoryDay = 24 * 3600;

// Within the past year, spread over the day.
int64_t historyMoment(size_t n)
{
    // The first term steps back one whole day for each n and the second shifts the time of day, so
    // n = 1 lands one day and 7 seconds ago and n = 365 is back in the last day, 2,555 seconds
    // ago. The result stays less than 365 days old and is not in the future, but a higher n does
    // not mean a later moment.
    return nowSeconds() - int64_t(n % 365) * kHistoryDay - int64_t(n * 7 % 86400);
}

// Numbers start at 1: the product choice below uses n - 1, which would wrap round for an unsigned
// 0.
void addStockMovements(StandinStore &s, size_t from, size_t to)
{
    const size_t products = scaledProducts(s);
    std::vector<std::string> branches;
    for (const bj::value &b : s.records("branch"))
        branches.push_back(textMember(b.as_object(), "id").value_or(""));
    // Both checks guard the arithmetic below: the product number is taken modulo products, and
    // with a single branch the source and destination would be the same.
    if (products == 0 || branches.size() < 2)
        return;
    for (size_t n = from; n <= to; ++n) {
        // Neighbours in the branch list are paired and the last wraps to the first: with three
        // branches, n = 4 moves from the second to the third and n = 5 from the third to the
        // first.
        const std::string &source = branches[n % branches.size()];
        const std::string &destination = branches[(n + 1) % branches.size()];
        const std::string at = isoUtc(historyMoment(n));
        const std::string number = std::to_string(n);
        // The step of 13 spreads consecutive moves over the products: with 100 products, n = 9
        // takes 8 * 13 % 100 + 1 = product 5. Creation and receipt share one time.
        s.putRecord("stock_movement",
                    bj::object{{"id", "mov-scale-" + number},
                               {"fromBranchId", source},
                               {"toBranchId", destination},
                               {"productId", scaleProductId((n - 1) * 13 % products + 1)},
                               {"variantId", nullptr},
                               {"quantity", double(1 + n % 12)},
                               {"reference", "TR-" + number},
                               {"status", "RECEIVED"},
                               {"clientUuid", "scale-movement-" + number},
                               {"createdAt", at},
                               {"receivedAt", at},
                               {"user", bj::object{{"id", "user-admin"}, {"name", "Owner"}}}});
    }
}

struct LoggedChange
{
    const char *action;
    const char *summary;
};

void addActivityLog(StandinStore &s, size_t from, size_t to)
{
    static const std::array<LoggedChange, 8> changes{{
        {"shift.open", "Opened a till shift"},
        {"shift.close", "Closed a till shift"},
        {"price.update", "Changed a product's price"},
        {"stock.adjust", "Adjusted stock"},
        {"sale.refund", "Refunded a sale"},
        {"product.create", "Added a product"},
        {"settings.update", "Changed the business settings"},
        {"user.update", "Changed a user's account or rights"},
    }};
    // Read once for the whole batch; if the store has no such user, a hand-made caller with the
    // same id stands in, so the log can still be written.
    const std::optional<UserRecord> admin = s.userById("user-admin");
    const Caller owner =
        admin ? Caller{admin->id, admin->json}
              : Caller{"user-admin", bj::object{{"id", "user-admin"}, {"name", "Owner"}, {"role", "ADMIN"}}};
    for (size_t n = from; n <= to; ++n) {
        // The eight changes take turns by number, so n = 10 gives index 2, the price change.
        const LoggedChange &c = changes[n % changes.size()];
        addAuditEntry(s, owner, c.action, c.summary, historyMoment(n));
    }
}

const ScaleFamilyRegistration kStockMovements{{.name = "stock_movements",
                                               .stage = ScaleStage::documents,
                                               .sizeFor = [](size_t products) { return products; },
                                               .grow = addStockMovements}};
// Two entries per product: 100,000 products make 200,000 log entries.
const ScaleFamilyRegistration kActivityLog{{.name = "activity_log",
                                            .stage = ScaleStage::ledger,
                                            .sizeFor = [](size_t products) { return products * 2; },
                                            .grow = addActivityLog}};

} // namespace

} // namespace tandivo::standin
