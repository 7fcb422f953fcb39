/*
 * Writes a confirmed voucher batch as its request body and works out the money it carries.
 */
#include "services/pricing/voucher_batch.h"

#include "core/iso_text.h"

namespace tandivo::pricing {

json::bj::object VoucherBatch::toJson() const
{
    namespace bj = json::bj;
    bj::object body;
    body["kind"] = json::toJsonString(kind);
    body["value"] = value;
    body["percentOff"] = kind == u"DISCOUNT" && percentOff;
    // Three cases: nothing typed leaves the member out, a typed figure that did not read sends
    // null, and a read figure sends the number.
    if (minSpend)
        body["minSpend"] = *minSpend ? bj::value(**minSpend) : bj::value(nullptr);
    if (!note.isEmpty())
        body["note"] = json::toJsonString(note);
    if (expiry)
        body["expiresAt"] = json::toJsonString(isoUtcText(*expiry));
    body["count"] = count;
    return body;
}

std::optional<double> VoucherBatch::carried() const
{
    if (kind != u"BALANCE")
        return std::nullopt;
    // Three gift cards of 50 carry 150.
    return value * double(count);
}

} // namespace tandivo::pricing
