// The demo of a manufacturing business (--business manufacturing): a bakery
// that makes the demo's loaves from flour, sugar, yeast, margarine and salt.
#include "json_members.h"
#include "product_records.h"
#include "production_runs.h"
#include "text_rules.h"

#include <string>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Record kind that holds a single marker with the id "seeded"; it keeps a second call from adding
// the demo again.
constexpr std::string_view kManufacturingState = "manufacturing_state";
constexpr int64_t kDay = 24 * 3600;

struct Material
{
    const char *id;
    const char *sku;
    const char *name;
    double cost;
    double onHand;
};

// Quantities and costs are per kilogram, since seed() gives these products the unit "kg". The
// recipes refer to them by id, so an id changed here has to be changed there.
constexpr Material kMaterials[] = {
    {"mat-flour", "RAW-001", "Wheat Flour", 9.50, 800},
    {"mat-sugar", "RAW-002", "Granulated Sugar", 12.00, 120},
    {"mat-yeast", "RAW-003", "Instant Yeast", 60.00, 15},
    {"mat-margarine", "RAW-004", "Baking Margarine", 35.00, 60},
    {"mat-salt", "RAW-005", "Table Salt", 4.00, 40},
};

bj::object recipe(std::string_view id, std::string_view productId, std::string_view name, double yield,
                  bool active, std::initializer_list<std::pair<const char *, double>> items)
{
    bj::array lines;
    for (const auto &[material, quantity] : items)
        lines.push_back(bj::object{{"productId", material}, {"quantity", quantity}});
    return bj::object{{"id", id},     {"productId", productId}, {"name", name},
                      {"outputQty", yield}, {"active", active}, {"items", std::move(lines)}};
}

// Builds the same kind of body that newDraftRun reads, stores the resulting run and returns it, so
// that the caller can use the id it was given. A null batch leaves "batchNo" out of the body
// altogether.
bj::object draft(StandinStore &s, std::string_view productId, std::string_view recipeId, double planned,
                 double good, double wasted, double labour, double overhead, const char *batch, int64_t at)
{
    bj::object body{{"productId", productId}, {"recipeId", recipeId}, {"plannedQty", planned},
                    {"goodQty", good},        {"wasteQty", wasted},   {"labourCost", labour},
                    {"overheadCost", overhead}};
    if (batch)
        body["batchNo"] = batch;
    bj::object run = newDraftRun(s, body, at);
    s.putRecord(kRunKind, run);
    return run;
}

// Prefers the stored admin. If that user is gone, a caller with the same id is made up, so the
// runs can still be completed in somebody's name.
Caller demoManager(StandinStore &s)
{
    const std::optional<UserRecord> admin = s.userById("user-admin");
    if (admin)
        return {admin->id, admin->json};
    return {"user-admin", bj::object{{"id", "user-admin"}, {"name", "Owner"}, {"role", "ADMIN"},
                                     {"branchId", "br-accra"}}};
}

void seed(StandinStore &s)
{
    for (const Material &m : kMaterials) {
        // The selling price is the cost plus 20 percent: flour at 9.50 gets 11.40.
        bj::object p = newProductRecord(m.id, m.sku, m.name, m.cost * 1.2, m.cost, "STOCK");
        p["unit"] = "kg";
        p["isIngredient"] = true;
        s.putRecord("product", p);
        // Each branch receives the full quantity, not a share: with two branches there are 800 kg
        // of flour in each.
        for (const bj::value &b : s.records("branch"))
            s.putStockItem(newStockItem(textMember(b.as_object(), "id").value_or(""), p, std::nullopt, m.onHand));
    }
    // The loaves of the demo's bakery shelf.
    const std::string white = "prod-025";
    const std::string sweet = "prod-026";
    // The ids depend on the order of demoItems(). If either loaf is missing, the materials stay in
    // the store but no recipes or runs are added, and the marker set before prevents another try.
    if (!s.record("product", white) || !s.record("product", sweet))
        return;
    // The quantities are for the whole output of 40 loaves: 20 kg of flour make 0.5 kg a loaf.
    s.putRecord(kRecipeKind, recipe("recipe-white", white, "White loaf mix", 40, true,
                                    {{"mat-flour", 20}, {"mat-sugar", 1.5}, {"mat-yeast", 0.3},
                                     {"mat-margarine", 2}, {"mat-salt", 0.4}}));
    s.putRecord(kRecipeKind, recipe("recipe-sweet", sweet, "Sweet loaf mix", 40, true,
                                    {{"mat-flour", 18}, {"mat-sugar", 4}, {"mat-yeast", 0.3}, {"mat-margarine", 2.5}}));
    // Inactive, so the white loaf has two recipes of which one is active.
    s.putRecord(kRecipeKind, recipe("recipe-white-old", white, "White loaf (old mix)", 30, false,
                                    {{"mat-flour", 16}, {"mat-sugar", 1}, {"mat-yeast", 0.25}}));

    // Runs of the last days, completed as a manager completes them.
    const Caller manager = demoManager(s);
    const int64_t now = nowSeconds();
    // The planned 80 loaves split into 78 good and 2 wasted ones; the run is dated two days back.
    const bj::object earlier = draft(s, white, "recipe-white", 80, 78, 2, 60, 25, "WL-0301", now - 2 * kDay);
    completeRun(s, manager, textMember(earlier, "id").value_or(""), "demo-run-1-complete");
    const bj::object today = draft(s, sweet, "recipe-sweet", 40, 38, 2, 30, 12, "SL-0305", now - 3600);
    completeRun(s, manager, textMember(today, "id").value_or(""), "demo-run-2-complete");
    // draft() has already stored this run; it is put again under the same id with the changed
    // status.
    bj::object cancelled = draft(s, white, "recipe-white", 40, 0, 0, 0, 0, nullptr, now - kDay);
    cancelled["status"] = "CANCELLED";
    s.putRecord(kRunKind, cancelled);
    // Left as a draft, with nothing produced yet, so the demo also has an open run.
    draft(s, white, "recipe-white", 120, 0, 0, 90, 30, nullptr, now - 600);
}

} // namespace

void seedDemoManufacturing(SharedStore &store)
{
    // The check, the marker and the demo records share one transaction, so the test for the marker
    // and its writing are not separate store operations.
    store.transaction([](StandinStore &s) {
        if (s.record(kManufacturingState, "seeded"))
            return;
        // Compared in lower case, because the settings may hold "Manufacturing" or
        // "manufacturing". Returning before the marker is written matters: a shop switched to
        // manufacturing later still gets the demo on the next call.
        if (lowerText(textMember(s.settings(), "businessType").value_or("")) != "manufacturing")
            return;
        s.putRecord(kManufacturingState, bj::object{{"id", "seeded"}});
        seed(s);
    });
}

} // namespace tandivo::standin
