#pragma once

// The next time a local wall clock shows a time of day: one calendar day
// after another at the same clock time, not every 24 hours, so it keeps to
// the clock across the changes to and from summer time. A time the clock
// skips that day (02:30 when it jumps from 02:00 to 03:00) comes at the
// next minute the clock shows; a time it shows twice (01:30 when it goes
// back from 02:00 to 01:00) comes at the first of the two, once.
//
//     const QDateTime at = nextOccurrence(clock.now(), QTime(18, 0), QTimeZone::systemTimeZone());

#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace tandivo {

// The first moment strictly after `now` at which the clock of `zone` shows
// `at` (its hour and minute; seconds are dropped) as above.
QDateTime nextOccurrence(const QDateTime &now, QTime at, const QTimeZone &zone);

// The moment of `day` at `at` in `zone` by the same rules (the first of two,
// the next shown minute for a skipped one).
QDateTime occurrenceOn(QDate day, QTime at, const QTimeZone &zone);

} // namespace tandivo
