#pragma once

// A span of local calendar days, as a stay or a rental keeps it. The days are
// counted between local dates: from this afternoon to tomorrow morning is one,
// and a day across a change of the clocks is still one. "The next day" is the
// next calendar day at the same local time (QDateTime::addDays), never 86,400
// seconds on. A booked day comes back from the service as an instant, and is
// shown as the local day of that instant.

#include <QDate>
#include <QDateTime>
#include <QStringView>

namespace tandivo {

// The local calendar days from the day of `start` to the day of `end`, at
// least 1 and at most 100,000.
int calendarDaysBetween(const QDateTime &start, const QDateTime &end);

struct DaySpan
{
    QDateTime start;
    QDateTime end;

    int days() const { return calendarDaysBetween(start, end); }
};

// From `now` to the same local time tomorrow.
DaySpan openingSpan(const QDateTime &now);
// A picked first day: the span starts at its midnight; an end not after that
// moves to the next day at the same time.
DaySpan withStartDay(DaySpan span, QDate picked);
// A picked last day: its midnight when that is after the start, else the day
// after the start.
DaySpan withEndDay(DaySpan span, QDate picked);

// The local calendar day at the instant an ISO 8601 date-time names (a text
// without a zone is local time already): a day booked here and sent as the
// UTC instant of its midnight reads as that day again, east of UTC too.
// Invalid when the text does not read.
QDate localDayOfText(QStringView isoText);

// The days a picker offers for a span: from the local day before `now` to `last`.
struct PickableDays
{
    QDate first;
    QDate last;
};
PickableDays pickableDaysUntil(const QDateTime &now, QDate last);

} // namespace tandivo
