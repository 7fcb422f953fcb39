#include "services/rentals/rental_dates.h"

#include <algorithm>

namespace tandivo::rentals {

int rentalDaysBetween(const QDateTime &pickup, const QDateTime &back)
{
    const qint64 days = pickup.toLocalTime().date().daysTo(back.toLocalTime().date());
    return int(std::clamp<qint64>(days, 1, 100000));
}

RentalDates openingDates(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    return {local, local.addDays(1)};
}

RentalDates withPickup(RentalDates dates, QDate picked)
{
    dates.pickup = picked.startOfDay();
    if (!(dates.back > dates.pickup))
        dates.back = dates.pickup.addDays(1);
    return dates;
}

RentalDates withReturn(RentalDates dates, QDate picked)
{
    const QDateTime start = picked.startOfDay();
    dates.back = start > dates.pickup ? start : dates.pickup.addDays(1);
    return dates;
}

RentalPickableDays rentalPickableDays(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    return {local.addDays(-1).date(), QDate(local.date().year() + 3, 1, 1)};
}

} // namespace tandivo::rentals
