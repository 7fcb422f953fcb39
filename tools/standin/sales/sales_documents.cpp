/*
 * Checks the quotations, invoices and lay-bys sent by the document editor, works out their amounts
 * and builds the records kept for them. applySalesOrder sorts bodies with isEditorDocument, runs
 * salesDocumentProblem and then calls addSalesDocument, which makes no checks of its own. The
 * record is built by salesDocumentRecord, stored, and then handed to takeSaleFromStock.
 * discountLimitProblem, addDocumentTotals and userReference are shared with recordSale, so a
 * change to them reaches the till's sales too.
 */
#include "sales_documents.h"

#include "json_members.h"
#include "order_numbers.h"
#include "product_cost.h"
#include "product_records.h"
#include "sale_stock.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <cmath>
#include <cstdio>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Amounts are sums of doubles, so a document paid in full can miss its total by a tiny fraction;
// within this distance it counts as settled.
constexpr double kPaidEpsilon = 0.001;
// The largest amount the records keep.
constexpr double kLargestAmount = 1e15;

double number(const bj::object &o, std::string_view key)
{
    return tandivo::json::numberOr(o, key, 0);
}

// A quotation stays DRAFT whatever was paid. For the other types a total of 100 gives PAID at
// 99.9995 paid, PARTIAL at 40 and UNPAID at 0.
std::string statusOf(std::string_view type, double total, double paid)
{
    if (type == "QUOTATION")
        return "DRAFT";
    // Tested before the paid amount is looked at, so a document with a total of 0 is PAID, not
    // UNPAID.
    if (total - paid <= kPaidEpsilon)
        return "PAID";
    return paid > kPaidEpsilon ? "PARTIAL" : "UNPAID";
}

} // namespace

// Needs "lines" to be an array of objects and throws otherwise. The discount comes off before tax:
// 2 at 50 less 10% is 90 net, 15% tax adds 13.5, and the total is 103.5. Nothing is rounded here.
void addDocumentTotals(bj::object &doc)
{
    double subtotal = 0;
    double tax = 0;
    for (const bj::value &v : doc.at("lines").as_array()) {
        const bj::object &l = v.as_object();
        const double net =
            number(l, "quantity") * number(l, "unitPrice") * (1 - number(l, "discountPct") / 100);
        subtotal += net;
        tax += net * number(l, "taxRate") / 100;
    }
    doc["subtotal"] = subtotal;
    doc["taxTotal"] = tax;
    doc["total"] = subtotal + tax;
}

// Both members are present in the result, as null when the user lacks them, so readers need not
// test for the keys.
bj::object userReference(const bj::object &user)
{
    return bj::object{{"id", user.contains("id") ? user.at("id") : bj::value(nullptr)},
                      {"name", user.contains("name") ? user.at("name") : bj::value(nullptr)}};
}

// Tests that the keys are there, not what they hold: a null "customerId" passes, and
// salesDocumentProblem judges the values afterwards.
bool isEditorDocument(const bj::object &body)
{
    const std::optional<std::string> type = textMember(body, "type");
    // The till's sales carry their tenders ("splits"); the editor's documents never do.
    return type && (*type == "QUOTATION" || *type == "INVOICE" || *type == "LAYBY") &&
           body.contains("customerId") && body.contains("amountPaid") && !body.contains("splits");
}

// Compares what is left of a line's discount after its offer. With a limit of 10, a line of 25
// with an "offerPct" of 15 leaves 10 and passes; with an "offerPct" of 10 it leaves 15 and is
// refused.
std::optional<std::string> discountLimitProblem(const Caller &caller, const bj::object &body)
{
    const bj::value *limitValue = caller.user.if_contains("maxDiscountPct");
    const std::optional<double> limit = limitValue ? tandivo::json::numberOf(*limitValue) : std::nullopt;
    if (caller.role() == "ADMIN" || !limit)
        return std::nullopt;
    const double most = *limit; // read once: g++ 12 at -O3 thinks the optional may be empty below
    const bj::value *lines = body.if_contains("lines");
    if (!lines || !lines->is_array())
        return std::nullopt;
    for (const bj::value &line : lines->get_array()) {
        const bj::object *l = line.if_object();
        if (!l)
            continue;
        const double own = number(*l, "discountPct") - number(*l, "offerPct");
        // The small slack keeps a rounding error in the subtraction from refusing a discount that
        // sits exactly on the limit.
        if (own > most + 1e-6) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", most);
            return std::string("A discount above ") + text + "% is not allowed for this user.";
        }
    }
    return std::nullopt;
}

