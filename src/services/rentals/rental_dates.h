#pragma once

// The dates of a rental as the booking form keeps them: a span of local
// calendar days (core/day_span.h) from pick-up to return. The stand-in
// prices an order by the same count, so the form's estimate equals the
// order's total.
//
//     RentalDates dates = openingSpan(clock.now());     // now -> tomorrow, same time
//     dates = withEndDay(dates, picked);                 // back on the picked day's midnight
//     const int n = dates.days();

#include "core/day_span.h"

namespace tandivo::rentals {

using RentalDates = DaySpan;

// The days the picker offers: from yesterday to 1 January three years on.
PickableDays rentalPickableDays(const QDateTime &now);

} // namespace tandivo::rentals
