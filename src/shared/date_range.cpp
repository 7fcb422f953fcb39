/*
 * Works out periods of local calendar days and puts days and spans into words. datePresets()
 * derives its ranges from a single moment, and presetDays() picks one by position, so the list and
 * the PresetDays enum must keep the same order.
 */
#include "shared/date_range.h"

#include <QCoreApplication>
#include <QLocale>

namespace tandivo {

QDateTime startOfDay(QDate day)
{
    return day.startOfDay(Qt::LocalTime);
}

QDateTime endOfDay(QDate day)
{
    return QDateTime(day, QTime(23, 59, 59), Qt::LocalTime);
}

QList<DatePreset> datePresets(const QDateTime &now)
{
    // Converted to local time first, since a moment given in UTC can fall on a different local
    // day.
    const QDate today = now.toLocalTime().date();
    const QDate monthStart(today.year(), today.month(), 1);
    // Counted from the first of the month, a day that exists in every month; in January this gives
    // 1 December of the year before.
    const QDate lastMonthStart = monthStart.addMonths(-1);
    const QDateTime endOfToday = endOfDay(today);
    // Both end days count, so seven days reach back six: on 10 March they start on 4 March. Last
    // month ends the day before monthStart, which spares working out its length.
    return {
        {QCoreApplication::translate("DateRange", "Today"), {startOfDay(today), endOfToday}},
        {QCoreApplication::translate("DateRange", "Yesterday"),
         {startOfDay(today.addDays(-1)), endOfDay(today.addDays(-1))}},
        {QCoreApplication::translate("DateRange", "Last 7 days"),
         {startOfDay(today.addDays(-6)), endOfToday}},
        {QCoreApplication::translate("DateRange", "Last 30 days"),
         {startOfDay(today.addDays(-29)), endOfToday}},
        {QCoreApplication::translate("DateRange", "This month"), {startOfDay(monthStart), endOfToday}},
        {QCoreApplication::translate("DateRange", "Last month"),
         {startOfDay(lastMonthStart), endOfDay(monthStart.addDays(-1))}},
        {QCoreApplication::translate("DateRange", "This year"),
         {startOfDay(QDate(today.year(), 1, 1)), endOfToday}},
    };
}

DateRange presetDays(PresetDays which, const QDateTime &now)
{
    return datePresets(now).at(int(which)).range;
}

// Expects `first` not to be after `last`.
QDateTime clampMoment(const QDateTime &t, const QDateTime &first, const QDateTime &last)
{
    if (t < first)
        return first;
    if (t > last)
        return last;
    return t;
}

DateRange clampRange(const DateRange &range, const QDateTime &first, const QDateTime &last)
{
    // A range wholly after `last` shrinks to `last` at both ends.
    return {clampMoment(range.start, first, last), clampMoment(range.end, first, last)};
}

QString dayText(QDate day)
{
    return QLocale::c().toString(day, QStringLiteral("d MMM yyyy"));
}

QString spanText(const QDateTime &from, const QDateTime &to)
{
    // Compares dates, not elapsed hours: 23:00 to 01:00 the next morning differs by one date and
    // reads "2 days".
    const qint64 days = from.toLocalTime().date().daysTo(to.toLocalTime().date());
    if (days == 0)
        return QCoreApplication::translate("DateRange", "One day");
    return QCoreApplication::translate("DateRange", "%1 days").arg(days + 1);
}

} // namespace tandivo
