// Purchase orders: what a shop has asked a supplier for and awaits. An order
// is a "purchase" record with the status "ORDERED" (so the receipts list
// leaves it out) and its own "orderState": "OPEN" while goods are still due,
// then "DELIVERED" or "CANCELLED". Placing one ("/purchases/order") and each
// delivery against it ("/purchases/<id>/receive-order") are applied once per
// "clientUuid". A delivery is kept as a receipt of its own (the supplier's
// bill for what came), takes the order's carriage on the first delivery and
// as much of the deposits as it is worth.
#include "document_kinds.h"
#include "json_members.h"
#include "product_records.h"
#include "purchase_orders.h"
#include "purchases.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;
namespace tj = tandivo::json;

// An absent or null member gives nullopt, so each caller picks its own default with value_or. A
// value that is there but cannot be read as a finite number is refused with the caller's
// complaint.
std::optional<double> orderNumberAt(const bj::object &o, std::string_view key, const char *complaint)
{
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    const std::optional<double> n = tj::numberOf(*v);
    // NaN compares false with everything, so it would slip past a later test such as "below 0" and
    // end in the stored totals.
    if (!n || !std::isfinite(*n))
        throw Refusal(400, complaint);
    return n;
}

// The counter is kept in the store's metadata, and a missing one counts as 0, so the first order
// is "PO-0001". The new value is written back before it is used, so the next call moves on. The
// padding is a minimum width: 12345 gives "PO-12345".
std::string nextOrderNumber(StandinStore &s)
{
    const int next = std::stoi(s.meta("order-number").value_or("0")) + 1;
    s.setMeta("order-number", std::to_string(next));
    char text[24];
    std::snprintf(text, sizeof text, "PO-%04d", next);
    return text;
}

// Placing and editing an order both come through here. The whole record is returned because they
// copy its id and name into the order.
bj::object orderSupplier(StandinStore &s, const bj::object &body)
{
    const std::optional<bj::object> supplier = s.record("supplier", textMember(body, "supplierId").value_or(""));
    if (!supplier)
        throw Refusal(400, "Unknown supplier.");
    return *supplier;
}

// The order's lines from a body: known products, quantities above 0.
bj::array orderLines(StandinStore &s, const bj::object &body)
{
    // An edit reads its lines here as well, so it cannot leave an order without any.
    const bj::value *lines = body.if_contains("lines");
    if (!lines || !lines->is_array() || lines->get_array().empty())
        throw Refusal(400, "An order needs at least one line.");
    bj::array out;
    for (const bj::value &v : lines->get_array()) {
        const bj::object *l = v.if_object();
        // An entry that is not an object finds no product, so the check below refuses it too and
        // "l" can be dereferenced after it.
        const std::optional<bj::object> product =
            l ? s.record("product", textMember(*l, "productId").value_or("")) : std::nullopt;
        if (!product)
            throw Refusal(400, "Every line needs a known product.");
        const double quantity = orderNumberAt(*l, "quantity", "\"quantity\" must be a number.").value_or(0);
        if (!(quantity > 0))
            throw Refusal(400, "Every line needs a quantity above 0.");
        // A cost left out is kept as null, apart from a cost of 0. The totals count both as 0.
        const std::optional<double> cost = orderNumberAt(*l, "unitCost", "\"unitCost\" must be a number.");
        if (cost && *cost < 0)
            throw Refusal(400, "A unit cost cannot be below 0.");
        // Name and SKU are copied from the product as it stands now. "received" starts at 0, which
        // is why these lines may replace an order's own only while nothing has been delivered.
        out.push_back(bj::object{{"productId", product->at("id")},
                                 {"name", product->at("name")},
                                 {"sku", product->at("sku")},
                                 {"quantity", quantity},
                                 {"received", 0},
                                 {"outstanding", quantity},
                                 {"unitCost", cost ? bj::value(*cost) : bj::value(nullptr)}});
    }
    return out;
}

// Carriage is kept beside the order's total and is not added to it in refreshOrder; applyDelivery
// hands it to the first receipt.
double orderCarriage(const bj::object &body)
{
    const double c = orderNumberAt(body, "shippingCost", "\"shippingCost\" must be a number.").value_or(0);
    if (c < 0)
        throw Refusal(400, "Carriage cannot be below 0.");
    return c;
}

// A blank reference becomes null, and applyDelivery then leaves it off the receipt because it
// passes on strings only.
bj::value orderReference(const bj::object &body)
{
    const std::string r = trimmedText(textMember(body, "reference").value_or(""));
    return r.empty() ? bj::value(nullptr) : bj::value(r);
}

