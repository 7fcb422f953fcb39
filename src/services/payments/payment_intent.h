#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

// The service's answer to a start request: where the customer pays and the
// id to ask about. Members are taken as text; a missing one is "".
struct PaymentIntent
{
    QString intentId;
    QString checkoutUrl;
    // Set by a mobile-money prompt ("APPROVED" when it was paid at once).
    QString status;

    // An answer that is no object gives an empty intent.
    static PaymentIntent fromAnswer(const std::optional<boost::json::value> &answer);
};

} // namespace tandivo
