#include "services/hotel/stay_dates.h"

#include <algorithm>

namespace tandivo::hotel {

int nightsBetween(const QDateTime &checkIn, const QDateTime &checkOut)
{
    const qint64 days = checkIn.toLocalTime().date().daysTo(checkOut.toLocalTime().date());
    return int(std::clamp<qint64>(days, 1, 100000));
}

StayDates openingStay(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    return {local, local.addDays(1)};
}

StayDates withCheckIn(StayDates stay, QDate picked)
{
    stay.checkIn = picked.startOfDay();
    if (!(stay.checkOut > stay.checkIn))
        stay.checkOut = stay.checkIn.addDays(1);
    return stay;
}

StayDates withCheckOut(StayDates stay, QDate picked)
{
    const QDateTime start = picked.startOfDay();
    stay.checkOut = start > stay.checkIn ? start : stay.checkIn.addDays(1);
    return stay;
}

PickableDays pickableDays(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    return {local.addDays(-1).date(), local.addDays(730).date()};
}

} // namespace tandivo::hotel
