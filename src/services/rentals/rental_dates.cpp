#include "services/rentals/rental_dates.h"

#include "core/day_span.h"

namespace tandivo::rentals {

namespace {
RentalDates datesOf(const DaySpan &span) { return {span.start, span.end}; }
DaySpan spanOf(const RentalDates &dates) { return {dates.pickup, dates.back}; }
} // namespace

int rentalDaysBetween(const QDateTime &pickup, const QDateTime &back) { return calendarDaysBetween(pickup, back); }

RentalDates openingDates(const QDateTime &now) { return datesOf(openingSpan(now)); }

RentalDates withPickup(RentalDates dates, QDate picked) { return datesOf(withStartDay(spanOf(dates), picked)); }

RentalDates withReturn(RentalDates dates, QDate picked) { return datesOf(withEndDay(spanOf(dates), picked)); }

RentalPickableDays rentalPickableDays(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    return {local.addDays(-1).date(), QDate(local.date().year() + 3, 1, 1)};
}

} // namespace tandivo::rentals
