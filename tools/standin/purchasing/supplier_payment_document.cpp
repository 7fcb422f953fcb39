// The "supplier_payment" kind, posted to "/purchases/pay" or uploaded: money
// paid to a supplier against one bill. A bill that is paid, or closed (a
// corrected receipt, a reversal), takes no payment, nor one above what it
// still owes. Paid against an open purchase order it is a deposit: the
// method comes as the word the user chose ("Mobile Money"), no more than
// the order's balance is taken, and it is counted in the order's currency.
#include "document_kinds.h"
#include "json_members.h"
#include "product_records.h"
#include "purchase_orders.h"
#include "purchases.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <algorithm>
#include <cmath>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

bool isSupplierPaymentMethod(std::string_view m)
{
    return m == "cash" || m == "card" || m == "mobile_money" || m == "bank" || m == "cheque";
}

bool isDepositMethod(std::string_view m)
{
    return m == "Cash" || m == "Bank" || m == "Mobile Money" || m == "Card" || isSupplierPaymentMethod(m);
}

bj::object applyDeposit(StandinStore &s, const Caller &caller, const bj::object &body, bj::object order, double amount)
{
    if (!isDepositMethod(textMember(body, "method").value_or("")))
        throw Refusal(400, "Unknown payment method.");
    if (!isOpenOrder(order))
        throw Refusal(409, "This order is no longer open: it takes no deposit.");
    // The order's balance is in the currency it was placed in. A deposit
    // names that currency; one that names none is in the business currency
    // and counts at the order's rate.
    const std::string orderCode = foreignCurrencyOf(s, order);
    const std::string paidCode = foreignCurrencyOf(s, body);
    const double orderRate = tandivo::json::numberOr(order, "fxRate", 1);
    double inOrderCurrency = amount;
    if (!paidCode.empty()) {
        if (!sameText(paidCode, orderCode))
            throw Refusal(400, "This order is priced in " +
                                   (orderCode.empty() ? textMember(s.settings(), "currency").value_or("GHS")
                                                      : orderCode) +
                                   ": a deposit in " + paidCode + " cannot be taken on it.");
        const bj::value *rate = body.if_contains("fxRate");
        const std::optional<double> sentRate = rate ? tandivo::json::numberOf(*rate) : std::nullopt;
        if (!sentRate || !(*sentRate > 0) || !std::isfinite(*sentRate))
            throw Refusal(400, "\"fxRate\" must be above 0.");
        // The order's goods are booked at the rate it was placed at; money
        // paid on it at another would leave the two apart.
        if (std::fabs(*sentRate - orderRate) > 1e-9 * std::max(1.0, orderRate))
            throw Refusal(400, "This order is priced in " + orderCode +
                                   " at the rate it was placed at: a deposit cannot be counted at another.");
    } else if (!orderCode.empty()) {
        if (!(orderRate > 0))
            throw Refusal(409, "This order has no exchange rate: a deposit in the business currency cannot be counted.");
        inOrderCurrency = roundCents(amount / orderRate);
    }
    const double balance = purchaseBalance(order);
    if (balance <= kPaidWithin)
        throw Refusal(409, "Nothing more is owed on this order.");
    if (inOrderCurrency > balance + kPaidWithin)
        throw Refusal(400, "The amount is more than the order's balance.");
    order["paid"] = roundCents(tandivo::json::numberOr(order, "paid", 0) + inOrderCurrency);
    refreshOrder(order);
    s.putRecord(kPurchaseKind, order);
    bj::object payment{
        {"id", newRecordId("spay-")},
        {"supplierId", order.at("supplierId")},
        {"purchaseId", order.at("id")},
        {"purchase", bj::object{{"id", order.at("id")}, {"purchaseNo", order.at("purchaseNo")}}},
        {"amount", amount},
        {"currency", paidCode.empty() ? bj::value(nullptr) : bj::value(orderCode)},
        {"fxRate", paidCode.empty() ? bj::value(nullptr) : bj::value(orderRate)},
        {"method", body.at("method")},
        {"deposit", true},
        {"createdAt", isoUtc(nowSeconds())},
        {"user", recordedBy(caller)},
        {"clientUuid", body.at("clientUuid")}};
    s.putRecord(kSupplierPaymentKind, payment);
    return payment;
}

bj::object applySupplierPayment(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::string method = textMember(body, "method").value_or("");
    if (!isDepositMethod(method))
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
    if (textMember(*bill, "status").value_or("") == "ORDERED")
        return applyDeposit(s, caller, body, *bill, amount);
    if (!isSupplierPaymentMethod(method))
        throw Refusal(400, "Unknown payment method.");
    if (textMember(*bill, "status").value_or("") != "RECEIVED")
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
        {"purchase", bj::object{{"id", bill->at("id")},
                                {"purchaseNo", bill->at("purchaseNo")},
                                {"currency", foreignCurrencyOf(s, *bill).empty()
                                                 ? bj::value(nullptr)
                                                 : bj::value(foreignCurrencyOf(s, *bill))}}},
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
