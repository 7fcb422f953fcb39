// The "sales_order" kind, posted to "/sales-orders" or uploaded: a document
// of the editor (quotation, invoice, lay-by; sales_documents.h), a refund
// against an invoice (its lines go back into stock), or a sale of the till,
// recorded with what it was paid and taken off stock at its branch.
#include "document_kinds.h"
#include "json_members.h"
#include "order_numbers.h"
#include "product_cost.h"
#include "product_records.h"
#include "refund_rules.h"
#include "sale_stock.h"
#include "sales_documents.h"
#include "shift_records.h"
#include "text_rules.h"

#include "core/json_convert.h"

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr double kSettledWithin = 0.001;

// The refund's checks; the text of the first that fails, else "".
std::string refundProblem(StandinStore &s, const bj::object &body)
{
    const std::optional<std::string> of = textMember(body, "refundOfId");
    const std::optional<bj::object> invoice = of ? s.record(kSalesOrderKind, *of) : std::nullopt;
    if (!invoice || textMember(*invoice, "type").value_or("") != "INVOICE")
        return "A refund must name an invoice.";
    const bj::value *lines = body.if_contains("lines");
    if (!lines || !lines->is_array() || lines->as_array().empty())
        return "A refund needs at least one line.";
    for (const bj::value &l : lines->as_array()) {
        const bj::object *o = l.if_object();
        const bj::value *q = o ? o->if_contains("quantity") : nullptr;
        const std::optional<double> quantity = q ? tandivo::json::numberOf(*q) : std::nullopt;
        if (!quantity || *quantity <= 0)
            return "Every refund line needs a quantity above 0.";
        for (const char *key : {"unitPrice", "discountPct", "taxRate"}) {
            const bj::value *v = o->if_contains(key);
            if (!v || !tandivo::json::numberOf(*v))
                return std::string("Every refund line needs a number \"") + key + "\".";
        }
    }
    return refundLimitProblem(s, *invoice, body);
}

void putBack(StandinStore &s, const bj::object &refund, const std::string &branchId)
{
    for (const bj::value &l : refund.at("lines").as_array()) {
        const bj::object &o = l.as_object();
        const std::optional<std::string> productId = textMember(o, "productId");
        if (!productId)
            continue;
        s.adjustStock(branchId, *productId, textMember(o, "variantId"),
                      tandivo::json::numberOf(o.at("quantity")).value_or(0));
    }
}

// What one of a line's goods cost when it was sold: a refund's, what the
// invoice's line of that product cost then.
std::optional<double> costWhenSold(StandinStore &s, const bj::object &line,
                                   const std::optional<bj::object> &invoice)
{
    const std::string productId = textMember(line, "productId").value_or("");
    const std::string variantId = textMember(line, "variantId").value_or("");
    if (invoice) {
        for (const bj::value &v : invoice->at("lines").as_array()) {
            const bj::object &sold = v.as_object();
            if (textMember(sold, "productId").value_or("") == productId &&
                textMember(sold, "variantId").value_or("") == variantId)
                if (const std::optional<double> cost = tandivo::json::numberOrNull(sold, "unitCost"))
                    return cost;
        }
    }
    return productUnitCost(s, productId);
}

// A refund, or a sale of the till: the body kept with the service's own
// number, lines, totals and paid amount; each line with what it cost.
bj::object recordSale(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::string type = textMember(body, "type").value_or("INVOICE");
    if (type == "REFUND") {
        if (const std::string problem = refundProblem(s, body); !problem.empty())
            throw Refusal(400, problem);
    } else if (const std::optional<std::string> problem = discountLimitProblem(caller, body)) {
        throw Refusal(400, *problem);
    }
    bj::object doc = body;
    doc["id"] = newRecordId("so-");
    doc["orderNo"] = nextDocumentNumber(s, type);
    doc["type"] = type;
    doc["createdAt"] = isoUtc(nowSeconds());
    doc["user"] = userReference(caller.user);
    if (type == "REFUND") {
        doc.erase("shiftId"); // the drawer it is paid from is the caller's own
        if (const std::optional<std::string> shift = openShiftIdOf(s, caller.userId))
            doc["shiftId"] = *shift;
    }
    const bj::value *given = body.if_contains("lines");
    const std::optional<bj::object> invoice =
        type == "REFUND" ? s.record(kSalesOrderKind, textMember(body, "refundOfId").value_or(""))
                         : std::nullopt;
    bj::array lines;
    int n = 0;
    for (const bj::value &l : given && given->is_array() ? given->as_array() : bj::array()) {
        bj::object line = l.is_object() ? l.as_object() : bj::object();
        line["id"] = "line-" + std::to_string(++n);
        for (const char *key : {"quantity", "unitPrice", "discountPct", "taxRate"}) {
            const bj::value *v = line.if_contains(key);
            line[key] = v ? tandivo::json::numberOf(*v).value_or(0) : 0.0;
        }
        const double net = line.at("quantity").as_double() * line.at("unitPrice").as_double() *
                           (1 - line.at("discountPct").as_double() / 100);
        line["lineTotal"] = net;
        line.erase("unitCost"); // the service's to say
        if (const std::optional<double> cost = costWhenSold(s, line, invoice))
            line["unitCost"] = *cost;
        lines.push_back(std::move(line));
    }
    doc["lines"] = std::move(lines);
    const std::optional<std::string> customerId = textMember(doc, "customerId");
    const std::optional<bj::object> customer = customerId ? s.record("customer", *customerId) : std::nullopt;
    doc["customer"] = customer ? bj::value(*customer) : bj::value(nullptr);
    addDocumentTotals(doc);
    const double total = doc.at("total").as_double();
    std::string branch = textMember(doc, "branchId").value_or("");
    if (branch.empty())
        branch = branchFor(s, caller.branchId());
    doc["branchId"] = branch;
    if (type == "REFUND") {
        doc["status"] = "REFUNDED";
        doc["amountPaid"] = total;
        putBack(s, doc, branch);
    } else {
        // What the till took for it, as it says (never more than the total).
        const double paid = std::clamp(tandivo::json::numberOr(body, "amountPaid", 0), 0.0, total);
        doc["amountPaid"] = paid;
        doc["status"] = total - paid <= kSettledWithin ? "PAID" : paid > 0 ? "PARTIALLY_PAID" : "OPEN";
        takeSaleFromStock(s, doc, branch);
    }
    s.putRecord(kSalesOrderKind, doc);
    if (type == "REFUND") {
        // Counted with this refund stored: "PARTLY_REFUNDED" or "REFUNDED".
        if (std::optional<bj::object> invoice = s.record(kSalesOrderKind, *textMember(doc, "refundOfId"))) {
            (*invoice)["status"] = refundedStatus(s, *invoice);
            s.putRecord(kSalesOrderKind, *invoice);
        }
    }
    return doc;
}

bj::object applySalesOrder(StandinStore &s, const Caller &caller, const bj::object &body)
{
    if (!isEditorDocument(body))
        return recordSale(s, caller, body);
    if (const std::optional<std::string> problem = salesDocumentProblem(s, body, caller))
        throw Refusal(400, *problem);
    return addSalesDocument(s, caller, body);
}

} // namespace

DocumentKind salesOrderKind()
{
    return {"sales_order", "/sales-orders", kSalesOrderKind, applySalesOrder};
}

} // namespace tandivo::standin
