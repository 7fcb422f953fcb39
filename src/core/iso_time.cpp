#include "core/iso_time.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace tandivo {

namespace {

using std::chrono::microseconds;

constexpr qint64 usPerSecond = 1'000'000;
constexpr qint64 usPerDay = 86'400 * usPerSecond;
// The widest years a service sends (JavaScript's dates end there); the
// microseconds since 1970 of any of them fit in 64 bits.
constexpr qint64 largestYear = 275'760;

class Cursor
{
public:
    explicit Cursor(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_at == m_text.size(); }
    bool take(char c)
    {
        if (atEnd() || m_text[m_at] != QLatin1Char(c))
            return false;
        ++m_at;
        return true;
    }
    bool takeOneOf(const char *chars)
    {
        for (const char *c = chars; *c; ++c)
            if (take(*c))
                return true;
        return false;
    }
    // How many ASCII digits follow.
    qsizetype digitRun() const
    {
        qsizetype n = 0;
        while (m_at + n < m_text.size() && isDigit(m_text[m_at + n]))
            ++n;
        return n;
    }
    bool nextIs(char c, qsizetype ahead = 0) const
    {
        return m_at + ahead < m_text.size() && m_text[m_at + ahead] == QLatin1Char(c);
    }
    // Exactly `n` digits as a number; none when fewer follow.
    std::optional<qint64> number(qsizetype n)
    {
        if (digitRun() < n)
            return std::nullopt;
        qint64 v = 0;
        for (qsizetype k = 0; k < n; ++k)
            v = v * 10 + m_text[m_at++].unicode() - '0';
        return v;
    }
    // The next `n` characters taken only when they are all digits.
    std::optional<qint64> numberIfDigits(qsizetype n) { return digitRun() >= n ? number(n) : std::nullopt; }

