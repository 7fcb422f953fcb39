/*
 * Converts dates, as ISO text or QDateTime, into instants counted in microseconds since the epoch.
 * The parser matches the text against one pattern, lets QDate and QTime reject impossible values,
 * then takes one of three routes to UTC: a Z, a numeric offset or local time. Nothing is kept
 * between calls except the compiled pattern.
 */
#include "features/pricing/offer_time.h"

#include <QRegularExpression>

namespace tandivo::pricing {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr qint64 msPerDay = 86'400'000;

// Milliseconds since the epoch of a wall-clock reading taken as local time.
qint64 localWallToMs(const QDate &date, const QTime &time)
{
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local.toMSecsSinceEpoch();
    // Skipped by a clock change: use the offset in force a day before.
    const qint64 wallMs = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // With an offset of +01:00 before the change, a skipped 02:30 is read as 02:30 UTC and moved
    // back 3600 seconds to 01:30 UTC, which clocks already at +02:00 show as 03:30.
    const int before =
        QDateTime::fromMSecsSinceEpoch(wallMs - msPerDay, Qt::UTC).toLocalTime().offsetFromUtc();
    return wallMs - qint64(before) * 1000;
}

int digits(const QRegularExpressionMatch &m, int group)
{
    return m.capturedView(group).toInt();
}

} // namespace

Instant toInstant(const QDateTime &t)
{
    return Instant(milliseconds(t.toMSecsSinceEpoch()));
}

std::optional<Instant> parseIsoInstant(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})(?:-(\\d{2})-(\\d{2})|(\\d{2})(\\d{2}))" // date: 1-3 extended, 4-5 basic
                       "(?:[Tt ](\\d{2})(?::?(\\d{2})(?::?(\\d{2})(?:[.,](\\d+))?)?)?" // time: 6-9
                       "(?:([Zz])|([+-])(\\d{2})(?::?(\\d{2}))?)?)?$"));               // zone: 10-13
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;

    const bool extended = m.hasCaptured(2);
    const QDate date(digits(m, 1), digits(m, extended ? 2 : 4), digits(m, extended ? 3 : 5));
    // Parts of the time left out count as zero, so a bare date means its midnight; hour 24 or
    // second 60 makes the QTime invalid.
    const QTime time(m.hasCaptured(6) ? digits(m, 6) : 0, m.hasCaptured(7) ? digits(m, 7) : 0,
                     m.hasCaptured(8) ? digits(m, 8) : 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    // The fraction to the microsecond; finer digits are dropped.
    qint64 fractionUs = 0;
    // Padding on the right keeps the place value: "5" becomes 500000, and "1234567" is cut to
    // 123456.
    if (m.hasCaptured(9))
        fractionUs = m.captured(9).left(6).leftJustified(6, QLatin1Char('0')).toLongLong();

    qint64 ms = 0;
    if (m.hasCaptured(10)) {
        ms = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    } else if (m.hasCaptured(11)) {
        const int hours = digits(m, 12);
        const int minutes = m.hasCaptured(13) ? digits(m, 13) : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int sign = m.captured(11) == QLatin1String("-") ? -1 : 1;
        // The offset says how far the written time is ahead of UTC, so it is taken away:
        // 12:00+02:00 gives 10:00 UTC.
        ms = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() -
             sign * qint64(hours * 3600 + minutes * 60) * 1000;
    } else {
        ms = localWallToMs(date, time);
    }
    return Instant(milliseconds(ms)) + microseconds(fractionUs);
}

Instant offerDateFallback()
{
    return toInstant(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime));
}

} // namespace tandivo::pricing
