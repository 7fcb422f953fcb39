#include "core/next_occurrence.h"

#include <algorithm>
#include <optional>

namespace tandivo {

namespace {

constexpr qint64 kDayMs = 24 * 3600 * 1000;

// The earliest moment at which the zone's clock shows `wall` (a wall-clock
// time written as if in UTC); none when the clock skips it.
std::optional<qint64> firstShown(qint64 wall, const QTimeZone &zone)
{
    // Every offset the zone used around then; a moment is the one the clock
    // shows when its own offset gives back the wall time.
    std::optional<qint64> first;
    for (const qint64 probe : {wall - kDayMs, wall, wall + kDayMs}) {
        const int offset = zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(probe, Qt::UTC));
        const qint64 utc = wall - qint64(offset) * 1000;
        if (zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utc, Qt::UTC)) == offset)
            first = first ? std::min(*first, utc) : utc;
    }
    return first;
}

} // namespace

QDateTime occurrenceOn(QDate day, QTime at, const QTimeZone &zone)
{
    const QTime minute(at.hour(), at.minute());
    qint64 wall = QDateTime(day, minute, Qt::UTC).toMSecsSinceEpoch();
    // A skipped minute moves on to the next one the clock shows (a jump is
    // at most a few hours).
    for (int step = 0; step <= 24 * 60; ++step, wall += 60 * 1000) {
        if (const std::optional<qint64> utc = firstShown(wall, zone))
            return QDateTime::fromMSecsSinceEpoch(*utc, zone);
    }
    return QDateTime(day, minute, zone);
}

QDateTime nextOccurrence(const QDateTime &now, QTime at, const QTimeZone &zone)
{
    const QDate today = now.toTimeZone(zone).date();
    for (QDate day = today.addDays(-1); day <= today.addDays(2); day = day.addDays(1)) {
        const QDateTime candidate = occurrenceOn(day, at, zone);
        if (candidate > now)
            return candidate;
    }
    return occurrenceOn(today.addDays(1), at, zone);
}

} // namespace tandivo
