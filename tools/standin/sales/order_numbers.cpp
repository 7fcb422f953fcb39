/*
 * Numbers sales documents from two sources, taking the larger: one above the highest number found
 * among stored documents with the same prefix, and the next number kept for that prefix. The kept
 * one is moved on in the same call, so every call uses up a number, even if the caller then stores
 * nothing.
 */
#include "order_numbers.h"

#include "json_members.h"

#include "core/json_convert.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kNumberState = "order_number_state";

std::string prefixOf(std::string_view type)
{
    if (type == "QUOTATION")
        return "QUO-";
    if (type == "LAYBY")
        return "LAY-";
    if (type == "REFUND")
        return "RF-";
    return "INV-";
}

} // namespace

std::string nextDocumentNumber(StandinStore &s, std::string_view type)
{
    const std::string prefix = prefixOf(type);
    long long next = 1;
    for (const bj::value &v : s.records("sales_order")) {
        const std::string no = textMember(v.as_object(), "orderNo").value_or("");
        if (no.rfind(prefix, 0) == 0)
            next = std::max(next, std::atoll(no.c_str() + prefix.size()) + 1);
    }
    bj::object state = s.record(kNumberState, prefix).value_or(bj::object{{"id", prefix}, {"next", 1}});
    // With INV-0041 the highest stored and 45 kept, INV-0045 is given and 46 is kept.
    next = std::max<long long>(next, tandivo::json::wholeOr(state, "next", 1));
    state["next"] = next + 1;
    s.putRecord(kNumberState, state);
    char digits[24];
    // Pads to four digits but doesn't cut: 10000 is written in full.
    std::snprintf(digits, sizeof digits, "%04lld", next);
    return prefix + digits;
}

} // namespace tandivo::standin
