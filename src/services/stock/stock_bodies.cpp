/*
 * Builds the JSON bodies of adjustments, movements and locations from their drafts, and reads
 * typed quantities. An unchanged draft gives an equal body, which matters because the stock
 * service derives the UUID of an adjustment or movement from it. Ranges are not checked here, so a
 * draft's quantity goes out as it stands.
 */
#include "services/stock/stock_bodies.h"

#include "core/json.h"

#include <cmath>

namespace tandivo::stock {

using json::toJsonString;
using json::toJsonValue;

boost::json::object adjustmentBody(const AdjustmentDraft &draft)
{
    boost::json::object o;
    o["branchId"] = toJsonString(draft.branchId);
    o["productId"] = toJsonString(draft.productId);
    o["variantId"] = toJsonValue(draft.variantId);
    o["quantity"] = draft.quantity;
    o["type"] = toJsonString(draft.type);
    o["reason"] = toJsonString(draft.reason);
    return o;
}

boost::json::object movementBody(const MovementDraft &draft, const QString &clientUuid)
{
    boost::json::object o;
    o["fromBranchId"] = toJsonValue(draft.fromBranchId);
    o["toBranchId"] = toJsonString(draft.toBranchId);
    o["productId"] = toJsonString(draft.productId);
    o["variantId"] = toJsonValue(draft.variantId);
    o["quantity"] = draft.quantity;
    o["reference"] = toJsonString(draft.reference);
    o["clientUuid"] = toJsonString(clientUuid);
    return o;
}

boost::json::object locationBody(const LocationDraft &draft)
{
    boost::json::object o;
    o["name"] = toJsonString(draft.name.trimmed());
    o["code"] = toJsonString(draft.code.trimmed());
    o["isWarehouse"] = draft.isWarehouse;
    o["address"] = toJsonString(draft.address.trimmed());
    return o;
}

std::optional<double> typedQuantity(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Digits, one point and a leading sign only: "1e3", "inf" and "0x1" are no quantities.
    bool point = false;
    // Needed because a lone "-", "." or "+." gets through the loop without being a number.
    bool digit = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit() also accepts the digits of other scripts; the second test leaves only 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else if ((c == u'-' || c == u'+') && i == 0)
            continue;
        else
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A very long run of digits passes the loop but overflows a double, so the result is tested as
    // well.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // A typed 0 comes back as 0, not as none, so a caller that needs another range must test for
    // it.
    return v;
}

} // namespace tandivo::stock
