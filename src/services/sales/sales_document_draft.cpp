/*
 * Turns a sales draft into the JSON body of a request. toJson() writes the head fields, passes
 * each line to salesLineJson() with the draft's variantKey, then adds payment, reason and shift. A
 * boost::json object keeps insertion order, so the order of the assignments is the order of the
 * keys sent. Nothing is validated here: quantities, rates and amounts go out as they stand.
 */
#include "services/sales/sales_document_draft.h"

#include "core/json.h"

namespace tandivo {

namespace bj = boost::json;

boost::json::object salesLineJson(const SalesDocumentLine &l, VariantKey variant)
{
    bj::object line;
    line["productId"] = json::toJsonString(l.productId);
    if (variant == VariantKey::always)
        line["variantId"] = json::toJsonValue(l.variantId);
    line["description"] = json::toJsonString(l.description);
    line["quantity"] = l.quantity;
    line["unitPrice"] = l.unitPrice;
    line["discountPct"] = l.discountPct;
    line["taxRate"] = l.taxRate;
    // With discountPct 15 and offerPct 10 both are sent: 15 stays the whole discount, of which 5
    // is the cashier's own.
    if (l.offerPct)
        line["offerPct"] = *l.offerPct;
    if (variant == VariantKey::whenKnown && l.variantId)
        line["variantId"] = json::toJsonString(*l.variantId);
    // A list that is set but empty still sends "serials" as []. A warranty without serials is
    // dropped, because it is looked at only inside this branch.
    if (l.serials) {
        bj::array serials;
        for (const QString &s : *l.serials)
            serials.emplace_back(json::toJsonString(s));
        line["serials"] = std::move(serials);
        if (l.warrantyMonths)
            line["warrantyMonths"] = *l.warrantyMonths;
    }
    return line;
}

boost::json::object SalesDocumentDraft::toJson() const
{
    bj::object body;
    body["type"] = json::toJsonString(type);
    body["branchId"] = json::toJsonValue(branchId);
    body["customerId"] = json::toJsonValue(customerId);
    if (serviceType)
        body["serviceType"] = json::toJsonString(*serviceType);
    if (tableId)
        body["tableId"] = json::toJsonString(*tableId);
    if (splits) {
        bj::array out;
        for (const SalesDocumentSplit &s : *splits)
            out.emplace_back(bj::object{{"method", json::toJsonString(s.method)}, {"amount", s.amount}});
        body["splits"] = std::move(out);
    }
    bj::array out;
    out.reserve(size_t(lines.size()));
    for (const SalesDocumentLine &l : lines)
        out.push_back(salesLineJson(l, variantKey));
    body["lines"] = std::move(out);
    body["amountPaid"] = amountPaid;
    // Splits that are set, even to an empty list, suppress the method. Without them an amount of 0
    // or exactly 0.001 sends none, while 0.01 does.
    if (!splits && amountPaid > kPaidEpsilon)
        body["method"] = json::toJsonString(method);
    if (reason)
        body["reason"] = json::toJsonString(*reason);
    if (shiftId)
        body["shiftId"] = json::toJsonString(*shiftId);
    return body;
}

} // namespace tandivo
