/*
 * Bounds the booking picker by the local year: any local day in 2026 gives 1 January 2029.
 */
#include "services/rentals/rental_dates.h"

namespace tandivo::rentals {

PickableDays rentalPickableDays(const QDateTime &now)
{
    return pickableDaysUntil(now, QDate(now.toLocalTime().date().year() + 3, 1, 1));
}

} // namespace tandivo::rentals
