/*
 * Gathers open purchase orders into a journey with shared costs and turns them into stock and
 * supplier bills on receipt. A shipment lists its order ids and an order names its shipment;
 * placeOrder and removeShipmentOrder change both sides together. The document kinds at the end
 * wrap the functions that take a request body, while updateShipment, removeShipmentOrder and
 * shipmentView are called directly. Changes to a stored shipment need it to be open still, and
 * receiving or cancelling closes it for good. Totals are not stored: shipmentView works them out
 * from the orders and their bills.
 */
#include "shipments.h"

#include "json_members.h"
#include "product_records.h"
#include "purchase_orders.h"
#include "purchases.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

double shipNumber(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

// A cost of the body: missing is 0; anything but a number at or above 0 is refused.
double shipCostIn(const bj::object &body, std::string_view key)
{
    const bj::value *v = body.if_contains(key);
    if (!v || v->is_null())
        return 0;
    const std::optional<double> n = tandivo::json::numberOf(*v);
    // isfinite also keeps out NaN, which the test against 0 would let pass.
    if (!n || !std::isfinite(*n) || *n < 0)
        throw Refusal(400, "\"" + std::string(key) + "\" must be a number of 0 or more.");
    return roundCents(*n);
}

// A blank or missing reference is stored as null, not as an empty string.
bj::value shipReferenceIn(const bj::object &body)
{
    const std::string ref = trimmedText(textMember(body, "reference").value_or(""));
    return ref.empty() ? bj::value(nullptr) : bj::value(ref);
}

// Statuses other than these two, a missing one included, count as open.
bool shipIsOpen(const bj::object &shipment)
{
    const std::string status = textMember(shipment, "status").value_or("");
    return status != "RECEIVED" && status != "CANCELLED";
}

// Hands out a copy: changes to it count once the caller puts the record back.
bj::object shipmentOrThrow(StandinStore &s, const std::string &id)
{
    std::optional<bj::object> shipment = s.record(kShipmentKind, id);
    if (!shipment)
        throw Refusal(404, "Shipment not found.");
    return std::move(*shipment);
}

// Attaching to a named shipment, adding an order, receiving, editing and taking out all begin
// here, so a closed shipment stays as it is.
bj::object openShipmentOrThrow(StandinStore &s, const std::string &id)
{
    bj::object shipment = shipmentOrThrow(s, id);
    if (!shipIsOpen(shipment))
        throw Refusal(409, "This shipment is closed: it was received or cancelled.");
    return shipment;
}

// A missing list or an entry that is not a string is passed over instead of throwing. The ids keep
// their order, and the bills are later made in it.
std::vector<std::string> shipOrderIdsOf(const bj::object &shipment)
{
    std::vector<std::string> out;
    if (const bj::value *ids = shipment.if_contains("orderIds"); ids && ids->is_array()) {
        for (const bj::value &v : ids->get_array()) {
            if (v.is_string())
                out.emplace_back(v.get_string());
        }
    }
    return out;
}

void shipSetOrderIds(bj::object &shipment, const std::vector<std::string> &ids)
{
    bj::array out;
    for (const std::string &id : ids)
        out.emplace_back(id);
    shipment["orderIds"] = std::move(out);
}

// A counter of its own, apart from the purchase numbers: with 12 stored the next shipment is
// SHP-0013.
std::string nextShipmentNumber(StandinStore &s)
{
    const int next = std::stoi(s.meta("shipment-number").value_or("0")) + 1;
    s.setMeta("shipment-number", std::to_string(next));
    char text[24];
    std::snprintf(text, sizeof text, "SHP-%04d", next);
    return text;
}

// The branch is checked before a number is drawn, so an unknown one uses none up. The body must
// carry "clientUuid", since at() throws without it.
bj::object newShipment(StandinStore &s, const std::string &branchId, bj::value reference, double freight,
                       double clearing, double other, const bj::object &body)
{
    if (!s.record("branch", branchId))
        throw Refusal(400, "Unknown branch.");
    bj::object shipment{{"id", newRecordId("shp-")},
                        {"shipmentNo", nextShipmentNumber(s)},
                        {"reference", std::move(reference)},
                        {"status", "ORDERED"},
                        {"destinationBranchId", branchId},
                        {"expectedDate", nullptr},
                        {"freightCost", freight},
                        {"clearingCost", clearing},
                        {"otherCost", other},
                        {"orderIds", bj::array()},
                        {"createdAt", isoUtc(nowSeconds())},
                        {"clientUuid", body.at("clientUuid")}};
    s.putRecord(kShipmentKind, shipment);
    return shipment;
}

// The shipment that holds the order, other than `except`.
std::optional<bj::object> shipmentHolding(StandinStore &s, const std::string &orderId,
                                          const std::string &except)
{
    for (const bj::value &v : s.records(kShipmentKind)) {
        const bj::object &o = v.as_object();
        // The shipment being filled is left out, or an order already in it would be found there
        // and taken out again.
        if (textMember(o, "id").value_or("") == except)
            continue;
        for (const std::string &id : shipOrderIdsOf(o)) {
            if (id == orderId)
                return o;
        }
    }
    return std::nullopt;
}

// Puts the order into the shipment, out of the open one it was in.
void placeOrder(StandinStore &s, bj::object &shipment, bj::object order)
{
    // An order sits in one shipment at a time, so it leaves the old list before it joins the new
    // one. The shipment is changed in the caller's object too, but the order is a copy: the
    // caller's own does not get the new "shipmentId".
    const std::string orderId = textMember(order, "id").value_or("");
    const std::string shipmentId = textMember(shipment, "id").value_or("");
    if (std::optional<bj::object> old = shipmentHolding(s, orderId, shipmentId)) {
        if (!shipIsOpen(*old))
            throw Refusal(409, "This order travelled in a closed shipment.");
        std::vector<std::string> ids = shipOrderIdsOf(*old);
        std::erase(ids, orderId);
        shipSetOrderIds(*old, ids);
        s.putRecord(kShipmentKind, *old);
    }
    std::vector<std::string> ids = shipOrderIdsOf(shipment);
    // Attaching twice leaves one entry, so the order is not received or totalled twice.
    if (std::find(ids.begin(), ids.end(), orderId) == ids.end())
        ids.push_back(orderId);
    shipSetOrderIds(shipment, ids);
    s.putRecord(kShipmentKind, shipment);
    order["shipmentId"] = shipmentId;
    s.putRecord(kPurchaseKind, order);
}

// Costs are read while the arguments are built, before newShipment draws a number, so a bad cost
// creates nothing.
bj::object createShipment(StandinStore &s, const Caller &, const bj::object &body)
{
    return newShipment(s, textMember(body, "destinationBranchId").value_or(""), shipReferenceIn(body),
                       shipCostIn(body, "freightCost"), shipCostIn(body, "clearingCost"),
                       shipCostIn(body, "otherCost"), body);
}

// Joins the shipment the body names or, without one, starts a new one around the order. The
// shipment returned already lists the order.
bj::object attachOrder(StandinStore &s, const Caller &caller, const bj::object &body)
{
    std::optional<bj::object> order = s.record(kPurchaseKind, textMember(body, "purchaseId").value_or(""));
    if (!order)
        throw Refusal(404, "Order not found.");
    if (!isOpenOrder(*order))
        throw Refusal(409, "Only an open order can travel in a shipment.");
    bj::object shipment;
    if (const std::optional<std::string> id = textMember(body, "shipmentId")) {
        shipment = openShipmentOrThrow(s, *id);
    } else {
        // The destination falls back in steps: the order's branch, the caller's, then the first
        // one stored. A branch id without a record counts as none.
        std::string branchId = textMember(*order, "branchId").value_or("");
        if (branchId.empty() || !s.record("branch", branchId))
            branchId = caller.branchId();
        if (branchId.empty() || !s.record("branch", branchId)) {
            const bj::array branches = s.records("branch");
            if (branches.empty())
                throw Refusal(400, "There is no branch to ship to.");
            branchId = textMember(branches.front().as_object(), "id").value_or("");
        }
        shipment = newShipment(s, branchId, shipReferenceIn(body), 0, 0, 0, body);
    }
    placeOrder(s, shipment, std::move(*order));
    return shipment;
}

// The shipment is checked before the order is placed, so nothing is ordered for a closed one.
bj::object addNewOrder(StandinStore &s, const Caller &caller, const bj::object &body)
{
    bj::object shipment = openShipmentOrThrow(s, textMember(body, "shipmentId").value_or(""));
    // An order as "/purchases/order" places one, delivered to the shipment's branch.
    bj::object orderBody{
        {"branchId", shipment.at("destinationBranchId")},
        {"supplierId", body.contains("supplierId") ? body.at("supplierId") : bj::value(nullptr)},
        {"amountPaid", 0},
        {"lines", body.contains("lines") ? body.at("lines") : bj::value(nullptr)},
        {"clientUuid", body.at("clientUuid")}};
    if (const bj::value *ref = body.if_contains("reference"))
        orderBody["reference"] = *ref;
    static const DocumentKind placing = purchaseOrderKind();
    // apply is called directly, not through receiveDocument: the enclosing document, with the same
    // "clientUuid", came in that way already.
    bj::object order = placing.apply(s, caller, orderBody);
    placeOrder(s, shipment, order);
    // Read back because placeOrder wrote "shipmentId" into its own copy, which the local order
    // lacks.
    return *s.record(kPurchaseKind, textMember(order, "id").value_or(""));
}

// A line's cost in its order's currency: its own, else what the product
// costs now (never 0 for a line that came without one). The cost price is in
// the business currency, so it is taken into the order's at its rate.
double shipLineCost(StandinStore &s, const bj::object &line, double rate)
{
    // A cost given as 0 stands; a missing or null one falls back to the product.
    if (const bj::value *c = line.if_contains("unitCost"); c && !c->is_null())
        return tandivo::json::numberOf(*c).value_or(0);
    const std::optional<bj::object> product = s.record("product", textMember(line, "productId").value_or(""));
    // With a cost price of 30 and a rate of 1.5 the line costs 20 in the order's currency. The
    // caller has made sure the rate is above 0. An unknown product gives 0.
    return product ? roundCents(shipNumber(*product, "costPrice") / rate) : 0.0;
}

// Every ordered item still due into stock at the destination, each order as
// a delivery of its own (the supplier's bill, in the order's currency); the
// journey's costs (business currency) are shared over all the goods by their
// value in the business currency, so each product costs its unit cost plus
// its share. When no goods carry a cost there is no value to share by, and
// the costs are shared by quantity instead, each line taking its part.
bj::object receiveShipment(StandinStore &s, const Caller &caller, const bj::object &body)
{
    // Works in two passes: the first prices the goods and refuses an order it cannot cost before a
    // bill is made, the second makes the bills. The shares need the grand total, so the passes
    // cannot be merged. Any open status will do; the shipment need not be marked as arrived.
    bj::object shipment = openShipmentOrThrow(s, textMember(body, "shipmentId").value_or(""));
    std::vector<bj::object> orders;
    for (const std::string &id : shipOrderIdsOf(shipment)) {
        std::optional<bj::object> order = s.record(kPurchaseKind, id);
        // Listed orders that are no longer open are not received again.
        if (order && isOpenOrder(*order))
            orders.push_back(std::move(*order));
    }
    if (orders.empty())
        throw Refusal(409, "This shipment has no orders to receive.");
    const double extra = roundCents(shipNumber(shipment, "freightCost") + shipNumber(shipment, "clearingCost") +
                                    shipNumber(shipment, "otherCost"));
    // Floored at 0, so a line delivered beyond its quantity takes nothing off the others.
    const auto dueOf = [](const bj::object &line) {
        return std::max(0.0, shipNumber(line, "quantity") - shipNumber(line, "received"));
    };
    // goods is in the business currency, so that orders in different currencies can be added;
    // units counts quantities over all the orders. The vectors below run parallel to orders.
    double goods = 0;
    double units = 0;
    std::vector<double> values; // in each order's own currency
    std::vector<double> rates;  // business currency per unit of it
    std::vector<std::string> currencies; // empty: the business currency
    std::vector<std::vector<double>> lineCosts; // each line's unit cost, in its order's currency
    for (const bj::object &order : orders) {
        const std::string currency = foreignCurrencyOf(s, order);
        const double rate = currency.empty() ? 1.0 : shipNumber(order, "fxRate");
        // Negated so that NaN is refused along with 0; the rate is a divisor later on.
        if (!(rate > 0))
            throw Refusal(409, "An order in this shipment has no exchange rate: its goods cannot be costed.");
        double value = 0;
        std::vector<double> costs;
        for (const bj::value &l : order.at("lines").as_array()) {
            costs.push_back(shipLineCost(s, l.as_object(), rate));
            value += dueOf(l.as_object()) * costs.back();
            units += dueOf(l.as_object());
        }
        values.push_back(value);
        rates.push_back(rate);
        currencies.push_back(currency);
        lineCosts.push_back(std::move(costs));
        // Costs are shared on this common scale. With costs of 40, one order worth 100 at rate 2
        // and one worth 200 at rate 1, goods is 400: each bears 20, which for the first is 10 in
        // its own currency.
        goods += value * rate;
    }
    // Also keeps the by-value formula from dividing by 0.
    const bool byQuantity = !(goods > 0);
    // By quantity each line's part is the running total's step, so the parts
    // add up to the costs to the cent.
    double unitsSoFar = 0;
    // Both running totals go on across orders, so a share must be drawn once for each due line, in
    // the order of the loop below.
    double sharedSoFar = 0;
    const auto quantityShare = [&](double due) {
        unitsSoFar += due;
        // Costs of 10 over three lines of one unit reach 3.33, 6.67 and 10.00, so the parts are
        // 3.33, 3.34 and 3.33.
        const double upTo = units > 0 ? roundCents(extra * unitsSoFar / units) : 0.0;
        const double part = upTo - sharedSoFar;
        sharedSoFar = upTo;
        return part;
    };
    const std::string uuid = textMember(body, "clientUuid").value_or("");
    for (size_t i = 0; i < orders.size(); ++i) {
        bj::object &order = orders[i];
        bj::array lines;
        double lineShares = 0; // in the order's currency
        bj::array &orderLines = order.at("lines").as_array();
        // Counts finished lines too, so that n matches the entry in lineCosts.
        for (size_t n = 0; n < orderLines.size(); ++n) {
            bj::object &l = orderLines[n].as_object();
            const double due = dueOf(l);
            if (due <= 0)
                continue;
            bj::object line{{"productId", l.at("productId")}, {"quantity", due}, {"unitCost", lineCosts[i][n]}};
            if (byQuantity) {
                // The share is in the business currency and the bill in the order's, hence the
                // division. The part goes on the line and into the sum for the receipt as a whole.
                const double part = roundCents(quantityShare(due) / rates[i]);
                if (part > 0) {
                    line["shippingCost"] = part;
                    lineShares += part;
                }
            }
            lines.push_back(std::move(line));
            // Changed in memory until the order is put below.
            l["received"] = shipNumber(l, "quantity");
        }
        // An order with nothing due gets no empty bill.
        if (lines.empty())
            continue;
        // Read before this delivery joins the list: the order's own shipping cost goes on its
        // first delivery alone.
        const bool first = order.at("deliveries").as_array().empty();
        // By value: the order's part of the costs, from the business currency into its own.
        const double share = byQuantity ? lineShares : extra * (values[i] * rates[i] / goods) / rates[i];
        const double total = values[i];
        // The deposit that earlier deliveries did not use. With 50 paid and 20 applied, 30 is
        // left: goods of 100 take all 30, goods of 25 take 25 and leave 5 on the order. Shipping
        // is not in that total.
        const double depositLeft =
            std::max(0.0, roundCents(shipNumber(order, "paid") - shipNumber(order, "depositApplied")));
        const double fromDeposit = std::min(depositLeft, std::max(0.0, roundCents(total)));
        // One request can make several receipts, so each gets a "clientUuid" of its own, the
        // request's joined to the order's id.
        bj::object receipt{
            {"branchId", shipment.at("destinationBranchId")},
            {"supplierId", order.at("supplierId")},
            {"amountPaid", fromDeposit},
            {"shippingCost", roundCents((first ? shipNumber(order, "shippingCost") : 0.0) + share)},
            {"lines", std::move(lines)},
            {"clientUuid", uuid + ":" + textMember(order, "id").value_or("")}};
        if (const std::string &code = currencies[i]; !code.empty()) {
            receipt["currency"] = code;
            receipt["fxRate"] = rates[i];
        }
        if (const bj::value *r = order.if_contains("reference"); r && r->is_string())
            receipt["reference"] = *r;
        // The receipt names no order, so the ties are added to the bill afterwards and it is put
        // again. shipmentView finds the bills by this "orderId".
        bj::object bill = recordReceipt(s, caller, receipt);
        bill["orderId"] = order.at("id");
        bill["paidOnReceipt"] = 0; // what the deposit paid was paid when the deposit was
        bill["shipmentId"] = shipment.at("id");
        s.putRecord(kPurchaseKind, bill);
        order.at("deliveries")
            .as_array()
            .push_back(bj::object{{"purchaseId", bill.at("id")},
                                  {"purchaseNo", bill.at("purchaseNo")},
                                  {"createdAt", bill.at("createdAt")}});
        order["depositApplied"] = roundCents(shipNumber(order, "depositApplied") + fromDeposit);
        // Runs after the received quantities, the deliveries and the applied deposit are set, so
        // that it sees the order as this delivery leaves it.
        refreshOrder(order);
        s.putRecord(kPurchaseKind, order);
    }
    // From here on openShipmentOrThrow refuses the shipment, so its costs cannot be spread a
    // second time.
    shipment["status"] = "RECEIVED";
    s.putRecord(kShipmentKind, shipment);
    return shipment;
}

// An order as a shipment shows it: its lines as "movements", and a status
// that says whether it is still on order, received or cancelled.
bj::object shipmentOrderView(const bj::object &order)
{
    // A copy, so the stored order keeps its own status; in states other than these two the view
    // shows that status unchanged.
    bj::object out = order;
    const std::string state = textMember(order, "orderState").value_or("");
    if (state == "DELIVERED")
        out["status"] = "RECEIVED";
    else if (state == "CANCELLED")
        out["status"] = "CANCELLED";
    bj::array movements;
    if (const bj::value *lines = order.if_contains("lines"); lines && lines->is_array()) {
        for (const bj::value &v : lines->get_array()) {
            const bj::object &l = v.as_object();
            bj::object move{
                {"productId", l.at("productId")},
                {"product", bj::object{{"id", l.at("productId")},
                                       {"name", l.contains("name") ? l.at("name") : bj::value(nullptr)}}},
                {"quantity", l.at("quantity")}};
            // Left out when the line has no cost, so it does not pass for a cost of 0.
            if (const bj::value *c = l.if_contains("unitCost"); c && !c->is_null())
                move["unitCost"] = *c;
            movements.push_back(std::move(move));
        }
    }
    out["movements"] = std::move(movements);
    return out;
}

} // namespace

