/*
 * Makes goods from materials: it checks recipes, drafts production runs, and moves stock when a
 * run is completed or cancelled. newDraftRun builds a run that touches no stock; complete takes
 * the recipe's materials out, puts the good units in and writes costs and inputs onto the run;
 * cancel reads those inputs to undo the moves. Both are handed out as the apply step of a document
 * kind, and completeRun sends its completion through receiveDocument in the same way. Bad input or
 * a wrong status throws a Refusal with an HTTP status, and in both steps these checks come before
 * the first stock move.
 */
#include "production_runs.h"

#include "json_members.h"
#include "product_cost.h"
#include "product_records.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"
#include "core/quantities.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Holds a single record, "next", with the number the next run will get.
constexpr std::string_view kRunNumbers = "production_numbers";

// A missing figure counts as 0.
double numberIn(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

std::string nameOf(const bj::object &record)
{
    return textMember(record, "name").value_or("");
}

// For products that must exist: an unknown id ends the request with 400, naming the id.
bj::object productNamed(StandinStore &s, const std::string &id)
{
    const std::optional<bj::object> product = s.record("product", id);
    if (!product)
        throw Refusal(400, "There is no product " + id + ".");
    return *product;
}

// A figure sent: a number of 0 or more.
double figureIn(const bj::object &body, std::string_view key, std::string_view what)
{
    const bj::value *v = body.if_contains(key);
    // Leaving a figure out, or sending null, means 0. A value that is no number, or one below 0,
    // is refused and not taken as 0.
    if (!v || v->is_null())
        return 0;
    const std::optional<double> n = tandivo::json::numberOf(*v);
    if (!n || *n < 0)
        throw Refusal(400, std::string(what) + " must be a number of 0 or more.");
    return *n;
}

// The first call finds no record, gives 1 and stores 2. It reads and then writes, so two calls
// must not overlap on the same store or both would get the same number.
int64_t nextRunNumber(StandinStore &s)
{
    bj::object state = s.record(kRunNumbers, "next").value_or(bj::object{{"id", "next"}});
    const int64_t n = tandivo::json::wholeOr(state, "run", 1);
    state["run"] = n + 1;
    s.putRecord(kRunNumbers, state);
    return n;
}

std::string runName(const bj::object &run)
{
    return textMember(run, "runNo").value_or("The run");
}

// A body without a run id looks up the empty id and ends in the same 404 as an unknown one.
bj::object runOf(StandinStore &s, const bj::object &body)
{
    const std::string id = textMember(body, "runId").value_or("");
    const std::optional<bj::object> run = s.record(kRunKind, id);
    if (!run)
        throw Refusal(404, "No such production run.");
    return *run;
}

// Adds `delta` of the product at the branch, making its stock item when it has none.
void moveStock(StandinStore &s, const std::string &branchId, const bj::object &product, double delta)
{
    const std::string id = textMember(product, "id").value_or("");
    // The new item starts at the change itself, so a material used before it was ever stocked
    // begins below 0: using 5 leaves -5.
    if (!s.adjustStock(branchId, id, std::nullopt, delta))
        s.putStockItem(newStockItem(branchId, product, std::nullopt, delta));
}

// Only a setting of false forbids it; a missing setting, or one that is not a boolean, allows it.
bool negativeStockAllowed(StandinStore &s)
{
    const bj::object settings = s.settings(); // a copy: the member must outlive the look-up
    const bj::value *allowed = settings.if_contains("allowNegativeStock");
    return !allowed || !allowed->is_bool() || allowed->get_bool();
}

// Works in two passes. The first finds the recipe's materials and checks them all, the second
// moves the stock and adds up the cost.
bj::object complete(StandinStore &s, const Caller &caller, const bj::object &body)
{
    bj::object run = runOf(s, body);
    const std::string status = textMember(run, "status").value_or("DRAFT");
    // Stops a second completion, which would use the materials and add the output again. A run
    // without a status counts as a draft.
    if (status != "DRAFT")
        throw Refusal(409, runName(run) + " is " + status + ": only a draft is completed.");
    const double good = numberIn(run, "goodQty");
    const double wasted = numberIn(run, "wasteQty");
    // The unit cost is divided by the good units, so there must be some. Written this way the test
    // refuses a NaN as well.
    if (!(good > 0))
        throw Refusal(409, runName(run) + " has no good units: record what was made before completing it.");
    const std::string branchId = branchFor(s, caller.branchId());
    const bj::object finished = productNamed(s, textMember(run, "productId").value_or(""));

    // The recipe's materials for everything made, good and wasted.
    struct Use
    {
        bj::object product;
        double quantity;
        double unitCost;
    };
    // Collected before anything is moved, so that a shortage found at the last material leaves the
    // earlier ones untouched. A run without a recipe uses no materials, and its cost is labour and
    // overhead alone.
    std::vector<Use> uses;
    if (const std::optional<std::string> recipeId = textMember(run, "recipeId")) {
        const std::optional<bj::object> recipe = s.record(kRecipeKind, *recipeId);
        if (!recipe)
            throw Refusal(409, "The recipe of " + runName(run) + " is gone.");
        // The yield is what one batch of the recipe makes; the quantities below are divided by it,
        // so 0 cannot pass.
        const double yield = numberIn(*recipe, "outputQty");
        if (!(yield > 0))
            throw Refusal(409, "The recipe of " + runName(run) + " yields nothing.");
        for (const bj::value &i : recipe->at("items").as_array()) {
            const bj::object &item = i.as_object();
            const bj::object product = productNamed(s, textMember(item, "productId").value_or(""));
            // Wasted units used materials too. With 4 of a material for a yield of 10, a run of 45
            // good and 5 wasted units needs 4 * 50 / 10 = 20.
            const double quantity = tandivo::roundQty(numberIn(item, "quantity") * (good + wasted) / yield);
            const std::string id = textMember(product, "id").value_or("");
            // A material with no stock item at the branch counts as 0 on hand.
            if (!negativeStockAllowed(s) && s.stockQuantity(branchId, id, std::nullopt).value_or(0) < quantity)
                throw Refusal(409, "Not enough " + nameOf(product) + " on hand for " + runName(run) + ".");
            // The cost is read now and kept on the run, so later price changes do not alter what
            // this run cost. A product without a known cost counts as 0.
            uses.push_back({product, quantity, productUnitCost(s, id).value_or(0)});
        }
    }
    double materialCost = 0;
    bj::array inputs;
    for (const Use &u : uses) {
        moveStock(s, branchId, u.product, -u.quantity);
        materialCost += u.quantity * u.unitCost;
        // Name and unit are copied onto the run, so it can still be shown after the product was
        // renamed or removed.
        bj::object shown{{"name", u.product.at("name")}};
        shown["unit"] = u.product.contains("unit") ? u.product.at("unit") : bj::value(nullptr);
        inputs.push_back(bj::object{{"productId", u.product.at("id")},
                                    {"product", std::move(shown)},
                                    {"quantity", u.quantity},
                                    {"unitCost", u.unitCost}});
    }
    // Only the good units reach the shelf; the wasted ones show up as a higher cost per unit.
    moveStock(s, branchId, finished, good);
    materialCost = tandivo::roundCents(materialCost);
    // Materials of 100, labour of 30 and overhead of 20 over 45 good units give 150 / 45, stored
    // as 3.33.
    const double total = materialCost + numberIn(run, "labourCost") + numberIn(run, "overheadCost");
    run["status"] = "COMPLETED";
    // Kept so that a cancellation works on the branch where the stock was moved, whoever asks for
    // it.
    run["branchId"] = branchId;
    run["inputs"] = std::move(inputs);
    run["materialCost"] = materialCost;
    run["unitCost"] = tandivo::roundCents(total / good);
    run["completedAt"] = isoUtc(nowSeconds());
    run["completedBy"] = recordedBy(caller);
    s.putRecord(kRunKind, run);
    return run;
}

// A draft moved no stock, so cancelling it changes only the record. A completed run first has its
// stock moves reversed, and a run that is already cancelled is refused, so nothing is reversed
// twice.
bj::object cancel(StandinStore &s, const Caller &caller, const bj::object &body)
{
    bj::object run = runOf(s, body);
    const std::string status = textMember(run, "status").value_or("DRAFT");
    if (status == "CANCELLED")
        throw Refusal(409, runName(run) + " is cancelled already.");
    if (status == "COMPLETED") {
        // The output comes back off the shelf, so it must still be there.
        const std::string branchId = textMember(run, "branchId").value_or(branchFor(s, caller.branchId()));
        const bj::object finished = productNamed(s, textMember(run, "productId").value_or(""));
        const double good = numberIn(run, "goodQty");
        const double onHand =
            s.stockQuantity(branchId, textMember(finished, "id").value_or(""), std::nullopt).value_or(0);
        // The small margin absorbs floating-point remainders, so that 9.9999999999 on hand is
        // enough for 10. This check holds even where the settings allow negative stock.
        if (onHand + 1e-9 < good)
            throw Refusal(409, "Only " + tandivo::json::textForm(bj::value(onHand)).toStdString() + " of the " +
                                   tandivo::json::textForm(bj::value(good)).toStdString() + " " + nameOf(finished) +
                                   " made by " + runName(run) +
                                   " are still on hand (the rest were sold): it cannot be cancelled.");
        moveStock(s, branchId, finished, -good);
        // Gives back the quantities noted at completion and not those of the recipe, which may
        // have changed since.
        for (const bj::value &i : run.at("inputs").as_array()) {
            const bj::object &input = i.as_object();
            const std::optional<bj::object> material = s.record("product", textMember(input, "productId").value_or(""));
            // A material whose product record is gone is passed over, so it does not block the
            // cancellation.
            if (material)
                moveStock(s, branchId, *material, numberIn(input, "quantity"));
        }
    }
    // Inputs and costs stay on the record, which still shows what the run had used.
    run["status"] = "CANCELLED";
    run["cancelledAt"] = isoUtc(nowSeconds());
    s.putRecord(kRunKind, run);
    return run;
}

} // namespace

