// An amount paid to a supplier across its bills, posted to
// "/purchases/settle": applied to the bills still owed, oldest first, each
// part kept as a payment against its bill. More than the supplier is owed
// is refused, as it is for one bill.
#include "json_members.h"
#include "product_records.h"
#include "purchases.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <algorithm>
#include <cmath>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

bool isSettleMethod(std::string_view m)
{
    return m == "cash" || m == "card" || m == "mobile_money" || m == "bank" || m == "cheque";
}

bj::object applySettlement(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::string supplierId = textMember(body, "supplierId").value_or("");
    if (!s.record("supplier", supplierId))
        throw Refusal(404, "Supplier not found.");
    const std::string method = textMember(body, "method").value_or("");
    if (!isSettleMethod(method))
        throw Refusal(400, "Unknown payment method.");
    const bj::value *amountValue = body.if_contains("amount");
    const double amount = amountValue ? tandivo::json::numberOf(*amountValue).value_or(0) : 0;
    if (!(amount > 0) || !std::isfinite(amount))
        throw Refusal(400, "The amount must be greater than 0.");

    std::vector<bj::object> bills; // oldest first, as stored
    double owed = 0;
    for (const bj::value &v : s.records(kPurchaseKind)) {
        const bj::object &o = v.as_object();
        if (textMember(o, "supplierId").value_or("") == supplierId && isOwed(o)) {
            bills.push_back(o);
            owed += purchaseBalance(o);
        }
    }
    if (amount > owed + kPaidWithin + 1e-9) // 1.131 over 1.13 is within, whatever doubles say
        throw Refusal(422, "The amount is more than the supplier is owed.");

    const std::string settlementId = newRecordId("sset-");
    double left = roundCents(amount);
    bj::array applied;
    for (bj::object &bill : bills) {
        if (left <= kPaidWithin)
            break;
        const double balance = purchaseBalance(bill);
        const double part = std::min(left, balance);
        left = roundCents(left - part);
        const double now = std::max(0.0, roundCents(balance - part));
        bill["amountPaid"] = roundCents(tandivo::json::numberOr(bill, "amountPaid", 0) + part);
        bill["balance"] = now;
        s.putRecord(kPurchaseKind, bill);
        s.putRecord(kSupplierPaymentKind,
                    bj::object{{"id", newRecordId("spay-")},
                               {"supplierId", supplierId},
                               {"purchaseId", bill.at("id")},
                               {"purchase", bj::object{{"id", bill.at("id")}, {"purchaseNo", bill.at("purchaseNo")}}},
                               {"amount", part},
                               {"method", method},
                               {"settlementId", settlementId},
                               {"createdAt", isoUtc(nowSeconds())},
                               {"user", recordedBy(caller)}});
        applied.push_back(bj::object{{"purchaseId", bill.at("id")},
                                     {"purchaseNo", bill.at("purchaseNo")},
                                     {"amount", part},
                                     {"nowSettled", now <= kPaidWithin}});
    }
    bj::object settlement{{"id", settlementId},
                          {"supplierId", supplierId},
                          {"amount", amount},
                          {"method", method},
                          {"applied", std::move(applied)},
                          {"createdAt", isoUtc(nowSeconds())},
                          {"clientUuid", body.at("clientUuid")}};
    s.putRecord("supplier_settlement", settlement);
    return settlement;
}

} // namespace

DocumentKind supplierSettlementKind()
{
    return {"supplier_settlement", "/purchases/settle", "supplier_settlement", applySettlement};
}

} // namespace tandivo::standin
