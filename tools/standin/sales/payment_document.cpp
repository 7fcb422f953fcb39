// The "payment" kind, posted to "/payments" or uploaded: money a customer
// pays against a sales document's balance. Quotations and closed documents
// (cancelled, corrected) take none, nor does a document more than it owes.
#include "demo_sales_documents.h"
#include "document_kinds.h"
#include "json_members.h"
#include "shift_records.h"
#include "text_rules.h"

#include "core/json_convert.h"

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Slack for sums of doubles, which may miss an exact balance by a tiny fraction; it is well below
// one cent.
constexpr double kOwedWithin = 0.001;

// A missing or non-numeric member reads as 0, so an order without amountPaid counts as unpaid and
// a payment without an amount fails the check for more than 0.
double amountIn(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v ? tandivo::json::numberOf(*v).value_or(0) : 0;
}

void refuseUnlessItTakes(const bj::object &order, double amount)
{
    const std::string status = textMember(order, "status").value_or("");
    if (textMember(order, "type").value_or("") == "QUOTATION")
        throw Refusal(409, "A quotation takes no payment.");
    if (status == "CANCELLED" || status == "CORRECTED")
        throw Refusal(409, "This document is closed: it takes no payment.");
    // With a total of 100 and 60 paid, 40 is taken and 40.01 is refused.
    if (amount > amountIn(order, "total") - amountIn(order, "amountPaid") + kOwedWithin)
        throw Refusal(400, "The amount is more than the balance.");
}

bj::object applyPayment(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::string method = textMember(body, "method").value_or("");
    if (method != "cash" && method != "card" && method != "mobile_money" && method != "bank")
        throw Refusal(400, "Unknown payment method.");
    const double amount = amountIn(body, "amount");
    if (!(amount > 0))
        throw Refusal(400, "The amount must be greater than 0.");
    std::optional<bj::object> order =
        s.record(kSalesOrderKind, textMember(body, "salesOrderId").value_or(""));
    if (!order)
        throw Refusal(404, "Sales order not found.");
    // Must stay ahead of the changes below, as it judges the payment by what was paid before it.
    refuseUnlessItTakes(*order, amount);

    const double paid = amountIn(*order, "amountPaid") + amount;
    const std::string status = textMember(*order, "status").value_or("");
    (*order)["amountPaid"] = paid;
    // A payment doesn't hide that goods were refunded, so both refund statuses stay. Otherwise 40
    // paid of 100 gives PARTIALLY_PAID, and the status turns to PAID once no more than the slack
    // is owed.
    if (status != "REFUNDED" && status != "PARTLY_REFUNDED")
        (*order)["status"] = amountIn(*order, "total") - paid > kOwedWithin ? "PARTIALLY_PAID" : "PAID";
    s.putRecord(kSalesOrderKind, *order);

    // Starts from the client's body, so its other members are kept, while the members set below
    // replace whatever the client sent under those names.
    bj::object payment = body;
    payment["id"] = "pay-" + textMember(body, "clientUuid").value_or("");
    payment["amount"] = amount;
    payment["createdAt"] = isoUtc(nowSeconds());
    payment["user"] = recordedBy(caller);
    payment.erase("shiftId"); // the service's to say
    // Without an open shift the payment is still taken, just with no shiftId.
    if (const std::optional<std::string> shift = openShiftIdOf(s, caller.userId))
        payment["shiftId"] = *shift;
    s.putRecord("payment", payment);
    return payment;
}

} // namespace

DocumentKind paymentKind()
{
    return {"payment", "/payments", "payment", applyPayment};
}

} // namespace tandivo::standin