// Stores nothing. The totals are worked out with or without the orders, so the list and the single
// view agree, at the price of a scan of the purchase records on each call.
bj::object shipmentView(StandinStore &s, const bj::object &shipment, bool withOrders)
{
    bj::object out = shipment;
    out.stable_erase("orderIds");
    out.stable_erase("clientUuid");
    const std::string branchId = textMember(shipment, "destinationBranchId").value_or("");
    const std::optional<bj::object> branch = s.record("branch", branchId);
    out["destinationBranchName"] =
        branch && branch->contains("name") ? branch->at("name") : bj::value(nullptr);
    const double extra = roundCents(shipNumber(shipment, "freightCost") +
                                    shipNumber(shipment, "clearingCost") + shipNumber(shipment, "otherCost"));
    double ordered = 0, balance = 0, paid = 0;
    bj::array purchases;
    const std::vector<std::string> orderIds = shipOrderIdsOf(shipment);
    // The bills the orders' deliveries made: what was paid on them (their
    // deposit part included) and what they still owe.
    std::map<std::string, std::pair<double, double>> billed; // order id: paid, owed
    // One scan collects the bills of all the listed orders. The status test leaves out corrected
    // receipts and reversals.
    for (const bj::value &v : s.records(kPurchaseKind)) {
        const bj::object &bill = v.as_object();
        const std::string orderId = textMember(bill, "orderId").value_or("");
        if (orderId.empty() || textMember(bill, "status").value_or("") != "RECEIVED" ||
            std::find(orderIds.begin(), orderIds.end(), orderId) == orderIds.end())
            continue;
        billed[orderId].first += shipNumber(bill, "amountPaid");
        billed[orderId].second += purchaseBalance(bill);
    }
    for (const std::string &id : orderIds) {
        const std::optional<bj::object> order = s.record(kPurchaseKind, id);
        if (!order)
            continue;
        // An order without bills gets a pair of zeros here. With a deposit of 50, of which 30 went
        // to a bill that shows 30 paid, the paid total is 50 - 30 + 30 = 50.
        const auto [paidOnBills, owedOnBills] = billed[id];
        ordered += shipNumber(*order, "total");
        // Deposits count once: the part a delivery took is in its bill's paid.
        paid += shipNumber(*order, "paid") - shipNumber(*order, "depositApplied") + paidOnBills;
        // What is not delivered yet is owed only while the order is open.
        balance += owedOnBills + (isOpenOrder(*order) ? purchaseBalance(*order) : 0.0);
        purchases.push_back(shipmentOrderView(*order));
    }
    out["extraCost"] = extra;
    out["orderedTotal"] = roundCents(ordered);
    out["landedTotal"] = roundCents(ordered + extra);
    out["paidTotal"] = roundCents(paid);
    out["balanceTotal"] = roundCents(balance);
    // Counts the orders found, not the ids listed, and must come before the array is moved out.
    out["poCount"] = purchases.size();
    if (withOrders)
        out["purchases"] = std::move(purchases);
    return out;
}

