#pragma once

// The dates of a stay as the booking dialog keeps them. Nights are local
// calendar days: a stay from 15:00 today to tomorrow morning is one night,
// and a night across a change to summer time is still one. "The next day" is
// the next calendar day at the same local time (QDateTime::addDays), never
// 86,400 seconds on.
//
//     StayDates stay = openingStay(clock.now());          // now -> tomorrow, same time
//     stay = withCheckIn(stay, picked);                    // the picked day from midnight
//     const int n = stay.nights();

#include <QDate>
#include <QDateTime>

namespace tandivo::hotel {

// The local calendar days from the day of `checkIn` to the day of
// `checkOut`, at least 1.
int nightsBetween(const QDateTime &checkIn, const QDateTime &checkOut);

struct StayDates
{
    QDateTime checkIn;
    QDateTime checkOut;

    int nights() const { return nightsBetween(checkIn, checkOut); }
};

// The stay a new booking starts with: from `now` to the same time tomorrow.
StayDates openingStay(const QDateTime &now);
// A picked "In" day: the stay starts at its midnight; an end not after that
// start moves to the next day at the same time.
StayDates withCheckIn(StayDates stay, QDate picked);
// A picked "Out" day: its midnight when that is after the start, else the
// day after the start.
StayDates withCheckOut(StayDates stay, QDate picked);

// The days the picker offers: from the day before `now` to 730 days after it.
struct PickableDays
{
    QDate first;
    QDate last;
};
PickableDays pickableDays(const QDateTime &now);

} // namespace tandivo::hotel
