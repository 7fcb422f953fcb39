// Production runs at shop size (demo_scale.h): a year of a factory's runs
// over the generated products, completed (with three materials each, at
// their costs), drafts and cancelled ones, a fifth as many as products. Kept
// as history: they move no stock.
#include "demo_scale.h"
#include "production_runs.h"
#include "routes.h"
#include "text_rules.h"

#include "core/money.h"

#include <string>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr int64_t kRunDay = 24 * 3600;

// The run number doubles as the number of the product made, and the materials are the three
// products after it. With a fifth as many runs as products, n + 3 stays within the product
// numbers.
void addGeneratedRuns(StandinStore &s, size_t from, size_t to)
{
    // Read once, so that all runs of a batch are dated back from the same moment.
    const int64_t now = nowSeconds();
    for (size_t n = from; n <= to; ++n) {
        const std::string product = scaleProductId(n);
        // Between 20 and 199, so the unit cost further down never divides by zero.
        const double good = double(20 + n % 180);
        const double wasted = double(n % 9 == 0 ? 0 : n % 7);
        const double labour = double(40 + n % 60);
        const double overhead = double(10 + n % 25);
        // Of every ten runs, seven are completed (0 to 6), two are drafts (7 and 8) and one is
        // cancelled (9).
        const size_t kind = n % 10;
        const std::string status = kind < 7 ? "COMPLETED" : kind < 9 ? "DRAFT" : "CANCELLED";
        bj::array inputs;
        double materials = 0;
        // Other runs keep an empty input list and a material cost of zero.
        if (status == "COMPLETED") {
            for (size_t m = 1; m <= 3; ++m) {
                // For n = 10 the three materials are 16 at 11.50, 17 at 21.50 and 18 at 8.50,
                // together 702.50.
                const double quantity = double((n + m) % 40 + 5);
                const double unitCost = 1.5 + double((n * m) % 23);
                materials += quantity * unitCost;
                inputs.push_back(bj::object{{"productId", scaleProductId(n + m)},
                                            {"product", bj::object{{"name", "Material #" + std::to_string(n + m)},
                                                                   {"unit", "kg"}}},
                                            {"quantity", quantity},
                                            {"unitCost", unitCost}});
            }
        }
        materials = roundCents(materials);
        std::string number = std::to_string(n);
        // Pads to six digits, so 42 becomes 000042. The size test is needed because the
        // subtraction is unsigned and would wrap for longer numbers, which are kept whole.
        number.insert(0, number.size() < 6 ? 6 - number.size() : 0, '0');
        const int64_t at = now - int64_t(n % 365) * kRunDay - int64_t(n % 600);
        // The unit cost spreads materials, labour and overhead over the good units only, so waste
        // makes each one dearer: run 10 costs (702.50 + 50 + 20) / 30 = 25.75. The planned
        // quantity includes the waste, here 30 + 3, and is filled in for drafts and cancelled runs
        // too, whose good, waste and unit cost figures stay zero.
        s.putRecord(kRunKind,
                    bj::object{{"id", "scale-run-" + std::to_string(n)},
                               {"runNo", "GR-" + number},
                               {"status", status},
                               {"date", localTimeText(at)},
                               {"createdAt", isoUtc(at)},
                               {"productId", product},
                               {"product", bj::object{{"name", "Product #" + std::to_string(n)}}},
                               {"recipeId", nullptr},
                               {"recipe", nullptr},
                               {"plannedQty", good + wasted},
                               {"goodQty", status == "COMPLETED" ? good : 0.0},
                               {"wasteQty", status == "COMPLETED" ? wasted : 0.0},
                               {"labourCost", labour},
                               {"overheadCost", overhead},
                               {"materialCost", materials},
                               {"unitCost", status == "COMPLETED" ? roundCents((materials + labour + overhead) / good) : 0.0},
                               {"batchNo", n % 4 == 0 ? bj::value("GB-" + number) : bj::value(nullptr)},
                               {"notes", nullptr},
                               {"inputs", std::move(inputs)}});
    }
}

// One run for every five products, rounded down.
const ScaleFamilyRegistration kRuns{{.name = "production_runs",
                                     .stage = ScaleStage::documents,
                                     .sizeFor = [](size_t products) { return products / 5; },
                                     .grow = addGeneratedRuns}};

} // namespace

} // namespace tandivo::standin
