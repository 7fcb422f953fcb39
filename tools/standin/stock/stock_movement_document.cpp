// Stock movements between locations, posted straight (never uploaded from an
// outbox): once per "clientUuid". The service receives each at its
// destination as it is recorded (no screen of the application receives one):
// the goods go out of the source (when there is one; below zero only where
// the business allows it) and into the destination, once. A movement from a
// location to itself is refused. "/stock/movements/<id>/receive" receives one
// still in transit (kept from before).
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "stock_routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <cmath>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// ADMIN and MANAGER pass by role alone; for other roles the user's "canAdjustStock" flag decides.
// Recording and receiving both ask this first, before they look anything up.
bool mayMoveStock(const Caller &caller)
{
    return caller.role() == "ADMIN" || caller.role() == "MANAGER" ||
           tandivo::json::flagUnlessFalse(caller.user, "canAdjustStock");
}

// A product whose "variants" is missing or not a list has none, so recordMovement refuses a
// variant id sent for it. Entries that are not objects are passed over.
bool productHasVariant(const bj::object &product, std::string_view variantId)
{
    const bj::value *variants = product.if_contains("variants");
    if (!variants || !variants->is_array())
        return false;
    for (const bj::value &v : variants->get_array())
        if (v.is_object() && textMember(v.get_object(), "id") == std::optional<std::string>(variantId))
            return true;
    return false;
}

// Missing and null both mean none, but an empty string or another type is refused. Otherwise a
// malformed source would pass for a movement without a source, and goods would be added without
// being taken from anywhere.
std::optional<std::string> optionalText(const bj::object &body, std::string_view key, std::string_view what)
{
    const bj::value *v = body.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string() || v->get_string().empty())
        throw Refusal(400, std::string(what) + " must be an id or null.");
    return std::string(v->get_string());
}

// Declared ahead because recordMovement calls it, while its body stands below beside
// receiveMovement, the other caller.
void moveGoods(StandinStore &s, bj::object &movement);

// Every check on the request comes before the record is built, and moveGoods comes last. The
// returned object is the one moveGoods has changed and stored, so the caller gets it as RECEIVED,
// with "receivedAt".
bj::object recordMovement(StandinStore &s, const Caller &caller, const bj::object &body)
{
    if (!mayMoveStock(caller))
        throw Refusal(403, "You may not move stock.");
    const std::optional<std::string> from = optionalText(body, "fromBranchId", "\"fromBranchId\"");
    if (from && !s.record("branch", *from))
        throw Refusal(400, "Unknown source branch.");
    const std::string to = textMember(body, "toBranchId").value_or("");
    if (!s.record("branch", to))
        throw Refusal(400, "Unknown destination branch.");
    // An absent source never equals a string, so a movement without a source passes this test.
    if (from == to)
        throw Refusal(400, "A movement goes from one location to another: choose two different locations.");
    const std::optional<bj::object> product = s.record("product", textMember(body, "productId").value_or(""));
    if (!product)
        throw Refusal(400, "Unknown product.");
    const std::optional<std::string> variantId = optionalText(body, "variantId", "\"variantId\"");
    // Looked up in the product loaded above, so a variant id that belongs to another product is
    // refused.
    if (variantId && !productHasVariant(*product, *variantId))
        throw Refusal(400, "Unknown variant of this product.");
    const bj::value *q = body.if_contains("quantity");
    const std::optional<double> quantity = q ? tandivo::json::numberOf(*q) : std::nullopt;
    // The finite test is needed beside the sign test: NaN is not <= 0 and infinity is above 0, so
    // both would otherwise reach the stock.
    if (!quantity || !std::isfinite(*quantity) || *quantity <= 0)
        throw Refusal(400, "\"quantity\" must be a number above 0.");

    // IN_TRANSIT holds only until moveGoods below replaces it. A missing source or variant is
    // written as null, so the members are present in each record.
    bj::object movement{{"id", newRecordId("mov-")},
                        {"fromBranchId", from ? bj::value(*from) : bj::value(nullptr)},
                        {"toBranchId", to},
                        {"productId", product->at("id")},
                        {"variantId", variantId ? bj::value(*variantId) : bj::value(nullptr)},
                        {"quantity", *quantity},
                        {"reference", textMember(body, "reference").value_or("")},
                        {"status", "IN_TRANSIT"},
                        {"clientUuid", textMember(body, "clientUuid").value_or("")},
                        {"createdAt", isoUtc(nowSeconds())},
                        {"user", recordedBy(caller)}};
    // Received at its destination at once; a refusal here records nothing.
    moveGoods(s, movement);
    return movement;
}

