// A receipt corrected by a manager: it keeps its number and is marked
// "CORRECTED", the goods it brought in leave stock, a "REVERSAL" cancels
// what it owed, and a new receipt made from the body replaces it. Only a
// receipt that nothing was paid on, that is no correction itself and that
// was not corrected before.
#include "json_members.h"
#include "product_records.h"
#include "purchases.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <cmath>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

bj::object applyCorrection(StandinStore &s, const Caller &caller, const bj::object &body)
{
    if (caller.role() != "ADMIN" && caller.role() != "MANAGER")
        throw Refusal(403, "Only a manager can correct a receipt.");
    const std::string reason = trimmedText(textMember(body, "reason").value_or(""));
    const size_t letters = letterCount(reason);
    if (letters <= 2 || letters > 300)
        throw Refusal(400, "Give a reason of 3 to 300 characters.");
    const std::string id = textMember(body, "purchaseId").value_or("");
    std::optional<bj::object> old = s.record(kPurchaseKind, id);
    if (!old)
        throw Refusal(404, "Purchase not found.");
    const bj::value *replaces = old->if_contains("replacesId");
    if (textMember(*old, "status").value_or("") != "RECEIVED" || (replaces && !replaces->is_null()))
        throw Refusal(409, "This receipt cannot be corrected.");
    if (std::fabs(tandivo::json::numberOr(*old, "amountPaid", 0)) > kPaidWithin)
        throw Refusal(409, "Something was paid on this receipt: it cannot be corrected.");
    // A replacement would lose the return's credit and let the goods go back again.
    if (std::fabs(tandivo::json::numberOr(*old, "returnedValue", 0)) > kPaidWithin)
        throw Refusal(409, "Goods were returned from this receipt: it cannot be corrected.");

    const std::string branchId = textMember(*old, "branchId").value_or("");
    bj::array reversed;
    for (const bj::value &m : old->at("movements").as_array()) {
        const bj::object &mo = m.as_object();
        const double q = tandivo::json::numberOr(mo, "quantity", 0);
        if (const std::optional<bj::object> product = s.record("product", textMember(mo, "productId").value_or("")))
            takeFromStock(s, branchId, *product, q);
        bj::object back = mo;
        back["quantity"] = -q;
        reversed.push_back(std::move(back));
    }
    (*old)["status"] = "CORRECTED";
    (*old)["balance"] = 0;
    (*old)["correctionReason"] = reason;
    s.putRecord(kPurchaseKind, *old);
    bj::object reversal = *old;
    reversal["id"] = newRecordId("pur-");
    reversal["purchaseNo"] = nextPurchaseNumber(s);
    reversal["status"] = "REVERSAL";
    reversal["replacesId"] = old->at("id");
    reversal["total"] = -tandivo::json::numberOr(*old, "total", 0);
    reversal["amountPaid"] = 0;
    reversal["balance"] = 0;
    reversal["movements"] = std::move(reversed);
    reversal["createdAt"] = isoUtc(nowSeconds());
    reversal["clientUuid"] = nullptr;
    s.putRecord(kPurchaseKind, reversal);

    bj::object replacement = recordReceipt(s, caller, body);
    replacement["replacesId"] = old->at("id");
    s.putRecord(kPurchaseKind, replacement);
    return replacement;
}

} // namespace

DocumentKind purchaseCorrectionKind()
{
    return {"purchase_correction", "/purchases/correct", "purchase", applyCorrection};
}

} // namespace tandivo::standin