// A line without an agreed cost adds nothing to the order's value, though its quantity still keeps
// the order open.
double orderLineCost(const bj::object &line)
{
    return tj::numberOr(line, "unitCost", 0);
}

// Placing an order moves no stock and changes no product: "movements" stays empty, and goods come
// in through applyDelivery. The members that depend on the lines and payments are added by
// refreshOrder before the order is stored.
bj::object applyOrder(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const bj::object supplier = orderSupplier(s, body);
    std::string branchId = textMember(body, "branchId").value_or("");
    if (branchId.empty())
        branchId = branchFor(s, caller.branchId());
    // The branch is looked up whether the body named it or branchFor chose it.
    if (!s.record("branch", branchId))
        throw Refusal(400, "Unknown branch.");
    const std::optional<double> givenRate = orderNumberAt(body, "fxRate", "\"fxRate\" must be a number.");
    const std::string currency = foreignCurrencyOf(s, body);
    // A foreign order's costs mean nothing without the rate they were priced at.
    if (!givenRate && !currency.empty())
        throw Refusal(400, "An order in another currency needs its \"fxRate\".");
    // Only an order in the business currency can get here without a rate, and the default of 1
    // lets it pass. A rate that was sent must be above 0 even when it is then replaced by 1.
    if (!(givenRate.value_or(1) > 0))
        throw Refusal(400, "\"fxRate\" must be above 0.");
    // One in the business currency is held as such, at 1, whatever rate came
    // with it: every path that reads it back then agrees on its worth.
    const double fxRate = currency.empty() ? 1.0 : *givenRate;
    // "status" stays "ORDERED" for the order's whole life and only "orderState" moves. "paid" is
    // the deposits, and "depositApplied" is the part of them that deliveries have used.
    bj::object order{{"id", newRecordId("pur-")},
                     {"purchaseNo", nextOrderNumber(s)},
                     {"status", "ORDERED"},
                     {"orderState", "OPEN"},
                     {"replacesId", nullptr},
                     {"supplierId", supplier.at("id")},
                     {"supplier", bj::object{{"id", supplier.at("id")}, {"name", supplier.at("name")}}},
                     {"branchId", branchId},
                     {"reference", orderReference(body)},
                     {"currency", currency.empty() ? bj::value(nullptr) : bj::value(currency)},
                     {"fxRate", fxRate},
                     {"shippingCost", orderCarriage(body)},
                     {"paid", 0},
                     {"depositApplied", 0},
                     {"deliveries", bj::array()},
                     {"lines", orderLines(s, body)},
                     {"movements", bj::array()},
                     {"createdAt", isoUtc(nowSeconds())},
                     {"user", recordedBy(caller)},
                     {"clientUuid", body.at("clientUuid")}};
    // Needs "lines" and "deliveries" in place, since it reads both with at(), which throws when a
    // member is missing. Ten units at 5 with nothing paid give a total and a balance of 50.
    refreshOrder(order);
    s.putRecord(kPurchaseKind, order);
    return order;
}

// Receipts are records of the same kind, so the id of one must be turned away by its status as not
// found, while a closed order gets 409. The caller gets a copy: its changes count only once it
// puts the record back.
bj::object openOrder(StandinStore &s, const std::string &id)
{
    std::optional<bj::object> order = s.record(kPurchaseKind, id);
    if (!order || textMember(*order, "status").value_or("") != "ORDERED")
        throw Refusal(404, "Order not found.");
    if (!isOpenOrder(*order))
        throw Refusal(409, "This order is no longer open.");
    return *order;
}

// Goods of a delivery counted against the order's lines of that product,
// first line first; more than was due goes on the last of them.
void countDelivered(bj::array &lines, const std::string &productId, double quantity)
{
    // Remembers the last line of this product so that a surplus has somewhere to go. It stays null
    // when no line matches, and then nothing changes.
    bj::object *last = nullptr;
    for (bj::value &v : lines) {
        bj::object &l = v.as_object();
        if (textMember(l, "productId").value_or("") != productId)
            continue;
        last = &l;
        // A line that took a surplus earlier has received more than its quantity. Without the
        // floor at 0 its due would be negative and the next delivery would lower "received".
        const double due = std::max(0.0, tj::numberOr(l, "quantity", 0) - tj::numberOr(l, "received", 0));
        const double part = std::min(due, quantity);
        l["received"] = tj::numberOr(l, "received", 0) + part;
        quantity -= part;
    }
    // With lines of 5 and 3 for one product, a delivery of 10 puts 5 on the first and 3 on the
    // second, then the 2 left over on the second, which ends at 5 received.
    if (last && quantity > 0)
        (*last)["received"] = tj::numberOr(*last, "received", 0) + quantity;
}

