#pragma once

// A period of days as screens filter by it, and the presets of the date-range
// sheet. All times are local. Days are calendar days: "Yesterday" starts at
// yesterday's midnight also on a day when the clocks change.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tandivo {

struct DateRange
{
    QDateTime start;
    QDateTime end;

    bool operator==(const DateRange &) const = default;
};

struct DatePreset
{
    QString label;
    DateRange range;
};

// The first moment of the day (local midnight, or the first moment after a
// clock change that skips midnight).
QDateTime startOfDay(QDate day);
// 23:59:59 of the day, whole seconds.
QDateTime endOfDay(QDate day);

// "Today", "Yesterday", "Last 7 days", "Last 30 days", "This month",
// "Last month", "This year", in that order, worked out from `now`.
QList<DatePreset> datePresets(const QDateTime &now);

// The presets by name, in the order of datePresets().
enum class PresetDays { today, yesterday, last7Days, last30Days, thisMonth, lastMonth, thisYear };
// The days of one preset: from its first midnight to 23:59:59 of its last day.
DateRange presetDays(PresetDays which, const QDateTime &now);

// `t`, or `first` when before it, or `last` when after it.
QDateTime clampMoment(const QDateTime &t, const QDateTime &first, const QDateTime &last);
// Both ends clamped, each on its own.
DateRange clampRange(const DateRange &range, const QDateTime &first, const QDateTime &last);

// The day as "5 Mar 2026" (English month names whatever the machine's locale).
QString dayText(QDate day);
// "One day" when both fall on the same day, else the count of calendar days
// from the first to the last, both counted, and " days".
QString spanText(const QDateTime &from, const QDateTime &to);

} // namespace tandivo
