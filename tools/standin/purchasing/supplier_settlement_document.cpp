// An amount paid to a supplier across its bills, posted to
// "/purchases/settle": applied to the bills still owed in one currency (the
// body's "currency", else the business's), oldest first, each part kept as a
// payment against its bill. What cancelled orders left to the supplier's
// credit in that currency is used first. More than those bills owe, less the
// credit, is refused, as it is for one bill: a settlement never reaches a
// bill in another currency.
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
namespace tj = tandivo::json;

// Matches the stored words exactly, in lower case. "credit" is not among them, so a body cannot
// pass money off as credit; that method is written only by keepPayment.
bool isSettleMethod(std::string_view m)
{
    return m == "cash" || m == "card" || m == "mobile_money" || m == "bank" || m == "cheque";
}

// A cancelled order keeps the status "ORDERED", and the cancelling shows only in "orderState", so
// both are tested. An order whose credit is used up to within kPaidWithin no longer counts, which
// keeps it out of later settlements and out of supplierCredits.
bool isCancelledOrderOf(const bj::object &o, const std::string &supplierId)
{
    return textMember(o, "supplierId").value_or("") == supplierId &&
           textMember(o, "status").value_or("") == "ORDERED" &&
           textMember(o, "orderState").value_or("") == "CANCELLED" && tj::numberOr(o, "creditLeft", 0) > kPaidWithin;
}

// The bill's number and currency, as a payment names its bill.
bj::object billOf(StandinStore &s, const bj::object &bill)
{
    const std::string code = foreignCurrencyOf(s, bill);
    return bj::object{{"id", bill.at("id")},
                      {"purchaseNo", bill.at("purchaseNo")},
                      {"currency", code.empty() ? bj::value(nullptr) : bj::value(code)}};
}

