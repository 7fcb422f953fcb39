#pragma once

#include <QString>

namespace tandivo {

// Where a payment stands, as the service words it: "APPROVED" (paid),
// "DECLINED" (refused or cancelled by the customer), "ERROR" (the provider
// failed); any other text, "PENDING" included, means still waiting.
enum class PaymentStatus { pending, approved, declined, error };

PaymentStatus paymentStatusOf(const QString &status);

} // namespace tandivo
