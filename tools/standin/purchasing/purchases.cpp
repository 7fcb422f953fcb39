/*
 * Decides whether a receipt still owes money and numbers new purchases from a counter kept in the
 * store's meta.
 */
#include "purchases.h"

#include "json_members.h"

#include "core/json_convert.h"

#include <cstdio>

namespace tandivo::standin {

double purchaseBalance(const boost::json::object &purchase)
{
    return tandivo::json::numberOr(purchase, "balance", 0);
}

bool isOwed(const boost::json::object &purchase)
{
    return textMember(purchase, "status").value_or("") == "RECEIVED" &&
           purchaseBalance(purchase) > kPaidWithin;
}

std::string nextPurchaseNumber(StandinStore &store)
{
    // With no counter stored the first number is PUR-0001; past four digits it simply grows, as in
    // PUR-12345.
    const int next = std::stoi(store.meta("purchase-number").value_or("0")) + 1;
    store.setMeta("purchase-number", std::to_string(next));
    char text[24];
    std::snprintf(text, sizeof text, "PUR-%04d", next);
    return text;
}

} // namespace tandivo::standin