// Builds a receipt body from the order and the lines sent, lets recordReceipt check it, move the
// stock and store the bill, then counts the goods and the deposit against the order. Branch,
// supplier, currency and rate come from the order, not from the body.
bj::object applyDelivery(StandinStore &s, const Caller &caller, const bj::object &body)
{
    bj::object order = openOrder(s, textMember(body, "purchaseId").value_or(""));
    // Refers into the local order, so what countDelivered changes below is stored with it at the
    // end.
    bj::array &orderLinesHeld = order.at("lines").as_array();
    const bj::value *sent = body.if_contains("lines");
    if (!sent || !sent->is_array() || sent->get_array().empty())
        throw Refusal(400, "A delivery needs at least one line.");
    double total = 0;
    for (const bj::value &v : sent->get_array()) {
        const bj::object *l = v.if_object();
        const std::string productId = l ? textMember(*l, "productId").value_or("") : "";
        const bool onOrder = std::any_of(orderLinesHeld.begin(), orderLinesHeld.end(), [&](const bj::value &o) {
            return textMember(o.as_object(), "productId").value_or("") == productId;
        });
        if (!onOrder)
            throw Refusal(400, "A product that is not on this order cannot be received against it.");
        // The goods' value is needed before the receipt exists, because the deposit's share goes
        // into the receipt as "amountPaid".
        total += orderNumberAt(*l, "quantity", "\"quantity\" must be a number.").value_or(0) *
                 orderNumberAt(*l, "unitCost", "\"unitCost\" must be a number.").value_or(0);
    }
    // Rounded as applyReceipt rounds its own total, so the deposit's share stays within what the
    // receipt accepts as paid.
    total = roundCents(total);
    // Must be read before this delivery is added to the list below, or no receipt would ever carry
    // the order's carriage.
    const bool first = order.at("deliveries").as_array().empty();
    const double depositLeft =
        std::max(0.0, roundCents(tj::numberOr(order, "paid", 0) - tj::numberOr(order, "depositApplied", 0)));
    // With 100 paid in deposits, a first delivery worth 60 uses 60 of it. A second worth 70 uses
    // the remaining 40 and leaves 30 owed on its bill.
    const double fromDeposit = std::min(depositLeft, std::max(0.0, total));

    // The lines go through whole, so selling prices and tier prices sent with a delivery reach the
    // products as they do on a plain receipt.
    bj::object receipt{{"branchId", order.at("branchId")},
                       {"supplierId", order.at("supplierId")},
                       {"amountPaid", fromDeposit},
                       {"shippingCost", first ? tj::numberOr(order, "shippingCost", 0) : 0.0},
                       {"lines", *sent},
                       {"clientUuid", body.at("clientUuid")}};
    // applyReceipt refuses a foreign receipt without a rate, so the rate held on the order goes
    // along with the currency.
    if (const std::string code = foreignCurrencyOf(s, order); !code.empty()) {
        receipt["currency"] = code;
        receipt["fxRate"] = order.at("fxRate");
    }
    if (const bj::value *r = order.if_contains("reference"); r && r->is_string())
        receipt["reference"] = *r;
    bj::object bill = recordReceipt(s, caller, receipt);
    // recordReceipt has already stored the bill, so these two members are kept only because it is
    // put again under the same id.
    bill["orderId"] = order.at("id");
    bill["paidOnReceipt"] = 0; // what the deposit paid was paid when the deposit was
    s.putRecord(kPurchaseKind, bill);

    // Counted after recordReceipt, which refuses a quantity that is not above 0, so plain numberOr
    // is enough here.
    for (const bj::value &v : sent->get_array()) {
        const bj::object &l = v.as_object();
        countDelivered(orderLinesHeld, textMember(l, "productId").value_or(""), tj::numberOr(l, "quantity", 0));
    }
    // From here on the order is no longer untouched: editOrder refuses it and the next delivery
    // brings no carriage.
    order.at("deliveries").as_array().push_back(bj::object{
        {"purchaseId", bill.at("id")}, {"purchaseNo", bill.at("purchaseNo")}, {"createdAt", bill.at("createdAt")}});
    // Has to come before refreshOrder, which takes the applied part off the deposits to work out
    // the balance.
    order["depositApplied"] = roundCents(tj::numberOr(order, "depositApplied", 0) + fromDeposit);
    refreshOrder(order);
    s.putRecord(kPurchaseKind, order);
    return bill;
}

} // namespace