// Returns the first problem found. The order matters: later steps dereference members that earlier
// ones proved present, and salesDocumentRecord relies on all of it.
std::optional<std::string> salesDocumentProblem(StandinStore &store, const bj::object &body, const Caller &caller)
{
    if (!isEditorDocument(body))
        return "\"type\" must be QUOTATION, INVOICE or LAYBY, with \"customerId\" and \"amountPaid\".";
    const bj::value *customer = body.if_contains("customerId");
    // The pointer cannot be null here, because isEditorDocument required the key. A null value is
    // allowed and means a document without a customer.
    if (!customer->is_null() && (!customer->is_string() || !store.record("customer", customer->get_string())))
        return "No such customer.";
    const bj::value *lines = body.if_contains("lines");
    if (!lines || !lines->is_array() || lines->get_array().empty())
        return "A document needs at least one line.";
    double total = 0;
    for (const bj::value &line : lines->get_array()) {
        const bj::object *l = line.if_object();
        const std::optional<std::string> productId = l ? textMember(*l, "productId") : std::nullopt;
        if (!productId || !store.record("product", *productId))
            return "Every line needs a known product.";
        // A number the records cannot keep is refused, never stored as 0.
        for (const char *key : {"quantity", "unitPrice", "discountPct", "taxRate"}) {
            const bj::value *v = l->if_contains(key);
            const std::optional<double> x = v ? tandivo::json::numberOf(*v) : std::nullopt;
            // An absent or null number passes and counts as 0, so a line may leave out its
            // discount or tax rate. A missing quantity is caught by the next check.
            if (v && !v->is_null() && (!x || !std::isfinite(*x) || std::abs(*x) > kLargestAmount))
                return std::string("\"") + key + "\" must be a number up to 1e15.";
        }
        if (!(number(*l, "quantity") > 0))
            return "Every line needs a quantity above zero.";
        // The same formula as in salesDocumentRecord. The two must agree, or "amountPaid" would be
        // checked against another total than the one stored.
        const double net =
            number(*l, "quantity") * number(*l, "unitPrice") * (1 - number(*l, "discountPct") / 100);
        total += net * (1 + number(*l, "taxRate") / 100);
    }
    const double paid = number(body, "amountPaid");
    // Factors within the limit can still multiply past it: 1e10 pieces at 1e10 each make 1e20.
    if (!std::isfinite(total) || total > kLargestAmount)
        return "The document's total must be a number up to 1e15.";
    if (paid < 0 || paid > total + kPaidEpsilon)
        return "\"amountPaid\" must be between 0 and the total.";
    return discountLimitProblem(caller, body);
}

// Expects a body that passed salesDocumentProblem; the at() and get_ calls rely on its shape.
// Amounts are computed from the lines, and any totals in the body are ignored.
bj::object salesDocumentRecord(StandinStore &store, const Caller &caller, const bj::object &body,
                               const std::string &id, const std::string &orderNo)
{
    const std::string type = textMember(body, "type").value_or("INVOICE");
    bj::array lines;
    double subtotal = 0;
    double taxTotal = 0;
    int n = 0;
    for (const bj::value &line : body.at("lines").get_array()) {
        const bj::object &l = line.get_object();
        const double net =
            number(l, "quantity") * number(l, "unitPrice") * (1 - number(l, "discountPct") / 100);
        const double tax = net * number(l, "taxRate") / 100;
        subtotal += net;
        taxTotal += tax;
        const bj::value *variant = l.if_contains("variantId");
        lines.push_back(
            bj::object{{"id", id + "-l" + std::to_string(++n)},
                       {"productId", l.at("productId")},
                       {"variantId", variant && variant->is_string() ? *variant : bj::value(nullptr)},
                       {"description", textMember(l, "description").value_or("")},
                       {"quantity", number(l, "quantity")},
                       {"unitPrice", number(l, "unitPrice")},
                       {"discountPct", number(l, "discountPct")},
                       {"taxRate", number(l, "taxRate")},
                       {"lineTotal", net}}); // before tax, as every document keeps it
        // Kept as the cost at the time of sale: costWhenSold reads it from the invoice when goods
        // are refunded. The member is left out when no cost is known.
        if (const std::optional<double> cost =
                productUnitCost(store, textMember(l, "productId").value_or("")))
            lines.back().as_object()["unitCost"] = *cost;
    }
    const double total = subtotal + taxTotal;
    const double paid = number(body, "amountPaid");
    const bj::value customerId = body.at("customerId");
    bj::value customer = nullptr;
    if (customerId.is_string()) {
        // The customer's record is copied into the document, so later changes to the customer do
        // not alter it.
        if (std::optional<bj::object> c = store.record("customer", customerId.get_string()))
            customer = std::move(*c);
    }
    const std::optional<std::string> branch = textMember(body, "branchId");
    bj::object record{
        {"id", id},
        {"orderNo", orderNo},
        {"type", type},
        {"status", statusOf(type, total, paid)},
        {"branchId", branch ? *branch : branchFor(store, caller.branchId())},
        {"customerId", customerId},
        {"customer", customer},
        {"subtotal", subtotal},
        {"taxTotal", taxTotal},
        {"total", total},
        {"amountPaid", paid},
        {"method", textMember(body, "method") ? bj::value(*textMember(body, "method")) : nullptr},
        {"createdAt", isoUtc(nowSeconds())},
        {"lines", std::move(lines)},
        {"user", caller.user},
        {"currency", ""},
        {"fxRate", 1}};
    if (const std::optional<std::string> uuid = textMember(body, "clientUuid"))
        record["clientUuid"] = *uuid;
    return record;
}

// Call it inside a transaction, after the checks, so that the number taken, the record and the
// stock change are kept or undone together.
bj::object addSalesDocument(StandinStore &store, const Caller &caller, const bj::object &body)
{
    const std::string type = textMember(body, "type").value_or("INVOICE");
    bj::object record =
        salesDocumentRecord(store, caller, body, newRecordId("so-"), nextDocumentNumber(store, type));
    store.putRecord(kSalesOrderKind, record);
    takeSaleFromStock(store, record, caller.branchId());
    return record;
}

} // namespace tandivo::standin
