// Purchase orders: the open ones ("/purchases/orders", oldest first), the
// supplier each product was last bought from ("/purchases/last-suppliers"),
// what is low at a branch ("/purchases/suggestions?branchId="), placing,
// editing, cancelling and receiving against an order. Deposits go to
// "/purchases/pay" (supplier_payment_document.cpp).
#include "http_json.h"
#include "json_members.h"
#include "purchase_orders.h"
#include "purchases.h"
#include "routes.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <cmath>
#include <map>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;
namespace tj = tandivo::json;

// Open orders in store order, picked out of a scan over receipts and orders alike; the suggestions
// below count what is coming from these.
bj::array openOrderRecords(StandinStore &s)
{
    bj::array out;
    for (const bj::value &v : s.records(kPurchaseKind))
        if (isOpenOrder(v.as_object()))
            out.push_back(v);
    return out;
}

// Product id to the supplier of its latest receipt or order.
std::map<std::string, std::string> lastSupplierOf(StandinStore &s)
{
    std::map<std::string, std::string> out;
    // A later record overwrites an earlier one for the same product, so the last in store order
    // wins.
    for (const bj::value &v : s.records(kPurchaseKind)) {
        const bj::object &p = v.as_object();
        const std::string status = textMember(p, "status").value_or("");
        const std::string supplier = textMember(p, "supplierId").value_or("");
        // Reversals and corrected receipts are passed over, so that an earlier receipt or order
        // still decides the supplier.
        if (supplier.empty() || status == "REVERSAL" || status == "CORRECTED")
            continue;
        const bool order = status == "ORDERED";
        if (order && textMember(p, "orderState").value_or("") == "CANCELLED")
            continue;
        // An order keeps its items under "lines", a receipt under "movements"; a record without
        // that array is passed over.
        const bj::value *items = p.if_contains(order ? "lines" : "movements");
        if (!items || !items->is_array())
            continue;
        for (const bj::value &i : items->get_array())
            if (const bj::object *o = i.if_object())
                out[textMember(*o, "productId").value_or("")] = supplier;
    }
    return out;
}

// Products at or below their minimum at the branch, counting what is on open
// orders to it. Stock below zero cannot be true: such a product is proposed
// at its plain reorder quantity and flagged to be counted.
bj::array lowStockSuggestions(StandinStore &s, const std::string &branchId)
{
    std::map<std::string, double> onHand;
    for (const bj::value &v : s.stockItems(branchId)) {
        // Several stock rows of one product add up.
        const bj::object &item = v.as_object();
        onHand[textMember(item, "productId").value_or("")] += tj::numberOr(item, "quantity", 0);
    }
    std::map<std::string, double> onOrder;
    for (const bj::value &v : openOrderRecords(s)) {
        const bj::object &o = v.as_object();
        // Orders bound for other branches do not relieve this one. The sum takes "outstanding",
        // not the ordered quantity, as goods already delivered are in the stock counted above.
        if (textMember(o, "branchId").value_or("") != branchId)
            continue;
        for (const bj::value &l : o.at("lines").as_array())
            onOrder[textMember(l.as_object(), "productId").value_or("")] +=
                tj::numberOr(l.as_object(), "outstanding", 0);
    }
    const std::map<std::string, std::string> last = lastSupplierOf(s);
    bj::array out;
    for (const bj::value &v : s.records("product")) {
        const bj::object &p = v.as_object();
        const double minimum = tj::numberOr(p, "minLevel", 0);
        // A product without a minimum reads as 0 and is never proposed, even with stock below
        // zero.
        if (!(minimum > 0))
            continue;
        const std::string id = textMember(p, "id").value_or("");
        const double held = onHand.count(id) ? onHand[id] : 0;
        const double coming = onOrder.count(id) ? onOrder[id] : 0;
        const bool countFirst = held < 0;
        // Exactly at the minimum still counts as low; negative stock is proposed whatever is on
        // order.
        if (!countFirst && held + coming > minimum)
            continue;
        const double reorder = tj::numberOr(p, "reorderQty", 0);
        double quantity = reorder > 0 ? reorder : minimum;
        // The proposal has to bring the product back to its minimum: with a minimum of 10, 2.5
        // held, none coming and a reorder quantity of 5, the gap of 7.5 rounds up to 8, which
        // beats 5. Exactly at the minimum the gap is 0, and without a reorder quantity the 1.0
        // keeps the proposal from being nothing.
        if (!countFirst)
            quantity = std::max({reorder, std::ceil(minimum - held - coming), 1.0});
        // A product found in no receipt or order still gets its row, with a null supplier.
        const auto supplier = last.find(id);
        out.push_back(bj::object{{"productId", id},
                                 {"suggestedQty", quantity},
                                 {"unitCost", tj::numberOr(p, "costPrice", 0)},
                                 {"supplierId", supplier != last.end() ? bj::value(supplier->second) : bj::value(nullptr)},
                                 {"countFirst", countFirst}});
    }
    return out;
}

