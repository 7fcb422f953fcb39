#pragma once

// The dates of a stay as the booking dialog keeps them: a span of local
// calendar days (core/day_span.h), its days the stay's nights.
//
//     StayDates stay = openingSpan(clock.now());        // now -> tomorrow, same time
//     stay = withStartDay(stay, picked);                 // check-in from the picked day's midnight
//     const int nights = stay.days();

#include "core/day_span.h"

namespace tandivo::hotel {

using StayDates = DaySpan;

// The days the picker offers: from the day before `now` to 730 days after it.
PickableDays pickableDays(const QDateTime &now);

} // namespace tandivo::hotel
