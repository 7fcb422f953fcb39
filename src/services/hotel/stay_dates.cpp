#include "services/hotel/stay_dates.h"

#include "core/day_span.h"

namespace tandivo::hotel {

namespace {
StayDates stayOf(const DaySpan &span) { return {span.start, span.end}; }
DaySpan spanOf(const StayDates &stay) { return {stay.checkIn, stay.checkOut}; }
} // namespace

int nightsBetween(const QDateTime &checkIn, const QDateTime &checkOut)
{
    return calendarDaysBetween(checkIn, checkOut);
}

StayDates openingStay(const QDateTime &now) { return stayOf(openingSpan(now)); }

StayDates withCheckIn(StayDates stay, QDate picked) { return stayOf(withStartDay(spanOf(stay), picked)); }

StayDates withCheckOut(StayDates stay, QDate picked) { return stayOf(withEndDay(spanOf(stay), picked)); }

PickableDays pickableDays(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    return {local.addDays(-1).date(), local.addDays(730).date()};
}

} // namespace tandivo::hotel
