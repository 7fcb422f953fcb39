#include "services/sales/refund_draft.h"

namespace tandivo {

boost::json::object RefundDraft::toJson(const QString &clientUuid) const
{
    boost::json::array out;
    for (const SalesDocumentLine &l : lines) {
        out.push_back(boost::json::object{{"productId", json::toJsonString(l.productId)},
                                          {"variantId", json::toJsonValue(l.variantId)},
                                          {"description", json::toJsonString(l.description)},
                                          {"quantity", l.quantity},
                                          {"unitPrice", l.unitPrice},
                                          {"discountPct", l.discountPct},
                                          {"taxRate", l.taxRate}});
    }
    return boost::json::object{{"type", "REFUND"},
                               {"branchId", json::toJsonValue(branchId)},
                               {"customerId", json::toJsonValue(customerId)},
                               {"refundOfId", json::toJsonString(refundOfId)},
                               {"method", json::toJsonString(method)},
                               {"lines", std::move(out)},
                               {"clientUuid", json::toJsonString(clientUuid)}};
}

} // namespace tandivo
