/*
 * Writes a refund as a sales order body of type "REFUND".
 */
#include "services/sales/refund_draft.h"

namespace tandivo {

// RefundService compares "refundOfId", "branchId", "customerId" and "lines" of this body with a
// kept one's to recognise a retry, so changing how they are written makes an earlier attempt look
// like another refund.
boost::json::object RefundDraft::toJson(const QString &clientUuid) const
{
    boost::json::array out;
    for (const SalesDocumentLine &l : lines)
        out.push_back(salesLineJson(l, VariantKey::always));
    return boost::json::object{{"type", "REFUND"},
                               {"branchId", json::toJsonValue(branchId)},
                               {"customerId", json::toJsonValue(customerId)},
                               {"refundOfId", json::toJsonString(refundOfId)},
                               {"method", json::toJsonString(method)},
                               {"lines", std::move(out)},
                               {"clientUuid", json::toJsonString(clientUuid)}};
}

} // namespace tandivo
