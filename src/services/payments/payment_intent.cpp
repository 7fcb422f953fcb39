/*
 * Reads a start request's answer member by member, so that a missing answer, a non-object or an
 * object lacking members still yields an intent, with empty strings in the gaps.
 */
#include "services/payments/payment_intent.h"

#include "core/json_convert.h"

namespace tandivo {

PaymentIntent PaymentIntent::fromAnswer(const std::optional<boost::json::value> &answer)
{
    PaymentIntent intent;
    const boost::json::object *o = answer ? answer->if_object() : nullptr;
    if (!o)
        return intent;
    intent.intentId = json::textFormOrNull(*o, "intentId").value_or(QString());
    intent.checkoutUrl = json::textFormOrNull(*o, "checkoutUrl").value_or(QString());
    intent.status = json::textFormOrNull(*o, "status").value_or(QString());
    return intent;
}

} // namespace tandivo