// Hands recordMovement to receiveDocument, which the POST route calls. The name "stock_movement"
// is also the record type that moveGoods writes and the other routes read, so they must change
// together.
DocumentKind movementKind()
{
    return {"stock_movement", "/stock/movements", "stock_movement", recordMovement};
}

// Moves the goods of a movement in transit and marks it received; throws Refusal.
void moveGoods(StandinStore &s, bj::object &movement)
{
    // All values are read back from the movement, so one built a moment ago and one loaded from
    // the store take the same path.
    const std::string productId = textMember(movement, "productId").value_or("");
    const std::optional<std::string> variantId = textMember(movement, "variantId");
    const double quantity = tandivo::json::numberOf(movement.at("quantity")).value_or(0);
    if (const std::optional<std::string> from = textMember(movement, "fromBranchId")) {
        // A product with no stock on record at the source counts as 0 held. With 3 held and 5 to
        // move the result is -2, which is refused unless "allowNegativeStock" is set.
        const double held = s.stockQuantity(*from, productId, variantId).value_or(0);
        if (held - quantity < 0 && !tandivo::json::flagOr(s.settings(), "allowNegativeStock", false))
            throw Refusal(409, "The source does not hold that much any more.");
        // Still needed when negative stock is allowed: the test above then lets everything
        // through, and a source without a stock item to adjust is refused here. The destination is
        // not touched until the source has given up the goods.
        if (!s.adjustStock(*from, productId, variantId, -quantity))
            throw Refusal(409, "The source does not hold this product.");
    }
    const std::string to = textMember(movement, "toBranchId").value_or("");
    // Unlike the source, the destination may lack a stock item: one is created, starting at the
    // moved quantity. If the product record is gone, an object with only its id stands in for it.
    if (!s.adjustStock(to, productId, variantId, quantity)) {
        const std::optional<bj::object> product = s.record("product", productId);
        s.putStockItem(newStockItem(to, product.value_or(bj::object{{"id", productId}}), variantId, quantity));
    }
    // Marked once both sides have moved, then stored. This status is what makes receiveMovement
    // refuse a second receipt, which would move the goods twice.
    movement["status"] = "RECEIVED";
    movement["receivedAt"] = isoUtc(nowSeconds());
    s.putRecord("stock_movement", movement);
}

// Receives a movement still in transit; throws Refusal.
bj::object receiveMovement(StandinStore &s, const Caller &caller, const std::string &id)
{
    if (!mayMoveStock(caller))
        throw Refusal(403, "You may not move stock.");
    std::optional<bj::object> movement = s.record("stock_movement", id);
    if (!movement)
        throw Refusal(404, "Not found.");
    // Any status other than IN_TRANSIT is refused, a missing one included.
    if (textMember(*movement, "status") != std::optional<std::string>("IN_TRANSIT"))
        throw Refusal(409, "This movement was received already.");
    // Changes and stores the loaded copy, so the answer below shows the new status.
    moveGoods(s, *movement);
    return *movement;
}

} // namespace

void addMovementRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.post("/stock/movements", [&store](const Caller &caller, const httplib::Request &req,
                                             httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The movement must be an object.");
        if (!body)
            return;
        try {
            const DocumentKind kind = movementKind();
            // The check for a repeat and the movement itself share one transaction. A Refusal
            // passes out through it to the catch below, which turns it into the answer.
            const Received r = store.transaction(
                [&](StandinStore &s) { return receiveDocument(s, kind, caller, *body, ""); });
            // A repeat gets the record with 200, a new movement 201, so the sender can tell them
            // apart.
            sendJson(res, r.record, r.repeat ? 200 : 201);
        } catch (const Refusal &refusal) {
            sendError(res, refusal.status(), refusal.what());
        }
    });
    routes.get(
        "/stock/movements", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
            sendJson(res, store.transaction([](StandinStore &s) { return s.records("stock_movement"); }));
        });
    routes.post(R"(/stock/movements/([^/]+)/receive)",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    const std::string id = req.matches[1].str();
                    try {
                        const bj::object movement = store.transaction(
                            [&](StandinStore &s) { return receiveMovement(s, caller, id); });
                        sendJson(res, movement);
                    } catch (const Refusal &refusal) {
                        sendError(res, refusal.status(), refusal.what());
                    }
                });
}

} // namespace tandivo::standin
