#include "services/sales/sales_document_draft.h"

#include "core/json.h"

namespace tandivo {

namespace bj = boost::json;

boost::json::object SalesDocumentDraft::toJson() const
{
    bj::object body;
    body["type"] = json::toJsonString(type);
    body["branchId"] = json::toJsonValue(branchId);
    body["customerId"] = json::toJsonValue(customerId);
    bj::array out;
    out.reserve(size_t(lines.size()));
    for (const SalesDocumentLine &l : lines) {
        bj::object line;
        line["productId"] = json::toJsonString(l.productId);
        line["description"] = json::toJsonString(l.description);
        line["quantity"] = l.quantity;
        line["unitPrice"] = l.unitPrice;
        line["discountPct"] = l.discountPct;
        line["taxRate"] = l.taxRate;
        if (l.variantId)
            line["variantId"] = json::toJsonString(*l.variantId);
        out.push_back(std::move(line));
    }
    body["lines"] = std::move(out);
    body["amountPaid"] = amountPaid;
    if (amountPaid > kPaidEpsilon)
        body["method"] = json::toJsonString(method);
    if (reason)
        body["reason"] = json::toJsonString(*reason);
    return body;
}

} // namespace tandivo