// A member absent from the body leaves its value alone. The shipment is put once, after the
// status, reference and costs are settled.
bj::object updateShipment(StandinStore &s, const std::string &id, const bj::object &body)
{
    bj::object shipment = openShipmentOrThrow(s, id);
    if (const bj::value *status = body.if_contains("status")) {
        const std::string to = status->is_string() ? std::string(status->get_string()) : std::string();
        const std::string from = textMember(shipment, "status").value_or("");
        // Steps go forward one at a time: ORDERED straight to ARRIVED is refused, and so is
        // repeating the present status. Cancelling is allowed from any open status.
        const bool step =
            (from == "ORDERED" && to == "IN_TRANSIT") || (from == "IN_TRANSIT" && to == "ARRIVED");
        if (to == "RECEIVED")
            throw Refusal(400, "A shipment is received by receiving it into stock.");
        if (to != "CANCELLED" && !step)
            throw Refusal(409, "A shipment cannot go from " + from + " to " + to + ".");
        shipment["status"] = to;
        if (to == "CANCELLED") {
            // Orders no longer open are left as they are. The ids stay in the list, so a cancelled
            // shipment still shows what it held.
            for (const std::string &orderId : shipOrderIdsOf(shipment)) {
                const std::optional<bj::object> order = s.record(kPurchaseKind, orderId);
                if (order && isOpenOrder(*order))
                    cancelOrder(s, orderId);
            }
        }
    }
    if (body.contains("reference"))
        shipment["reference"] = shipReferenceIn(body);
    // Null sets a cost to 0, while leaving it out keeps the old one.
    for (const char *key : {"freightCost", "clearingCost", "otherCost"}) {
        if (body.contains(key))
            shipment[key] = shipCostIn(body, key);
    }
    s.putRecord(kShipmentKind, shipment);
    return shipmentView(s, shipment, true);
}