// Runs placing or receiving as one document inside one transaction. A repeat is answered 200 with
// its record, a first arrival 201; a Refusal thrown inside comes back as an error with the status
// it carries.
void postOrderDocument(SharedStore &store, const DocumentKind &kind, const Caller &caller, const httplib::Request &req,
              httplib::Response &res, const std::optional<std::string> &purchaseId)
{
    std::optional<bj::object> body = readJsonObject(req, res, "The request must be an object.");
    if (!body)
        return;
    // The order named in the path replaces any "purchaseId" the body brought, so the two cannot
    // disagree.
    if (purchaseId)
        (*body)["purchaseId"] = *purchaseId;
    try {
        const Received r =
            store.transaction([&](StandinStore &s) { return receiveDocument(s, kind, caller, *body, ""); });
        sendJson(res, r.record, r.repeat ? 200 : 201);
    } catch (const Refusal &refusal) {
        sendError(res, refusal.status(), refusal.what());
    }
}

// Editing and cancelling go through here: apply runs in the transaction and what it returns is the
// answer. No document kind is involved, so no repeat is recognised at this point.
template <typename Change> void applyOrderChange(SharedStore &store, httplib::Response &res, Change &&apply)
{
    try {
        sendJson(res, store.transaction(apply));
    } catch (const Refusal &refusal) {
        sendError(res, refusal.status(), refusal.what());
    }
}

} // namespace

// The handlers keep references to the store and the streams, so both must outlive the routes. The
// two kinds are static, which lets the handlers use them without a capture.
void addPurchaseOrderRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    static const DocumentKind placing = purchaseOrderKind();
    static const DocumentKind delivery = orderDeliveryKind();
    // isOpenOrder is the same test openOrderRecords uses, so this list and the suggestions agree
    // on what is open.
    routes.get("/purchases/orders", [&store, &streams = routes.streams()](
                                        const Caller &, const httplib::Request &req, httplib::Response &res) {
        // The open orders are a few among every receipt: read from a snapshot, written as found.
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        answer->list(storedRowsWhere(reader, reader->records(kPurchaseKind), isOpenOrder));
        sendStreamed(res, std::move(answer));
    });
    routes.get("/purchases/last-suppliers",
               [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
                   bj::object out;
                   for (const auto &[product, supplier] : store.transaction([](StandinStore &s) { return lastSupplierOf(s); }))
                       out[product] = supplier;
                   sendJson(res, out);
               });
    routes.get("/purchases/suggestions",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string branchId = req.get_param_value("branchId");
                   // nullopt marks an unknown branch, apart from an empty array, which means that
                   // nothing is low. The return type is spelled out because the two returns differ
                   // in type.
                   const std::optional<bj::array> out = store.transaction([&](StandinStore &s) -> std::optional<bj::array> {
                       if (!s.record("branch", branchId))
                           return std::nullopt;
                       return lowStockSuggestions(s, branchId);
                   });
                   if (!out) {
                       sendError(res, 400, "Unknown branch.");
                       return;
                   }
                   sendJson(res, *out);
               });
    routes.post("/purchases/order", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
        postOrderDocument(store, placing, caller, req, res, std::nullopt);
    });
    // The path segment is the order's id, handed on as the "purchaseId" of the delivery.
    routes.post(R"(/purchases/([^/]+)/receive-order)",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    postOrderDocument(store, delivery, caller, req, res, req.matches[1].str());
                });
    // The body is read before the transaction begins, so a malformed request does not reach the
    // order.
    routes.put(R"(/purchases/([^/]+)/order)", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The request must be an object.");
        if (!body)
            return;
        const std::string id = req.matches[1].str();
        applyOrderChange(store, res, [&](StandinStore &s) { return editOrder(s, id, *body); });
    });
    routes.post(R"(/purchases/([^/]+)/cancel-order)",
                [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                    const std::string id = req.matches[1].str();
                    applyOrderChange(store, res, [&](StandinStore &s) { return cancelOrder(s, id); });
                });
}

} // namespace tandivo::standin