// Uses the time zone of the process. localtime_r fills a buffer of the caller, so threads do not
// share one, and the text takes 19 characters of the 32.
std::string localTimeText(int64_t seconds)
{
    const std::time_t t = std::time_t(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The stored recipe refers to products by id alone; this adds their names, units and costs to a
// copy for the answer. A product that no longer exists is shown as null, while its line stays.
bj::object servedRecipe(StandinStore &s, const bj::object &recipe)
{
    bj::object out = recipe;
    const std::optional<bj::object> finished = s.record("product", textMember(recipe, "productId").value_or(""));
    out["product"] = finished ? bj::value(bj::object{{"id", finished->at("id")}, {"name", finished->at("name")}})
                              : bj::value(nullptr);
    bj::array items;
    for (const bj::value &i : recipe.at("items").as_array()) {
        bj::object item = i.as_object();
        const std::string id = textMember(item, "productId").value_or("");
        if (const std::optional<bj::object> material = s.record("product", id)) {
            bj::object shown{{"name", material->at("name")}};
            shown["unit"] = material->contains("unit") ? material->at("unit") : bj::value(nullptr);
            // The cost as of this call, unlike the unit cost in a completed run's inputs, which
            // stays as it was.
            shown["costPrice"] = productUnitCost(s, id).value_or(0);
            item["product"] = std::move(shown);
        } else {
            item["product"] = nullptr;
        }
        items.push_back(std::move(item));
    }
    out["items"] = std::move(items);
    return out;
}

// Checks what was sent and builds the record without saving it, which is left to the caller. Only
// the members read here are kept.
bj::object recipeRecord(StandinStore &s, const bj::object &body, const std::string &id, bool active)
{
    const std::string productId = textMember(body, "productId").value_or("");
    if (productId.empty() || !s.record("product", productId))
        throw Refusal(400, "Choose what this recipe makes.");
    const bj::value *yield = body.if_contains("outputQty");
    const std::optional<double> outputQty = yield ? tandivo::json::numberOf(*yield) : std::nullopt;
    // Required and above 0, because completing a run divides by it.
    if (!outputQty || !(*outputQty > 0))
        throw Refusal(400, "A recipe yields more than 0.");
    const bj::value *items = body.if_contains("items");
    if (!items || !items->is_array() || items->as_array().empty())
        throw Refusal(400, "Add at least one material.");
    bj::array kept;
    for (const bj::value &v : items->as_array()) {
        if (!v.is_object())
            throw Refusal(400, "A material line must be an object.");
        const std::string materialId = textMember(v.as_object(), "productId").value_or("");
        if (!s.record("product", materialId))
            throw Refusal(400, "There is no product " + materialId + ".");
        // A missing quantity comes back as 0 and is then refused by the next test, so each line
        // must state one.
        const double quantity = figureIn(v.as_object(), "quantity", "A material's quantity");
        if (!(quantity > 0))
            throw Refusal(400, "A material's quantity must be above 0.");
        kept.push_back(bj::object{{"productId", materialId}, {"quantity", quantity}});
    }
    std::string name = trimmedText(textMember(body, "name").value_or(""));
    if (name.empty())
        name = "Standard mix";
    return bj::object{{"id", id},
                      {"productId", productId},
                      {"name", name},
                      {"outputQty", *outputQty},
                      {"active", active},
                      {"items", std::move(kept)}};
}

// Builds a draft and returns it unsaved, though the run number is already used up in the store.
// Costs stay at 0 and the inputs empty until the run is completed.
bj::object newDraftRun(StandinStore &s, const bj::object &body, int64_t at)
{
    const std::string productId = textMember(body, "productId").value_or("");
    if (productId.empty() || !s.record("product", productId))
        throw Refusal(400, "Choose what is being made.");
    const bj::object product = *s.record("product", productId);
    bj::value recipeId = nullptr;
    bj::value recipeName = nullptr;
    if (const std::optional<std::string> id = textMember(body, "recipeId")) {
        const std::optional<bj::object> recipe = s.record(kRecipeKind, *id);
        if (!recipe)
            throw Refusal(400, "There is no such recipe.");
        // Completing would otherwise use up the materials of one product and put another on the
        // shelf.
        if (textMember(*recipe, "productId").value_or("") != productId)
            throw Refusal(400, "That recipe makes another product.");
        recipeId = bj::value(*id);
        // The name is copied, so the run still shows it when the recipe is renamed later.
        recipeName = bj::object{{"name", recipe->at("name")}};
    }
    const bj::value *batch = body.if_contains("batchNo");
    if (batch && !batch->is_null() && !batch->is_string())
        throw Refusal(400, "A batch number is text.");
    // Taken after the checks above, so a draft they refuse leaves the counter as it was.
    const int64_t n = nextRunNumber(s);
    std::string runNo = std::to_string(n);
    // Pads to four digits: 7 becomes PR-0007, while 12345 stays whole. The test of the size keeps
    // the unsigned subtraction from wrapping round on longer numbers.
    runNo.insert(0, runNo.size() < 4 ? 4 - runNo.size() : 0, '0');
    // The same moment is written twice: the date in local time and the creation time in UTC.
    bj::object run{{"id", newRecordId("run-")},
                   {"runNo", "PR-" + runNo},
                   {"status", "DRAFT"},
                   {"date", localTimeText(at)},
                   {"createdAt", isoUtc(at)},
                   {"productId", productId},
                   {"product", bj::object{{"name", product.at("name")}}},
                   {"recipeId", recipeId},
                   {"recipe", recipeName},
                   {"plannedQty", figureIn(body, "plannedQty", "Planned")},
                   {"goodQty", figureIn(body, "goodQty", "Good units")},
                   {"wasteQty", figureIn(body, "wasteQty", "Wasted")},
                   {"labourCost", figureIn(body, "labourCost", "Labour cost")},
                   {"overheadCost", figureIn(body, "overheadCost", "Overhead")},
                   {"materialCost", 0.0},
                   {"unitCost", 0.0},
                   {"batchNo", batch && batch->is_string() ? *batch : bj::value(nullptr)},
                   {"notes", nullptr},
                   {"inputs", bj::array()}};
    return run;
}

// Lets other code complete a run as a document of the same kind, with the body that complete reads
// its run id from, so the same checks and stock moves apply.
bj::object completeRun(StandinStore &s, const Caller &caller, const std::string &runId, const std::string &clientUuid)
{
    return receiveDocument(s, runCompletionKind(), caller, bj::object{{"clientUuid", clientUuid}, {"runId", runId}}, "")
        .record;
}

// The apply step reads the run's id from the body, so the id in the path must reach it as runId.
DocumentKind runCompletionKind()
{
    return DocumentKind{.entity = "production_complete",
                        .path = "/manufacturing/runs/{id}/complete",
                        .recordKind = kRunKind,
                        .apply = complete};
}

// Shares the record kind with completion, as both steps change and return the same run.
DocumentKind runCancellationKind()
{
    return DocumentKind{.entity = "production_cancel",
                        .path = "/manufacturing/runs/{id}/cancel",
                        .recordKind = kRunKind,
                        .apply = cancel};
}

} // namespace tandivo::standin