// Undoes placeOrder on both records: the order stays open and loses its tie to the shipment.
void removeShipmentOrder(StandinStore &s, const std::string &shipmentId, const std::string &orderId)
{
    bj::object shipment = openShipmentOrThrow(s, shipmentId);
    std::vector<std::string> ids = shipOrderIdsOf(shipment);
    if (std::find(ids.begin(), ids.end(), orderId) == ids.end())
        throw Refusal(404, "That order is not in this shipment.");
    std::optional<bj::object> order = s.record(kPurchaseKind, orderId);
    // An id whose order record is gone skips these checks and is still dropped from the list.
    if (order) {
        if (!isOpenOrder(*order))
            throw Refusal(409, "Only an open order can be taken out.");
        if (shipNumber(*order, "paid") > kPaidWithin)
            throw Refusal(409, "Something is paid on this order: it stays in the shipment.");
        order->stable_erase("shipmentId");
        s.putRecord(kPurchaseKind, *order);
    }
    std::erase(ids, orderId);
    shipSetOrderIds(shipment, ids);
    s.putRecord(kShipmentKind, shipment);
}

// The record kind decides the reply: with kShipmentKind, postShipmentOnce answers with the
// shipment's present view.
DocumentKind shipmentCreateKind()
{
    return {"shipment_create", "/shipments", kShipmentKind, createShipment};
}

DocumentKind shipmentAttachKind()
{
    return {"shipment_attach", "/shipments/attach", kShipmentKind, attachOrder};
}

// Its record is the new purchase order, so the reply is the order and not a shipment view.
DocumentKind shipmentOrderKind()
{
    return {"shipment_order", "/shipments/orders", kPurchaseKind, addNewOrder};
}

// Receiving can make several bills, but the document's record is the shipment; the bills are
// reached through the "deliveries" of its orders.
DocumentKind shipmentReceiveKind()
{
    return {"shipment_receive", "/shipments/receive", kShipmentKind, receiveShipment};
}

} // namespace tandivo::standin
