/*
 * Sets the picker's last day from the local calendar date, 730 days on.
 */
#include "services/hotel/stay_dates.h"

namespace tandivo::hotel {

PickableDays pickableDays(const QDateTime &now)
{
    return pickableDaysUntil(now, now.toLocalTime().addDays(730).date());
}

} // namespace tandivo::hotel