    static bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

bool isLeap(qint64 y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(qint64 y, qint64 m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 in the proleptic Gregorian calendar (year 0 is 1 BC).
qint64 daysFromCivil(qint64 y, qint64 m, qint64 d)
{
    y -= m <= 2 ? 1 : 0;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Days since 1970 of the date at the cursor, basic or extended, year
// optionally expanded with a sign.
std::optional<qint64> readDate(Cursor &c)
{
    const int sign = c.take('-') ? -1 : (c.take('+') ? 1 : 0);
    const qsizetype run = c.digitRun();
    const bool extended = c.nextIs('-', run);
    const qsizetype yearDigits = extended ? run : run - 4;
    // Four digits, or more only when the year carries its sign.
    if (sign == 0 ? yearDigits != 4 : (yearDigits < 4 || yearDigits > 9))
        return std::nullopt;
    const qint64 year = c.number(yearDigits).value_or(0);
    if (extended && !c.take('-'))
        return std::nullopt;
    const qint64 month = c.number(2).value_or(0);
    if (extended && !c.take('-'))
        return std::nullopt;
    const qint64 day = c.number(2).value_or(0);
    const qint64 y = sign < 0 ? -year : year;
    if (year > largestYear || month < 1 || month > 12 || day < 1 || day > daysInMonth(y, month))
        return std::nullopt;
    return daysFromCivil(y, month, day);
}

// Microseconds into the day of the time at the cursor; 24:00 is a whole day.
std::optional<qint64> readTime(Cursor &c)
{
    const std::optional<qint64> hours = c.number(2);
    if (!hours)
        return std::nullopt;
    // Minutes and seconds each with or without their ":".
    auto next = [&c]() -> std::optional<qint64> {
        if (c.take(':'))
            return c.number(2);
        return c.numberIfDigits(2);
    };
    qint64 unitUs = 3600 * usPerSecond;
    std::optional<qint64> minutes;
    std::optional<qint64> seconds;
    if (c.nextIs(':') || c.digitRun() >= 2) {
        if (!(minutes = next()))
            return std::nullopt;
        unitUs = 60 * usPerSecond;
        if (c.nextIs(':') || c.digitRun() >= 2) {
            if (!(seconds = next()))
                return std::nullopt;
            unitUs = usPerSecond;
        }
    }
    qint64 fractionUs = 0;
    if (c.takeOneOf(".,")) {
        const qsizetype run = c.digitRun();
        if (run == 0)
            return std::nullopt;
        // Nine digits are finer than a microsecond of any unit; the rest is dropped.
        const qsizetype used = std::min<qsizetype>(run, 9);
        qint64 scale = 1;
        for (qsizetype k = 0; k < used; ++k)
            scale *= 10;
        fractionUs = *c.number(used) * unitUs / scale;
        c.number(run - used);
    }
    const qint64 m = minutes.value_or(0);
    const qint64 s = seconds.value_or(0);
    if (*hours == 24)
        return m == 0 && s == 0 && fractionUs == 0 ? std::optional<qint64>(usPerDay) : std::nullopt;
    if (*hours > 23 || m > 59 || s > 59)
        return std::nullopt;
    return ((*hours * 60 + m) * 60 + s) * usPerSecond + fractionUs;
}

// Seconds east of UTC of the zone at the cursor.
std::optional<int> readZone(Cursor &c)
{
    if (c.takeOneOf("Zz"))
        return 0;
    const int sign = c.take('-') ? -1 : (c.take('+') ? 1 : 0);
    const std::optional<qint64> hours = sign ? c.number(2) : std::nullopt;
    if (!hours || *hours > 23)
        return std::nullopt;
    std::optional<qint64> minutes = qint64(0);
    if (c.take(':'))
        minutes = c.number(2);
    else if (c.digitRun() >= 2)
        minutes = c.number(2);
    if (!minutes || *minutes > 59)
        return std::nullopt;
    return sign * int(*hours * 3600 + *minutes * 60);
}

// Seconds east of UTC in force at a wall-clock reading taken as local time.
int localOffsetAt(qint64 wallSeconds)
{
    const qint64 days = wallSeconds >= 0 ? wallSeconds / 86'400 : -((-wallSeconds + 86'399) / 86'400);
    const QDate date = QDate::fromJulianDay(days + 2'440'588);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(wallSeconds - days * 86'400) * 1000);
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local.offsetFromUtc();
    // Skipped by a clock change: the offset in force a day before.
    return QDateTime::fromSecsSinceEpoch(wallSeconds - 86'400, Qt::UTC).toLocalTime().offsetFromUtc();
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

} // namespace

std::optional<IsoWall> readIsoWall(QStringView text)
{
    Cursor c(text);
    const std::optional<qint64> days = readDate(c);
    if (!days)
        return std::nullopt;
    IsoWall wall{*days * usPerDay, std::nullopt};
    if (!c.atEnd()) {
        if (!c.takeOneOf("Tt "))
            return std::nullopt;
        const std::optional<qint64> time = readTime(c);
        if (!time)
            return std::nullopt;
        wall.wallUs += *time;
        if (!c.atEnd()) {
            c.take(' ');
            if (!(wall.offsetSeconds = readZone(c)) || !c.atEnd())
                return std::nullopt;
        }
    }
    return wall;
}

QDate IsoWall::namedDay() const
{
    const qint64 us = offsetSeconds ? wallUs - qint64(*offsetSeconds) * usPerSecond : wallUs;
    return QDate::fromJulianDay(floorDiv(us, usPerDay) + 2'440'588);
}

std::optional<IsoTime> readIsoTime(QStringView text)
{
    const std::optional<IsoWall> wall = readIsoWall(text);
    if (!wall)
        return std::nullopt;
    qint64 utcUs = wall->wallUs;
    if (wall->offsetSeconds) {
        utcUs -= qint64(*wall->offsetSeconds) * usPerSecond;
    } else {
        const qint64 wallSeconds = floorDiv(wall->wallUs, usPerSecond);
        utcUs -= qint64(localOffsetAt(wallSeconds)) * usPerSecond;
    }
    return IsoTime{Instant(microseconds(utcUs)), wall->offsetSeconds};
}

QDateTime toDateTime(const IsoTime &t)
{
    const qint64 ms = floorDiv(t.at.time_since_epoch().count(), 1000);
    if (!t.offsetSeconds)
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    if (*t.offsetSeconds == 0)
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, *t.offsetSeconds);
}

} // namespace tandivo
