// Spans of local calendar days, as stays and rentals keep them: the days
// counted between local dates (never 24-hour spans), the span a booking
// opens with and how a picked day moves it, under zones with and without
// summer time and one far east of UTC.
#include "core/day_span.h"

#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// Reads the text as local time in the zone in force at the call, so the same row means a different
// instant in each zone run.
QDateTime local(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The reverse of local. Comparing this text checks the date and clock time a user would see, not
// the instant.
QString shown(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

class TestDaySpan : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void days_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("days");
        QTest::newRow("afternoon to the next morning") << "2026-03-10 15:00" << "2026-03-11 10:00" << 1;
        QTest::newRow("afternoon to the same time next day") << "2026-03-10 15:00" << "2026-03-11 15:00" << 1;
        // Only 33 hours, yet two dates are crossed, so dividing hours by 24 would give 1.
        QTest::newRow("afternoon to midnight two days on") << "2026-03-10 15:00" << "2026-03-12 00:00" << 2;
        QTest::newRow("morning to midnight three days on") << "2026-03-10 10:00" << "2026-03-13 00:00" << 3;
        // The count never falls below 1, even for a span inside one date or one that runs
        // backwards.
        QTest::newRow("same day: at least one") << "2026-03-10 09:00" << "2026-03-10 18:00" << 1;
        QTest::newRow("end before start: at least one") << "2026-03-10 09:00" << "2026-03-08 09:00" << 1;
        // In a zone that goes to summer time on 29 March this lasts 47 hours, and the autumn row
        // lasts 49 where the clocks go back on 25 October. Both are 2 days.
        QTest::newRow("across the change to summer time") << "2026-03-28 00:00" << "2026-03-30 00:00" << 2;
        QTest::newRow("across the change back") << "2026-10-24 00:00" << "2026-10-26 00:00" << 2;
        QTest::newRow("evening before the change to the next evening")
            << "2026-03-28 21:30" << "2026-03-29 21:30" << 1;
    }
    void days()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, days);
        QCOMPARE(calendarDaysBetween(local(start), local(end)), days);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((DaySpan{local(start), local(end)}.days()), days);
    }

    // The span a booking opens with, and how a picked first or last day moves it.
    void pickedDays_data()
    {
        QTest::addColumn<QString>("opened");
        // Names the end that is picked; empty means none, and the invalid QDate beside it is then
        // not used.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("days");
        const QString afternoon = QStringLiteral("2026-03-10 15:00");
        const QString morning = QStringLiteral("2026-03-10 10:00");
        QTest::newRow("opened") << afternoon << "" << QDate() << "2026-03-10 15:00" << "2026-03-11 15:00" << 1;
        // A picked first day starts at midnight, while an end that is still later keeps its own
        // time.
        QTest::newRow("first day before the end") << afternoon << "start" << QDate(2026, 3, 10)
                                                  << "2026-03-10 00:00" << "2026-03-11 15:00" << 1;
        // 12 March lies past the opening end of 11 March 15:00, so the end moves to midnight one
        // day after the new start.
        QTest::newRow("first day on or after the end moves it")
            << afternoon << "start" << QDate(2026, 3, 12) << "2026-03-12 00:00" << "2026-03-13 00:00" << 1;
        QTest::newRow("last day after the start") << afternoon << "end" << QDate(2026, 3, 14)
                                                  << "2026-03-10 15:00" << "2026-03-14 00:00" << 4;
        QTest::newRow("last day three days on") << morning << "end" << QDate(2026, 3, 13) << "2026-03-10 10:00"
                                                << "2026-03-13 00:00" << 3;
        // A last day not after the start's day gives the shortest span: one day on at the start's
        // time of day, 15:00, not midnight.
        QTest::newRow("last day on the start's day") << afternoon << "end" << QDate(2026, 3, 10)
                                                     << "2026-03-10 15:00" << "2026-03-11 15:00" << 1;
        QTest::newRow("last day before the start") << afternoon << "end" << QDate(2026, 3, 9)
                                                   << "2026-03-10 15:00" << "2026-03-11 15:00" << 1;
        // The next day at the same local time, across the spring change.
        QTest::newRow("opened the evening before summer time")
            << QStringLiteral("2026-03-28 21:30") << "" << QDate() << "2026-03-28 21:30" << "2026-03-29 21:30"
            << 1;
        QTest::newRow("first day on the day of the change")
            << afternoon << "start" << QDate(2026, 3, 29) << "2026-03-29 00:00" << "2026-03-30 00:00" << 1;
    }
    void pickedDays()
    {
        QFETCH(QString, opened);
        QFETCH(QString, which);
        QFETCH(QDate, picked);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, days);
        // Each row begins from the opening span and applies at most one pick to it.
        DaySpan span = openingSpan(local(opened));
        if (which == QLatin1String("start"))
            span = withStartDay(span, picked);
        else if (which == QLatin1String("end"))
            span = withEndDay(span, picked);
        QCOMPARE(shown(span.start), start);
        QCOMPARE(shown(span.end), end);
        QCOMPARE(span.days(), days);
    }

    void pickableDaysStartTheDayBefore()
    {
        // Just after midnight a date taken in UTC would already be a day behind in zones east of
        // UTC. The first day must be one before the local date, here across a month's end; the
        // last day is passed through.
        const PickableDays days = pickableDaysUntil(local(QStringLiteral("2026-03-01 00:30")), QDate(2027, 1, 1));
        QCOMPARE(days.first, QDate(2026, 2, 28));
        QCOMPARE(days.last, QDate(2027, 1, 1));
    }
};

// Written out in place of the Qt Test macro so that the whole class runs once for each zone.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failed = 0;
    for (const char *zone : dateZones()) {
        // Declared before the test object and alive until the end of the pass, so it covers all of
        // qExec.
        InZone inZone(QString::fromLatin1(zone));
        qInfo("time zone %s", zone);
        TestDaySpan test;
        // qExec returns the number of failed tests. Adding them up keeps a failure in one zone
        // from being lost when a later zone passes.
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "tst_day_span.moc"
