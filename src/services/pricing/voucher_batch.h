#pragma once

// A batch of vouchers as the user confirmed it, and the body of its issue:
//
//     VoucherBatch batch{.kind = u"BALANCE"_s, .value = 50, .count = 3};
//     co_await vouchers.issue(batch, m_issueKey);   // POST "/vouchers", one batch per clientUuid

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo::pricing {

struct VoucherBatch
{
    QString kind = QStringLiteral("BALANCE"); // "BALANCE" (a gift card) or "DISCOUNT"
    bool percentOff = false;                  // sent true only for a discount code
    double value = 0;
    // The least spend: none when not typed; a typed figure that does not read goes as null.
    std::optional<std::optional<double>> minSpend;
    QString note; // trimmed; sent when not empty
    qint64 count = 1;
    std::optional<QDateTime> expiry; // sent in UTC

    // {"kind","value","percentOff","minSpend"?,"note"?,"expiresAt"?,"count"}; the
    // caller adds "clientUuid".
    json::bj::object toJson() const;
    // The money a batch of gift cards carries; none for discount codes.
    std::optional<double> carried() const;
};

} // namespace tandivo::pricing
