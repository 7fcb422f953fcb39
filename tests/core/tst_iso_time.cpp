// The one ISO 8601 reader, over every form the service may send, and the
// one writer, under a zone without daylight saving and one with it.
#include "core/iso_text.h"
#include "core/iso_time.h"

#include <QTest>

#include <ctime>

using namespace tandivo;

namespace {

// Runs one Qt Test class twice in the same process, switching the TZ variable between the runs, so
// each table row is tried in both zones. A slot ending in _data fills the rows that the slot of
// the same name then fetches by column name. Expected instants are microsecond counts, worked out
// while the rows are added, so the local ones follow the zone then in effect. reads() holds two
// readers to the same row and to each other, while writes() checks the writers and feeds the text
// back to the reader.
constexpr qint64 noDate = std::numeric_limits<qint64>::min();
// Outside every offset the reader takes: +24:00 is refused, and 23:59 would be 86,340 seconds.
constexpr int localZone = 99'999; // the offset column's "no zone named"

// QDateTime counts whole milliseconds, so the microseconds are added after scaling. QTime has no
// hour 24, so the rows for the end of a day name midnight of the next day instead.
qint64 utcUs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toMSecsSinceEpoch() * 1000 + us;
}

// The same arguments give another instant in each zone: localUs(2024, 6, 15, 12) is 12:00 UTC in
// Accra and 10:00 UTC in Berlin.
qint64 localUs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

} // namespace

class TestIsoTime : public QObject
{
    Q_OBJECT
public:
    explicit TestIsoTime(QString zone) : m_zone(std::move(zone)) {}

private:
    // Only picks the expected values. The zone the code under test sees comes from TZ, so the name
    // given to the constructor must match what main() has set.
    bool berlin() const { return m_zone == QLatin1String("Europe/Berlin"); }
    QString m_zone;

private Q_SLOTS:
    void zoneInEffect()
    {
        // Qt runs the slots in the order declared, so a zone that did not take effect shows here
        // before the tables. In January Berlin is one hour ahead, without summer time.
        QCOMPARE(QDateTime(QDate(2024, 1, 15), QTime(12, 0)).offsetFromUtc(), berlin() ? 3600 : 0);
    }

    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("us"); // microseconds since 1970 UTC; noDate: not a date
        QTest::addColumn<int>("offset");
        const qint64 ten = utcUs(2024, 6, 15, 10);
        QTest::newRow("extended, Z") << "2024-06-15T10:00:00Z" << ten << 0;
        QTest::newRow("lower-case t and z") << "2024-06-15t10:00:00z" << ten << 0;
        QTest::newRow("basic form") << "20240615T100000Z" << ten << 0;
        QTest::newRow("basic form with basic offset") << "20240615T120000+0200" << ten << 7200;
        QTest::newRow("offset hours only") << "2024-06-15T12:00+02" << ten << 7200;
        // 04:30 plus 5 h 30 min is 10:00 UTC; the offset is -(5 * 3600 + 30 * 60) = -19800.
        QTest::newRow("negative offset") << "2024-06-15T04:30:00-05:30" << ten << -19800;
        // Exactly one space may stand before the zone; two are among the refused texts.
        QTest::newRow("space before the zone") << "2024-06-15T12:00:00 +02:00" << ten << 7200;
        QTest::newRow("space before Z, space as separator") << "2024-06-15 10:00:00 Z" << ten << 0;
        QTest::newRow("milliseconds") << "2024-06-15T10:00:00.250Z" << ten + 250'000 << 0;
        QTest::newRow("comma fraction") << "2024-06-15T10:00:00,5Z" << ten + 500'000 << 0;
        QTest::newRow("microseconds") << "2024-06-15T10:00:00.000001Z" << ten + 1 << 0;
        // Cut, not rounded: rounding .1234569 would give 123,457.
        QTest::newRow("finer digits dropped") << "2024-06-15T10:00:00.1234569Z" << ten + 123'456 << 0;
        // The fraction belongs to the last unit written: half a minute is 30 s, and in the next
        // row a quarter of an hour is 900 s.
        QTest::newRow("fraction of a minute") << "2024-06-15T10:00.5Z" << ten + 30'000'000 << 0;
        QTest::newRow("fraction of an hour") << "2024-06-15T10.25Z" << ten + 900'000'000 << 0;
        // 24:00 is taken only as the exact end of the day, the same instant as 00:00 on the 16th.
        // The refused list has 24:00:01 and 24:00:00.5.
        QTest::newRow("end of the day") << "2024-06-15T24:00:00Z" << utcUs(2024, 6, 16) << 0;
        QTest::newRow("end of the year, basic") << "20241231T2400Z" << utcUs(2025, 1, 1) << 0;
        // A sign announces a six-digit year. Without it the same digits are refused, as
        // "002024-06-15" below shows.
        QTest::newRow("expanded year") << "+002024-06-15T10:00:00Z" << ten << 0;
        QTest::newRow("expanded year, basic") << "+0020240615T100000Z" << ten << 0;
        // JavaScript's first and last dates.
        QTest::newRow("year 2 BC") << "-000001-01-01T00:00:00Z" << -62'198'755'200'000'000LL << 0;
        // 8.64e15 milliseconds, or 100 million days after 1970. In microseconds that is 8.64e18,
        // which still fits a qint64 (about 9.22e18).
        QTest::newRow("largest year") << "+275760-09-13T00:00:00.000Z" << 8'640'000'000'000'000'000LL << 0;
        QTest::newRow("leap day") << "2024-02-29T00:00:00Z" << utcUs(2024, 2, 29) << 0;

