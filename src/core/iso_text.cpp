#include "core/iso_text.h"

#include <QDate>
#include <QTime>

#include <cstdlib>

namespace tandivo {

namespace {

QString padded(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// ISO years count a year 0 (1 BC), which QDate skips.
QString yearText(int qdateYear)
{
    const qint64 year = qdateYear < 1 ? qint64(qdateYear) + 1 : qdateYear;
    if (year >= 0 && year <= 9999)
        return padded(year, 4);
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + padded(std::llabs(year), 6);
}

// The wall-clock reading of `moment` (in its own zone) and the microseconds
// within its millisecond.
QString wallText(const QDateTime &moment, int extraMicros)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    QString out = yearText(d.year()) + u'-' + padded(d.month(), 2) + u'-' + padded(d.day(), 2) + u'T' +
                  padded(t.hour(), 2) + u':' + padded(t.minute(), 2) + u':' + padded(t.second(), 2) + u'.' +
                  padded(t.msec(), 3);
    if (extraMicros != 0)
        out += padded(extraMicros, 3);
    return out;
}

// The millisecond (rounded down, also before 1970) and the microseconds past it.
std::pair<qint64, int> split(Instant at)
{
    const qint64 us = at.time_since_epoch().count();
    qint64 ms = us / 1000;
    int rest = int(us % 1000);
    if (rest < 0) {
        --ms;
        rest += 1000;
    }
    return {ms, rest};
}

} // namespace

QString isoLocalText(const QDateTime &moment)
{
    return moment.isValid() ? wallText(moment.toLocalTime(), 0) : QString();
}

QString isoUtcText(const QDateTime &moment)
{
    return moment.isValid() ? wallText(moment.toUTC(), 0) + u'Z' : QString();
}

QString isoLocalText(Instant at)
{
    const auto [ms, micros] = split(at);
    return wallText(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime), micros);
}

QString isoUtcText(Instant at)
{
    const auto [ms, micros] = split(at);
    return wallText(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), micros) + u'Z';
}

} // namespace tandivo
