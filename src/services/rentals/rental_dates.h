#pragma once

// The dates of a rental as the booking form keeps them. Days are local
// calendar days: from this afternoon to three days later in the morning is
// three days, and a day across a change of the clocks is still one. "The next
// day" is the next calendar day at the same local time (QDateTime::addDays),
// never 86,400 seconds on. The stand-in prices an order by the same rule, so
// the form's estimate equals the order's total.
//
//     RentalDates dates = openingDates(clock.now());   // now -> tomorrow, same time
//     dates = withPickup(dates, picked);               // the picked day from midnight
//     const int n = dates.days();

#include <QDate>
#include <QDateTime>

namespace tandivo::rentals {

// The local calendar days from the day of `pickup` to the day of `back`,
// at least 1 and at most 100,000.
int rentalDaysBetween(const QDateTime &pickup, const QDateTime &back);

struct RentalDates
{
    QDateTime pickup;
    QDateTime back;

    int days() const { return rentalDaysBetween(pickup, back); }
};

// The dates a new rental starts with: from `now` to the same time tomorrow.
RentalDates openingDates(const QDateTime &now);
// A picked pick-up day: from its midnight; a return not after that moves to
// the next day at the same time.
RentalDates withPickup(RentalDates dates, QDate picked);
// A picked return day: its midnight when that is after the pick-up, else the
// day after the pick-up.
RentalDates withReturn(RentalDates dates, QDate picked);

// The days the picker offers: from yesterday to 1 January three years on.
struct RentalPickableDays
{
    QDate first;
    QDate last;
};
RentalPickableDays rentalPickableDays(const QDateTime &now);

} // namespace tandivo::rentals
