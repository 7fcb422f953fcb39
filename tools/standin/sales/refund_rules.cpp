/*
 * Decides whether a refund fits its invoice and what status the invoice has after refunds. Both
 * answers rest on takenOf, which compares the quantities sold with those in all stored refunds
 * that name the invoice, matching lines by product, variant, price, discount and tax. A refund is
 * limited twice: by the quantity left of each line and by the money left of what was paid. Nothing
 * is written here, so the caller stores the refund and the status.
 */
#include "refund_rules.h"

#include "json_members.h"

#include "core/json_convert.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr double kQuantityEpsilon = 1e-6;
constexpr double kMoneyEpsilon = 0.005;

double refundNumberAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v ? tandivo::json::numberOf(*v).value_or(0) : 0;
}

// Lines are matched by what they sold: prices compared to a millionth.
using LineKey = std::tuple<std::string, std::string, long long, long long, long long>;

LineKey keyOf(const bj::object &line)
{
    // Map keys must match exactly, which doubles may not after arithmetic, so each figure becomes
    // a whole number: 9.99 turns into 9990000.
    const auto micro = [&](std::string_view key) { return std::llround(refundNumberAt(line, key) * 1e6); };
    return {textMember(line, "productId").value_or(""), textMember(line, "variantId").value_or(""),
            micro("unitPrice"), micro("discountPct"), micro("taxRate")};
}

// Discount comes off before tax goes on: 2 at 50 with 10 % off and 15 % tax make 90, then 103.50.
double grossOf(const bj::object &line)
{
    const double net =
        refundNumberAt(line, "quantity") * refundNumberAt(line, "unitPrice") * (1 - refundNumberAt(line, "discountPct") / 100);
    return net * (1 + refundNumberAt(line, "taxRate") / 100);
}

struct Taken
{
    std::map<LineKey, double> sold;
    std::map<LineKey, double> refunded;
    double refundedMoney = 0;
};

Taken takenOf(StandinStore &s, const bj::object &invoice)
{
    Taken t;
    // Invoice lines with the same key are added together, so a refund can't tell them apart and
    // draws on their joint quantity.
    for (const bj::value &l : invoice.at("lines").as_array())
        t.sold[keyOf(l.as_object())] += refundNumberAt(l.as_object(), "quantity");
    const std::string id = textMember(invoice, "id").value_or("");
    for (const bj::value &v : s.records("sales_order")) {
        const bj::object &doc = v.as_object();
        if (textMember(doc, "type").value_or("") != "REFUND" || textMember(doc, "refundOfId").value_or("") != id)
            continue;
        for (const bj::value &l : doc.at("lines").as_array()) {
            t.refunded[keyOf(l.as_object())] += refundNumberAt(l.as_object(), "quantity");
            t.refundedMoney += grossOf(l.as_object());
        }
    }
    return t;
}

std::string quantityText(double q)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", q);
    return text;
}

} // namespace

// Returns the reason for refusing, or an empty text when the refund may go ahead. The refund must
// not be stored yet, or takenOf would count it as already given. Both documents need a "lines"
// array, as at() throws without one.
std::string refundLimitProblem(StandinStore &s, const bj::object &invoice, const bj::object &refund)
{
    const std::string status = textMember(invoice, "status").value_or("");
    if (status == "CANCELLED" || status == "CORRECTED")
        return "A cancelled or corrected invoice cannot be refunded.";
    const double paid = refundNumberAt(invoice, "amountPaid");
    if (paid <= kMoneyEpsilon)
        return "Nothing was paid on this invoice, so nothing can be refunded.";
    if (status == "REFUNDED")
        return "This invoice has already been refunded in full.";
    const Taken taken = takenOf(s, invoice);
    std::map<LineKey, double> asked;
    double money = 0;
    for (const bj::value &l : refund.at("lines").as_array()) {
        const bj::object &line = l.as_object();
        const LineKey key = keyOf(line);
        const auto sold = taken.sold.find(key);
        const std::string description = textMember(line, "description").value_or("a line");
        if (sold == taken.sold.end())
            return "\"" + description + "\" is not a line of this invoice at that price.";
        // Added up over the whole refund, so that repeated lines share one limit. With 3 sold and
        // 1 refunded, 2 are left; lines of 1 and then 2 reach 3, and the second is refused.
        asked[key] += refundNumberAt(line, "quantity");
        const auto before = taken.refunded.find(key);
        const double left = sold->second - (before == taken.refunded.end() ? 0 : before->second);
        if (asked[key] > left + kQuantityEpsilon) {
            return left > kQuantityEpsilon
                       ? "Only " + quantityText(left) + " of \"" + description + "\" can still be refunded."
                       : "\"" + description + "\" has already been refunded in full.";
        }
        money += grossOf(line);
    }
    // Guards invoices that were only partly paid: the goods may all be returnable, yet no more
    // than the money received can go back.
    if (money > paid - taken.refundedMoney + kMoneyEpsilon)
        return "The refund is more than is left of what was paid on this invoice.";
    return {};
}

// Counts stored refunds only, so a new one must be stored first to show in the status. With no
// quantity refunded the invoice keeps the status it has.
std::string refundedStatus(StandinStore &s, const bj::object &invoice)
{
    const Taken taken = takenOf(s, invoice);
    bool any = false;
    bool all = true;
    for (const auto &[key, sold] : taken.sold) {
        const auto r = taken.refunded.find(key);
        const double refunded = r == taken.refunded.end() ? 0 : r->second;
        any = any || refunded > kQuantityEpsilon;
        // Each line must be fully returned for REFUNDED; with 2 of 3 back on a single line the
        // result is PARTLY_REFUNDED.
        all = all && refunded >= sold - kQuantityEpsilon;
    }
    if (!any)
        return textMember(invoice, "status").value_or("PAID");
    return all ? "REFUNDED" : "PARTLY_REFUNDED";
}

} // namespace tandivo::standin
