/*
 * Builds a voucher record from a JSON object, member by member.
 */
#include "services/pricing/voucher.h"

#include "core/json_convert.h"
#include "services/pricing/lenient_members.h"

namespace tandivo::pricing {

Voucher Voucher::fromJson(const json::bj::object &o)
{
    Voucher v;
    v.id = lenientText(o, "id");
    v.code = lenientText(o, "code");
    v.kind = lenientText(o, "kind");
    // An unreadable value becomes 0, while balance and minSpend stay none, so a missing balance
    // can be told from an empty one.
    v.value = lenientNumber(o, "value").value_or(0);
    v.balance = lenientNumber(o, "balance");
    v.percentOff = json::flagIfTrue(o, "percentOff");
    v.minSpend = lenientNumber(o, "minSpend");
    v.expiresAt = lenientMoment(o, "expiresAt");
    v.note = lenientText(o, "note");
    v.state = lenientText(o, "state");
    return v;
}

} // namespace tandivo::pricing
