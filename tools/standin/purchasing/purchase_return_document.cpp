// Goods sent back to the supplier of a receipt: one line per product, each
// within what the receipt brought in less what earlier returns took back.
// The goods leave the branch's stock and the bill owes their cost less.
#include "json_members.h"
#include "product_records.h"
#include "purchases.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <cmath>
#include <map>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kReturnKind = "purchase_return";

// Totals for one product over the whole receipt, since several lines may have brought it in at
// different costs.
struct Received
{
    double quantity = 0;
    double value = 0; // quantity x unit cost, summed over its movements
};

// Goes through the stored returns and adds up those of this purchase by product. A product that
// never went back has no entry, which the caller's index operator reads as 0.
std::map<std::string, double> returnedBefore(StandinStore &s, const std::string &purchaseId)
{
    std::map<std::string, double> out;
    for (const bj::value &v : s.records(kReturnKind)) {
        const bj::object &r = v.as_object();
        if (textMember(r, "purchaseId").value_or("") != purchaseId)
            continue;
        for (const bj::value &l : r.at("lines").as_array())
            out[textMember(l.as_object(), "productId").value_or("")] +=
                tandivo::json::numberOr(l.as_object(), "quantity", 0);
    }
    return out;
}

// Checks each line against what is left to return, takes the goods from stock, then lowers the
// bill's balance by their cost and stores a return record of its own.
bj::object applyReturn(StandinStore &s, const Caller &caller, const bj::object &body)
{
    const std::string purchaseId = textMember(body, "purchaseId").value_or("");
    std::optional<bj::object> purchase = s.record(kPurchaseKind, purchaseId);
    if (!purchase)
        throw Refusal(404, "Purchase not found.");
    // Orders, corrected receipts and reversals are purchases too, and this status is what keeps
    // them out.
    if (textMember(*purchase, "status").value_or("") != "RECEIVED")
        throw Refusal(409, "Only a received purchase can be returned.");
    if (trimmedText(textMember(body, "reason").value_or("")).size() <= 2)
        throw Refusal(400, "Say why the goods are going back.");
    const bj::value *lines = body.if_contains("lines");
    if (!lines || !lines->is_array() || lines->get_array().empty())
        throw Refusal(400, "A return needs at least one line.");

    std::map<std::string, Received> received;
    for (const bj::value &m : purchase->at("movements").as_array()) {
        const bj::object &mo = m.as_object();
        const double q = tandivo::json::numberOr(mo, "quantity", 0);
        Received &r = received[textMember(mo, "productId").value_or("")];
        r.quantity += q;
        r.value += q * tandivo::json::numberOr(mo, "unitCost", 0);
    }
    // Starts with the earlier returns and grows with each line below, so that it covers both.
    std::map<std::string, double> taken = returnedBefore(s, purchaseId);
    double credit = 0;
    bj::array kept;
    const std::string branchId = textMember(*purchase, "branchId").value_or("");
    for (const bj::value &v : lines->get_array()) {
        const bj::object *l = v.if_object();
        const std::string productId = l ? textMember(*l, "productId").value_or("") : "";
        const auto in = received.find(productId);
        if (in == received.end())
            throw Refusal(400, "Every line must name a product of this purchase.");
        const bj::value *qv = l->if_contains("quantity");
        const double quantity = qv ? tandivo::json::numberOf(*qv).value_or(0) : 0;
        if (!(quantity > 0) || !std::isfinite(quantity))
            throw Refusal(400, "Every line needs a quantity above 0.");
        // A reference, so adding to it counts for later lines of the same product. Of 10 brought
        // in with 4 returned before, lines of 4 and 3 give 8, which passes, and then 11, which is
        // refused.
        double &before = taken[productId];
        // The small margin absorbs floating-point error in summed fractions: 0.1 and 0.2 add up to
        // slightly more than 0.3.
        if (before + quantity > in->second.quantity + 1e-9)
            throw Refusal(422, "More is going back than this purchase brought in.");
        before += quantity;
        // Credited at the product's average cost on this receipt. Ten at 5 and ten at 7 are worth
        // 120, so 5 going back give 30. Carriage is not part of it.
        credit += in->second.quantity > 0 ? quantity * in->second.value / in->second.quantity : 0;
        // A product no longer on record is skipped for stock, but its line still counts towards
        // the credit.
        if (const std::optional<bj::object> product = s.record("product", productId))
            takeFromStock(s, branchId, *product, quantity);
        kept.push_back(bj::object{{"productId", productId}, {"quantity", quantity}});
    }
    // The balance stops at 0 while "returnedValue" takes the full credit: 20 owed and 30 returned
    // leave 0 owed and 30 more returned. applyCorrection reads "returnedValue" to refuse such a
    // receipt.
    const double balance = tandivo::json::numberOr(*purchase, "balance", 0);
    (*purchase)["balance"] = std::max(0.0, roundCents(balance - credit));
    (*purchase)["returnedValue"] = roundCents(tandivo::json::numberOr(*purchase, "returnedValue", 0) + credit);
    s.putRecord(kPurchaseKind, *purchase);

    // "credit" is the full cost of the goods, even where the balance had less left to take off.
    bj::object record{{"id", newRecordId("pret-")},
                      {"purchaseId", purchaseId},
                      {"lines", std::move(kept)},
                      {"reason", trimmedText(textMember(body, "reason").value_or(""))},
                      {"credit", roundCents(credit)},
                      {"createdAt", isoUtc(nowSeconds())},
                      {"user", recordedBy(caller)},
                      {"clientUuid", body.at("clientUuid")}};
    s.putRecord(kReturnKind, record);
    return record;
}

} // namespace

DocumentKind purchaseReturnKind()
{
    return {"purchase_return", "/purchases/return", kReturnKind, applyReturn};
}

} // namespace tandivo::standin