// Works in two stages: everything is checked and totalled first, then credits, bills, payments and
// the settlement are written. Each Refusal thrown here comes before the first putRecord, so a new
// check belongs above the credit loop, or a refused settlement would leave credit already spent.
bj::object applySettlement(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::string supplierId = textMember(body, "supplierId").value_or("");
    if (!s.record("supplier", supplierId))
        throw Refusal(404, "Supplier not found.");
    const std::string method = textMember(body, "method").value_or("");
    if (!isSettleMethod(method))
        throw Refusal(400, "Unknown payment method.");
    const bj::value *amountValue = body.if_contains("amount");
    // A missing or unreadable amount becomes -1 and is refused just below, while a real 0 passes
    // for now: credit alone may settle bills.
    const double amount = amountValue ? tj::numberOf(*amountValue).value_or(-1) : -1;
    // Written as a negated comparison so that NaN is refused too.
    if (!(amount >= 0) || !std::isfinite(amount))
        throw Refusal(400, "The amount must be greater than 0.");
    // Empty stands for the business currency, here and in the comparison with each record, so the
    // code to show in a message is worked out apart.
    const std::string currency = foreignCurrencyOf(s, body);
    const std::string shownCode =
        currency.empty() ? textMember(s.settings(), "currency").value_or("GHS") : currency;

    std::vector<bj::object> bills; // oldest first, as stored
    std::vector<bj::object> credits;
    double owed = 0;
    double credit = 0;
    // Bills and credits are copied out of the store, and changes reach it only through putRecord.
    // Nothing is sorted here: "oldest first" rests on the order in which the store lists its
    // records.
    for (const bj::value &v : s.records(kPurchaseKind)) {
        const bj::object &o = v.as_object();
        if (foreignCurrencyOf(s, o) != currency)
            continue;
        if (textMember(o, "supplierId").value_or("") == supplierId && isOwed(o)) {
            bills.push_back(o);
            owed += purchaseBalance(o);
        } else if (isCancelledOrderOf(o, supplierId)) {
            credits.push_back(o);
            credit += tj::numberOr(o, "creditLeft", 0);
        }
    }
    // Credit never goes beyond what is owed. With 100 owed and 30 in credit, 30 is used and at
    // most 70 in money is taken; with 150 in credit, 100 is used and 50 stays on the cancelled
    // orders.
    const double creditUsed = roundCents(std::min(credit, owed));
    // An amount of 0 is accepted only when there is credit to use.
    if (!(amount > 0) && !(creditUsed > kPaidWithin))
        throw Refusal(400, "The amount must be greater than 0.");
    // 1.131 over 1.13 is within, whatever doubles say
    if (amount > owed - creditUsed + kPaidWithin + 1e-9)
        throw Refusal(422, "The amount is more than the supplier is owed in " + shownCode + ".");

    // The credit is taken from the cancelled orders oldest first.
    double creditLeft = creditUsed;
    // Using 50 from orders holding 30 and 40 leaves them 0 and 20.
    for (bj::object &order : credits) {
        if (creditLeft <= kPaidWithin)
            break;
        const double held = tj::numberOr(order, "creditLeft", 0);
        const double part = std::min(held, creditLeft);
        creditLeft = roundCents(creditLeft - part);
        order["creditLeft"] = std::max(0.0, roundCents(held - part));
        s.putRecord(kPurchaseKind, order);
    }

    // Made before the payments because each of them carries it, which ties them to the settlement
    // stored last.
    const std::string settlementId = newRecordId("sset-");
    // The same sum just taken from the cancelled orders is now spent on the bills; the two loops
    // must start from the same figure.
    double fromCredit = creditUsed;
    double left = roundCents(amount);
    bj::array applied;
    const auto keepPayment = [&](const bj::object &bill, double part, bool credited) {
        bj::object payment{{"id", newRecordId("spay-")},
                           {"supplierId", supplierId},
                           {"purchaseId", bill.at("id")},
                           {"purchase", billOf(s, bill)},
                           {"amount", part},
                           {"method", credited ? std::string("credit") : method},
                           {"settlementId", settlementId},
                           {"createdAt", isoUtc(nowSeconds())},
                           {"user", recordedBy(caller)}};
        // No money moved: what was paid as a deposit pays the bill now.
        if (credited)
            payment["fromCredit"] = true;
        s.putRecord(kSupplierPaymentKind, payment);
    };
    // Credit goes on a bill before money. With bills of 40 and 60, credit of 30 and 50 in money,
    // the first takes 30 and 10 and is settled; the second takes the remaining 40 and still owes
    // 20.
    for (bj::object &bill : bills) {
        if (left + fromCredit <= kPaidWithin)
            break;
        const double balance = purchaseBalance(bill);
        const double creditPart = std::min(fromCredit, balance);
        fromCredit = roundCents(fromCredit - creditPart);
        const double paidPart = std::min(left, roundCents(balance - creditPart));
        left = roundCents(left - paidPart);
        const double part = roundCents(creditPart + paidPart);
        const double now = std::max(0.0, roundCents(balance - part));
        bill["amountPaid"] = roundCents(tj::numberOr(bill, "amountPaid", 0) + part);
        bill["balance"] = now;
        s.putRecord(kPurchaseKind, bill);
        // A bill met from both sources gets two payments, so the money received can be told from
        // the credit.
        if (creditPart > kPaidWithin)
            keepPayment(bill, creditPart, true);
        if (paidPart > kPaidWithin)
            keepPayment(bill, paidPart, false);
        // One entry for each bill reached, credit and money together.
        applied.push_back(bj::object{{"purchaseId", bill.at("id")},
                                     {"purchaseNo", bill.at("purchaseNo")},
                                     {"amount", part},
                                     {"nowSettled", now <= kPaidWithin}});
    }
    // "amount" is the money alone; the credit stands beside it in "creditUsed", and the parts in
    // "applied" cover both.
    bj::object settlement{{"id", settlementId},
                          {"supplierId", supplierId},
                          {"amount", amount},
                          {"currency", currency.empty() ? bj::value(nullptr) : bj::value(currency)},
                          {"creditUsed", creditUsed},
                          {"method", method},
                          {"applied", std::move(applied)},
                          {"createdAt", isoUtc(nowSeconds())},
                          {"clientUuid", body.at("clientUuid")}};
    s.putRecord("supplier_settlement", settlement);
    return settlement;
}

} // namespace

// Worked out from the cancelled orders at each read, in the shape of a payment, so an entry
// shrinks or disappears once a settlement draws on its order. Unlike a settlement, it lists credit
// in every currency, each entry with its own code.
bj::array supplierCredits(StandinStore &s, const std::string &supplierId)
{
    bj::array out;
    for (const bj::value &v : s.records(kPurchaseKind)) {
        const bj::object &order = v.as_object();
        if (!isCancelledOrderOf(order, supplierId))
            continue;
        const std::string code = foreignCurrencyOf(s, order);
        // The id is built from the order's, so it stays the same from one read to the next.
        out.push_back(bj::object{{"id", "credit-" + textMember(order, "id").value_or("")},
                                 {"supplierId", supplierId},
                                 {"purchaseId", order.at("id")},
                                 {"purchase", billOf(s, order)},
                                 {"amount", tj::numberOr(order, "creditLeft", 0)},
                                 {"currency", code.empty() ? bj::value(nullptr) : bj::value(code)},
                                 {"method", "credit"},
                                 {"credit", true},
                                 {"createdAt", order.contains("cancelledAt") ? order.at("cancelledAt")
                                                                             : bj::value(nullptr)}});
    }
    return out;
}

// The third value is the kind under which applySettlement stores its record; the two are spelled
// out separately and have to agree.
DocumentKind supplierSettlementKind()
{
    return {"supplier_settlement", "/purchases/settle", "supplier_settlement", applySettlement};
}

} // namespace tandivo::standin
