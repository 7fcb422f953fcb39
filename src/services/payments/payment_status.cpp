/*
 * Maps the service's status text by exact, case-sensitive comparison, so that "approved" in lower
 * case counts as pending, like an empty text.
 */
#include "services/payments/payment_status.h"

namespace tandivo {

PaymentStatus paymentStatusOf(const QString &status)
{
    if (status == QLatin1String("APPROVED"))
        return PaymentStatus::approved;
    if (status == QLatin1String("DECLINED"))
        return PaymentStatus::declined;
    if (status == QLatin1String("ERROR"))
        return PaymentStatus::error;
    return PaymentStatus::pending;
}

} // namespace tandivo