        QTest::newRow("local") << "2024-06-15T12:00:00" << localUs(2024, 6, 15, 12) << localZone;
        QTest::newRow("local, space") << "2024-01-15 08:30:00" << localUs(2024, 1, 15, 8, 30) << localZone;
        QTest::newRow("local date only") << "2024-06-15" << localUs(2024, 6, 15) << localZone;
        QTest::newRow("local end of the day") << "2024-06-15T24:00" << localUs(2024, 6, 16) << localZone;
        // Berlin's clocks went from 02:00 to 03:00 that night, so 02:30 never showed. The offset
        // from before the change is expected to apply: 02:30 less one hour is 01:30 UTC, which the
        // clocks there show as 03:30.
        QTest::newRow("local time skipped by the clocks")
            << "2024-03-31T02:30:00" << utcUs(2024, 3, 31, berlin() ? 1 : 2, 30) << localZone;

        // Each text breaks one form or range: basic and extended mixed, a day the month lacks,
        // second 60, a zone on a bare date, a space at either end, a year past the largest. The
        // reader does not trim or repair.
        const QStringList refused = {"",
                                     "next week",
                                     "15/06/2024",
                                     "2024-6-15",
                                     "24-06-15",
                                     "2024-0615",
                                     "2024-02-30",
                                     "2023-02-29",
                                     "2024-13-01T10:00:00Z",
                                     "2024-06-15T25:00:00",
                                     "2024-06-15T12:60",
                                     "2024-06-15T12:00:60Z",
                                     "2024-06-15T24:00:01Z",
                                     "2024-06-15T24:00:00.5Z",
                                     "2024-06-15T12:00:00+24:00",
                                     "2024-06-15T12:00:00+02:60",
                                     "2024-06-15Z",
                                     "2024-06-15 Z",
                                     "2024-06-15T",
                                     "2024-06-15T12:00:00.",
                                     "2024-06-15T12:00:00 ",
                                     " 2024-06-15",
                                     "2024-06-15T12:00:00Zx",
                                     "2024-06-15T12:00:00  Z",
                                     "002024-06-15",
                                     "+275761-01-01",
                                     "+1234567890-01-01"};
        // The 0 only fills the offset column; reads() returns before comparing it.
        for (const QString &text : refused)
            QTest::newRow(qPrintable(QStringLiteral("refused: \"%1\"").arg(text))) << text << noDate << 0;
    }
    void reads()
    {
        QFETCH(QString, text);
        QFETCH(qint64, us);
        QFETCH(int, offset);
        const std::optional<IsoTime> t = readIsoTime(text);
        const std::optional<IsoWall> wall = readIsoWall(text);
        QCOMPARE(t.has_value(), us != noDate);
        // Both readers must accept and refuse the same texts. This also guards the uses of wall
        // below, since only t is tested before them.
        QCOMPARE(wall.has_value(), t.has_value());
        if (!t)
            return;
        QCOMPARE(t->at.time_since_epoch().count(), us);
        // A text without a zone leaves offsetSeconds empty, which must stay distinct from the 0
        // that Z gives.
        QCOMPARE(t->offsetSeconds.value_or(localZone), offset);
        QCOMPARE(wall->offsetSeconds, t->offsetSeconds);
        // The day named without the zone database: the UTC day with a zone, else the local day.
        const qint64 ms = us / 1000 - (us % 1000 < 0 ? 1 : 0);
        // ms was rounded down, since plain division goes toward zero: -1 microsecond would become
        // 0 and land in 1970 instead of 1969.
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        QCOMPARE(wall->namedDay(), t->offsetSeconds ? at.date() : at.toLocalTime().date());
    }

    // Records keep the zone the text named, to the millisecond.
    void asDateTime()
    {
        const QDateTime utc = toDateTime(*readIsoTime(u"2024-06-15T10:00:00.2509Z"));
        // Comparing two QDateTime values compares the instants, so the kind of time and the offset
        // need checks of their own.
        QCOMPARE(utc.timeSpec(), Qt::UTC);
        QCOMPARE(utc, QDateTime(QDate(2024, 6, 15), QTime(10, 0, 0, 250), Qt::UTC));
        const QDateTime plus2 = toDateTime(*readIsoTime(u"2024-06-15 12:00:00 +02:00"));
        QCOMPARE(plus2.offsetFromUtc(), 7200);
        QCOMPARE(plus2.time(), QTime(12, 0));
        const QDateTime local = toDateTime(*readIsoTime(u"2024-06-15T12:00"));
        QCOMPARE(local.timeSpec(), Qt::LocalTime);
        QCOMPARE(local.time(), QTime(12, 0));
        // This is 500 microseconds before 1970. Rounding down gives -1 ms, so 23:59:59.999;
        // cutting toward zero would give midnight of 1 January 1970.
        const QDateTime before1970 = toDateTime(*readIsoTime(u"1969-12-31T23:59:59.9995Z"));
        QCOMPARE(before1970, QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    }

    void writes_data()
    {
        QTest::addColumn<qint64>("us"); // microseconds since 1970 UTC
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("accra"); // local text in each zone
        QTest::addColumn<QString>("berlin");
        QTest::newRow("zero") << qint64(0) << "1970-01-01T00:00:00.000Z"
                              << "1970-01-01T00:00:00.000"
                              << "1970-01-01T01:00:00.000";
        // A whole number of milliseconds is written with three decimals; anything finer, as in the
        // next row, takes six.
        QTest::newRow("milliseconds only") << utcUs(2024, 1, 15, 9, 5, 7) + 250'000 << "2024-01-15T09:05:07.250Z"
                                           << "2024-01-15T09:05:07.250"
                                           << "2024-01-15T10:05:07.250";
        QTest::newRow("microseconds") << utcUs(2024, 6, 15, 10, 0, 0, 1) << "2024-06-15T10:00:00.000001Z"
                                      << "2024-06-15T10:00:00.000001"
                                      << "2024-06-15T12:00:00.000001";
        // Date and fraction must both be rounded down for negative counts, or the text would fall
        // in the wrong year.
        QTest::newRow("a microsecond before 1970") << qint64(-1) << "1969-12-31T23:59:59.999999Z"
                                                   << "1969-12-31T23:59:59.999999"
                                                   << "1970-01-01T00:59:59.999999";
        // 1e15 microseconds are 1e9 seconds. September is summer time in Berlin, hence two hours
        // ahead.
        QTest::newRow("1e15 microseconds") << qint64(1'000'000'000'000'000) << "2001-09-09T01:46:40.000Z"
                                           << "2001-09-09T01:46:40.000"
                                           << "2001-09-09T03:46:40.000";
        // The hour Berlin's clocks show twice: the text says only the wall clock.
        QTest::newRow("autumn fold, first pass") << utcUs(2024, 10, 27, 0, 30) << "2024-10-27T00:30:00.000Z"
                                                 << "2024-10-27T00:30:00.000"
                                                 << "2024-10-27T02:30:00.000";
        QTest::newRow("new year's eve across the date line")
            << utcUs(2024, 12, 31, 23, 59, 59) + 999'999 << "2024-12-31T23:59:59.999999Z"
            << "2024-12-31T23:59:59.999999"
            << "2025-01-01T00:59:59.999999";
        // Years that do not fit four digits get a sign and six digits, the form the reader takes
        // back.
        QTest::newRow("year 10000, expanded") << utcUs(10000, 1, 1, 12) << "+010000-01-01T12:00:00.000Z"
                                              << "+010000-01-01T12:00:00.000"
                                              << "+010000-01-01T13:00:00.000";
        // Both zones kept their local mean time then.
        QTest::newRow("year 2 BC, expanded") << -62'198'755'200'000'000LL << "-000001-01-01T00:00:00.000Z"
                                             << "-000002-12-31T23:59:08.000"
                                             << "-000001-01-01T00:53:28.000";
    }
    void writes()
    {
        QFETCH(qint64, us);
        QFETCH(QString, utc);
        QFETCH(QString, accra);
        QFETCH(QString, berlin);
        const Instant at{std::chrono::microseconds(us)};
        // The column fetched as "berlin" hides the method of that name, so the call needs this->.
        const QString local = this->berlin() ? berlin : accra;
        QCOMPARE(isoUtcText(at), utc);
        QCOMPARE(isoLocalText(at), local);
        // What is written reads back as the same instant (local text: away from the fold).
        QCOMPARE(readIsoTime(utc)->at, at);
        // 02:30 in Berlin that night is both 00:30 and 01:30 UTC, so its text cannot name one
        // instant. The tag must match the row's name in writes_data() exactly, or the check runs
        // for that row too.
        if (!QTest::currentDataTag() || qstrcmp(QTest::currentDataTag(), "autumn fold, first pass") != 0)
            QCOMPARE(readIsoTime(local)->at, at);
        // The QDateTime forms write the same to the millisecond.
        if (us % 1000 == 0) {
            // The division is exact here, also for negative counts, because of the test above.
            const QDateTime moment = QDateTime::fromMSecsSinceEpoch(us / 1000, Qt::UTC);
            QCOMPARE(isoUtcText(moment), utc);
            QCOMPARE(isoLocalText(moment), local);
        }
    }

    // A local day's midnight as the service keeps it, and what cannot be written.
    void writesLocalMidnight()
    {
        // Berlin is two hours ahead in August, so the UTC text falls on the day before, 31 July at
        // 22:00.
        const QDateTime midnight(QDate(2026, 8, 1), QTime(0, 0), Qt::LocalTime);
        QCOMPARE(isoLocalText(midnight), QStringLiteral("2026-08-01T00:00:00.000"));
        QCOMPARE(isoUtcText(midnight), berlin() ? QStringLiteral("2026-07-31T22:00:00.000Z")
                                                : QStringLiteral("2026-08-01T00:00:00.000Z"));
        // 09:00 at five hours behind UTC is 14:00 UTC; the offset must be applied, not dropped.
        const QDateTime atOffset(QDate(2026, 8, 1), QTime(9, 0), Qt::OffsetFromUTC, -5 * 3600);
        QCOMPARE(isoUtcText(atOffset), QStringLiteral("2026-08-01T14:00:00.000Z"));
        // An invalid QDateTime gives empty text from both writers.
        QCOMPARE(isoUtcText(QDateTime()), QString());
        QCOMPARE(isoLocalText(QDateTime()), QString());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (const char *zone : {"Africa/Accra", "Europe/Berlin"}) {
        // TZ must be set and taken up by tzset() before the test object runs, since the rows work
        // out local instants as they are added.
        qputenv("TZ", zone);
        tzset();
        TestIsoTime test{QString::fromLatin1(zone)};
        // qExec returns the number of failed tests, so the sum is zero only when both zones pass.
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "tst_iso_time.moc"