// An empty result stands for the business currency, so callers only test for empty. When the
// settings name no currency, "GHS" is taken as the business's.
std::string foreignCurrencyOf(StandinStore &s, const bj::object &o)
{
    const std::string code = trimmedText(textMember(o, "currency").value_or(""));
    if (code.empty() || sameText(code, textMember(s.settings(), "currency").value_or("GHS")))
        return "";
    return code;
}

// Both members matter: a closed order keeps the status "ORDERED", so the status alone would let it
// through.
bool isOpenOrder(const bj::object &order)
{
    return textMember(order, "status").value_or("") == "ORDERED" &&
           textMember(order, "orderState").value_or("") == "OPEN";
}

// Everything is worked out afresh from the lines, "paid", "depositApplied" and "deliveries", so
// calling it again does no harm. It changes the object only; the caller stores it.
void refreshOrder(bj::object &order)
{
    double total = 0;
    double outstandingValue = 0;
    bool due = false;
    for (bj::value &v : order.at("lines").as_array()) {
        bj::object &l = v.as_object();
        const double quantity = tj::numberOr(l, "quantity", 0);
        const double outstanding = std::max(0.0, quantity - tj::numberOr(l, "received", 0));
        l["outstanding"] = outstanding;
        total += quantity * orderLineCost(l);
        outstandingValue += outstanding * orderLineCost(l);
        // Goes by quantity and not by value, so goods without a cost still hold the order open.
        due = due || outstanding > 0;
    }
    const double paid = tj::numberOr(order, "paid", 0);
    order["total"] = roundCents(total);
    order["amountPaid"] = paid;
    // What is still owed on goods not yet delivered: a delivered part is
    // billed on its own receipt, so a deposit cannot pay for it twice.
    const double depositLeft = std::max(0.0, paid - tj::numberOr(order, "depositApplied", 0));
    // Ten units at 5 with 20 paid leave 30. Once 4 of them arrive and use up the 20, goods worth
    // 30 are outstanding with no deposit left, and the balance is still 30.
    order["balance"] = std::max(0.0, roundCents(outstandingValue - depositLeft));
    order["outstandingValue"] = roundCents(outstandingValue);
    order["partlyDelivered"] = !order.at("deliveries").as_array().empty();
    // Only an open order is closed here, so a cancelled one keeps its state, and nothing in this
    // function opens an order again.
    if (textMember(order, "orderState").value_or("") == "OPEN" && !due)
        order["orderState"] = "DELIVERED";
}

// Replaces the lines, supplier, reference and carriage together, so a reference or carriage left
// out of the body is cleared. Branch, currency, rate and deposits stay as they were.
bj::object editOrder(StandinStore &s, const std::string &id, const bj::object &body)
{
    bj::object order = openOrder(s, id);
    if (!order.at("deliveries").as_array().empty())
        throw Refusal(409, "Part of this order has arrived: it can no longer be changed.");
    const bj::object supplier = orderSupplier(s, body);
    // The deposit was paid to the old supplier and would otherwise be counted as credit with the
    // new one. Amounts up to kPaidWithin count as nothing paid.
    if (supplier.at("id") != order.at("supplierId") && tj::numberOr(order, "paid", 0) > kPaidWithin)
        throw Refusal(409, "Money was paid to the supplier on this order: it cannot move to another supplier.");
    order["lines"] = orderLines(s, body);
    order["supplierId"] = supplier.at("id");
    order["supplier"] = bj::object{{"id", supplier.at("id")}, {"name", supplier.at("name")}};
    order["reference"] = orderReference(body);
    order["shippingCost"] = orderCarriage(body);
    refreshOrder(order);
    s.putRecord(kPurchaseKind, order);
    return order;
}

// Bills of deliveries already made are left alone. With 100 paid and 60 applied to them,
// "creditLeft" is 40.
bj::object cancelOrder(StandinStore &s, const std::string &id)
{
    bj::object order = openOrder(s, id);
    order["orderState"] = "CANCELLED";
    order["cancelledAt"] = isoUtc(nowSeconds());
    // What no delivery took stays with the supplier, for a settlement to use.
    order["creditLeft"] =
        std::max(0.0, roundCents(tj::numberOr(order, "paid", 0) - tj::numberOr(order, "depositApplied", 0)));
    s.putRecord(kPurchaseKind, order);
    return order;
}

DocumentKind purchaseOrderKind()
{
    return {"purchase_order", "/purchases/order", kPurchaseKind, applyOrder};
}

// The records this kind makes are purchases, because applyDelivery returns the new bill and not
// the order.
DocumentKind orderDeliveryKind()
{
    return {"purchase_order_delivery", "/purchases/receive-order", kPurchaseKind, applyDelivery};
}

} // namespace tandivo::standin
