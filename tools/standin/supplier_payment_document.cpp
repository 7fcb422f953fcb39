// The "supplier_payment" kind, posted to "/purchases/pay" or uploaded: money
// paid to a supplier against one bill or open order. A bill that is paid, or
// closed (a cancelled order, a corrected receipt, a reversal), takes no
// payment, nor one above what it still owes.
#include "document_kinds.h"
#include "json_members.h"
#include "product_records.h"
#include "purchases.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <cmath>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

bool isSupplierPaymentMethod(std::string_view m)
{
    return m == "cash" || m == "card" || m == "mobile_money" || m == "bank" || m == "cheque";
}

bj::object applySupplierPayment(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::string method = textMember(body, "method").value_or("");
    if (!isSupplierPaymentMethod(method))
        throw Refusal(400, "Unknown payment method.");
    const bj::value *amountValue = body.if_contains("amount");
    const double amount = amountValue ? tandivo::json::numberOf(*amountValue).value_or(0) : 0;
    if (!(amount > 0) || !std::isfinite(amount))
        throw Refusal(400, "The amount must be greater than 0.");
    std::optional<bj::object> bill = s.record(kPurchaseKind, textMember(body, "purchaseId").value_or(""));
    if (!bill)
        throw Refusal(404, "Purchase not found.");
    if (textMember(*bill, "supplierId") != textMember(body, "supplierId"))
        throw Refusal(400, "This bill is another supplier's.");
    // An order still on its way takes a payment ahead of its goods.
    const std::string status = textMember(*bill, "status").value_or("");
    if (status != "RECEIVED" && status != "ORDERED")
        throw Refusal(409, "This bill is closed: it takes no payment.");
    const double balance = purchaseBalance(*bill);
    if (balance <= kPaidWithin)
        throw Refusal(409, "This bill is paid.");
    if (amount > balance + kPaidWithin)
        throw Refusal(400, "The amount is more than the balance.");

    (*bill)["amountPaid"] = roundCents(tandivo::json::numberOr(*bill, "amountPaid", 0) + amount);
    (*bill)["balance"] = std::max(0.0, roundCents(balance - amount));
    s.putRecord(kPurchaseKind, *bill);

    bj::object payment{
        {"id", newRecordId("spay-")},
        {"supplierId", bill->at("supplierId")},
        {"purchaseId", bill->at("id")},
        {"purchase", bj::object{{"id", bill->at("id")}, {"purchaseNo", bill->at("purchaseNo")}}},
        {"amount", amount},
        {"method", method},
        {"createdAt", isoUtc(nowSeconds())},
        {"user", recordedBy(caller)},
        {"clientUuid", body.at("clientUuid")}};
    s.putRecord(kSupplierPaymentKind, payment);
    return payment;
}

} // namespace

DocumentKind supplierPaymentKind()
{
    return {"supplier_payment", "/purchases/pay", kSupplierPaymentKind, applySupplierPayment};
}

} // namespace tandivo::standin
