// The cash report as the screen asks for it and reads it: the query's keys
// in order for each mix of filters, the answer read leniently (numbers as
// text, missing lists empty) and refused when it has the wrong shape, the
// bars' lengths and colours, the month and date labels and the export's name.
// The daily reminder: its settings' read rules and body, the next time it
// is due under a zone with summer time, and this device's notifications on
// a notification server of the test's own.
#include "services/cash/cash_notify.h"
#include "services/cash/cash_reminder.h"
#include "services/cash/cash_report.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "core/next_occurrence.h"

#include "private_notifications.h"
#include "task_wait.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <ctime>
#include <QTest>

using namespace tandivo;
using namespace tandivo::cash;

// Checks the report's query, reading, bars and labels as plain functions on literals, then follows
// the daily reminder from its settings to notifications on a bus. initTestCase runs before the
// other slots and sets the process's zone and bus address, which the offset and notification tests
// rely on. The time tests work with fixed moments; the notification tests join a manual clock, a
// schedule and a CashNotify, and move the clock by hand to make a reminder fall due. The filters
// are declared as a meta type so that they can be a test column.
Q_DECLARE_METATYPE(tandivo::cash::ReportFilters)

namespace {

// Passes the parsed value on whatever its kind, so that a list at the top is refused by fromJson
// and not by this helper.
CashReport read(const char *text)
{
    return CashReport::fromJson(json::parse(std::string_view(text)));
}

} // namespace

// Only the bus is shared between slots. Each notification test builds its own clock and schedule,
// so nothing armed in one is left for the next.
class TestCashReport : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::PrivateBus> m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        // The device's clock for the offset: one behind UTC, with summer time.
        qputenv("TZ", "America/New_York");
        // The C library may go on using the zone it read earlier until tzset makes it look at TZ
        // again. The offsets of -300 and -240 in reminderBodyHasSixKeys depend on this.
        tzset();
        // The bus has to exist before its address can be put into the environment.
        m_bus = std::make_unique<test::PrivateBus>();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8()); // never the user's bus
    }
    // Runs once after the last test. Schedules and servers are locals of their tests, so they are
    // gone before the bus is.
    void cleanupTestCase() { m_bus.reset(); }

    void queryKeysInOrder_data()
    {
        QTest::addColumn<ReportFilters>("filters");
        QTest::addColumn<QString>("query");
        const std::pair march{QDate(2026, 3, 1), QDate(2026, 3, 31)};
        // A filter that is not set adds no key, rather than a key with no value.
        QTest::newRow("nothing") << ReportFilters{} << "";
        QTest::newRow("a book") << ReportFilters{.bookId = QStringLiteral("b1")} << "bookId=b1";
        QTest::newRow("dates") << ReportFilters{.range = march} << "from=2026-03-01&to=2026-03-31";
        QTest::newRow("category and sub")
            << ReportFilters{.categoryId = QStringLiteral("c1"), .subCategoryId = QStringLiteral("s1")}
            << "categoryId=c1&subCategoryId=s1";
        QTest::newRow("money out") << ReportFilters{.type = QStringLiteral("OUT")} << "type=OUT";
        QTest::newRow("a book, out") << ReportFilters{.bookId = QStringLiteral("b1"), .type = QStringLiteral("OUT")}
                                     << "bookId=b1&type=OUT";
        // The space in the id is written as %20, not as a plus sign. With everything set, the
        // order is book, dates, category, sub-category, type.
        QTest::newRow("everything") << ReportFilters{.bookId = QStringLiteral("b 1"),
                                                     .range = march,
                                                     .categoryId = QStringLiteral("c1"),
                                                     .subCategoryId = QStringLiteral("s1"),
                                                     .type = QStringLiteral("IN")}
                                    << "bookId=b%201&from=2026-03-01&to=2026-03-31&categoryId=c1&subCategoryId=s1&type=IN";
    }
    void queryKeysInOrder()
    {
        QFETCH(ReportFilters, filters);
        QFETCH(QString, query);
        QCOMPARE(encodeQuery(reportQuery(filters)), query);
    }

    void aReportReadsLeniently()
    {
        // Text is trimmed and read as a number, so "4" gives 4 and " 1234.5 " gives 1234.5; null
        // and "x" give 0; the real negative -20 is kept. The unknown key extra is ignored.
        const CashReport r = read(R"({"entries":"4","totalIn":" 1234.5 ","totalOut":null,"net":"x","closing":-20,
            "byCategory":[{"name":"Transport","in":0,"out":"120","subs":{"Fuel":100,"Fares":"20"}},
                          {"name":7,"in":5,"subs":null}],
            "byMonth":[{"month":"2026-03","in":1,"out":2,"net":-1}],
            "byMode":null,"extra":[1,2]})");
        QCOMPARE(r.entries, 4.0);
        QCOMPARE(r.totalIn, 1234.5);
        QCOMPARE(r.totalOut, 0.0);
        QCOMPARE(r.net, 0.0);
        QCOMPARE(r.closing, -20.0);
        QCOMPARE(r.byCategory.size(), 2);
        QCOMPARE(r.byCategory[0].out, 120.0);
        // The subs arrive as an object but are read into a list of pairs, in the order they were
        // sent: sorting by name would put Fares before Fuel.
        QCOMPARE(r.byCategory[0].subs,
                 (QList<std::pair<QString, double>>{{QStringLiteral("Fuel"), 100.0}, {QStringLiteral("Fares"), 20.0}}));
        // A name sent as a number becomes text here, whereas a number as a book's purpose fails
        // the load.
        QCOMPARE(r.byCategory[1].name, QStringLiteral("7"));
        QVERIFY(r.byCategory[1].subs.isEmpty());
        QCOMPARE(r.byMonth.size(), 1);
        QCOMPARE(r.byMonth[0].net, -1.0);
        // A null list counts as a missing one and reads as empty.
        QVERIFY(r.byMode.isEmpty());
        QVERIFY(!r.isEmpty());
        QVERIFY(read(R"({"closing":500})").isEmpty()); // nothing counted, whatever the balance
    }

    void aWrongShapeFailsTheLoad_data()
    {
        // Leniency ends at the shape: null may stand for a list or for subs, but an object where a
        // list belongs, a list where subs belong, or a text in place of a month is refused.
        QTest::addColumn<QString>("answer");
        QTest::newRow("a list") << R"([])";
        QTest::newRow("categories as an object") << R"({"entries":1,"byCategory":{}})";
        QTest::newRow("a month that is no object") << R"({"entries":1,"byMonth":["2026-03"]})";
        QTest::newRow("subs as a list") << R"({"entries":1,"byCategory":[{"name":"A","subs":[1]}]})";
    }
    void aWrongShapeFailsTheLoad()
    {
        QFETCH(QString, answer);
        QVERIFY_THROWS_EXCEPTION(json::FormatError, read(answer.toUtf8().constData()));
    }

    void barsAgainstTheLongest_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::addColumn<double>("fill");
        QTest::addColumn<bool>("red");
        // Against a longest category of in 300 + out 100.
        QTest::newRow("the longest") << 300.0 << 100.0 << 1.0 << false;
        // The fill is in + out divided by the longest category's sum: 0 + 200 over 400 is 0.5, and
        // 50 + 50 in the next row gives 0.25. Red needs more out than in, so a tie stays green.
        QTest::newRow("half, all out") << 0.0 << 200.0 << 0.5 << true;
        QTest::newRow("equal amounts are green") << 50.0 << 50.0 << 0.25 << false;
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << false;
    }
    void barsAgainstTheLongest()
    {
        QFETCH(double, in);
        QFETCH(double, out);
        QFETCH(double, fill);
        QFETCH(bool, red);
        const ReportCategory longest{QStringLiteral("Sales"), 300, 100, {}};
        const ReportCategory c{QStringLiteral("C"), in, out, {}};
        // The scale is the largest in + out in the list, 300 + 100 = 400. No row goes above that,
        // so it is the same for each of them.
        const double scale = barScale({longest, c});
        QCOMPARE(scale, 400.0);
        QCOMPARE(barFill(c, scale), fill);
        QCOMPARE(barIsRed(c), red);
        // With nothing anywhere every bar is empty.
        const ReportCategory none{QStringLiteral("N"), 0, 0, {}};
        // Both the sum and the scale are 0 here. A bare 0 / 0 would give NaN, which is equal to
        // nothing and could not be drawn, so an empty bar is expected instead.
        QCOMPARE(barFill(none, barScale({none, none})), 0.0);
    }

    void labels()
    {
        QCOMPARE(reportMonthLabel(QStringLiteral("2026-03")), QStringLiteral("Mar 2026"));
        QCOMPARE(reportMonthLabel(QStringLiteral("2025-12")), QStringLiteral("Dec 2025"));
        // Text that does not read as a month is shown as it came.
        QCOMPARE(reportMonthLabel(QStringLiteral("spring")), QStringLiteral("spring"));
        // This label leaves out the year, unlike the ledger's rangeLabel, and names both ends even
        // when they are the same day.
        QCOMPARE(reportRangeLabel(QDate(2026, 3, 1), QDate(2026, 3, 31)), QStringLiteral("1 Mar – 31 Mar"));
        QCOMPARE(reportRangeLabel(QDate(2026, 3, 5), QDate(2026, 3, 5)), QStringLiteral("5 Mar – 5 Mar"));
        QCOMPARE(reportFileName(QDate(2026, 3, 5)), QStringLiteral("cash-report-2026-03-05.csv"));
    }

    void reminderSettingsRead_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("read"); // enabled hour:minute skip email, or the failure
        QTest::newRow("nothing") << "{}" << "on 18:00 skip -";
        QTest::newRow("nulls") << R"({"enabled":null,"hour":null,"minute":null,"skipIfEntered":null,"viaEmail":null})"
                               << "on 18:00 skip -";
        // The flags lean in opposite directions: enabled and skipIfEntered stay on unless the
        // value is the JSON boolean false, while viaEmail stays off unless it is the boolean true.
        // The text "false" is not that boolean, so skipping stays on here.
        QTest::newRow("off only when false") << R"({"enabled":false,"skipIfEntered":"false"})" << "off 18:00 skip -";
        QTest::newRow("e-mail only when true") << R"({"viaEmail":"true"})" << "on 18:00 skip -";
        QTest::newRow("all set") << R"({"enabled":true,"hour":7,"minute":45,"skipIfEntered":false,"viaEmail":true})"
                                 << "on 07:45 - email";
        // Cut, not rounded: 7.9 becomes 7 and 30.5 becomes 30.
        QTest::newRow("a fraction is cut") << R"({"hour":7.9,"minute":30.5})" << "on 07:30 skip -";
        // The report reads amounts from text, but the hour must be a real number; a wrong one
        // throws and does not fall back to 18.
        QTest::newRow("an hour as text") << R"({"hour":"7"})" << "Unexpected data: \"hour\" must be a number.";
        QTest::newRow("no such hour") << R"({"hour":24})"
                                      << "Unexpected data: \"hour\" must be a number from 0 to 23.";
        // The star accepts a FormatError with whatever message.
        QTest::newRow("a list") << "[]" << "*";
    }
    void reminderSettingsRead()
    {
        QFETCH(QString, answer);
        QFETCH(QString, read);
        QString got;
        try {
            const cash::ReminderSettings s =
                cash::ReminderSettings::fromJson(json::parse(std::string_view(answer.toStdString())));
            got = QStringLiteral("%1 %2:%3 %4 %5")
                      .arg(s.enabled ? u"on" : u"off")
                      .arg(s.hour, 2, 10, QLatin1Char('0'))
                      .arg(s.minute, 2, 10, QLatin1Char('0'))
                      .arg(s.skipIfEntered ? u"skip" : u"-")
                      .arg(s.viaEmail ? u"email" : u"-");
        } catch (const json::FormatError &e) {
            // For a star row, reaching this handler is enough to pass. Had nothing been thrown,
            // got would hold a summary such as "on 18:00 skip -" and the comparison would fail.
            got = read == u"*" ? read : e.message();
        }
        QCOMPARE(got, read);
    }

    void reminderBodyHasSixKeys()
    {
        const cash::ReminderSettings s{.enabled = false, .hour = 7, .minute = 5, .skipIfEntered = true, .viaEmail = true};
        // The offset belongs to a moment, not to the zone alone: New York is five hours behind UTC
        // in January (-300 minutes) and four in July (-240).
        const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        const QDateTime summer(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC);
        QCOMPARE(cash::utcOffsetMinutes(winter), -300);
        QCOMPARE(cash::utcOffsetMinutes(summer), -240);
        // The offset is not one of the settings; the caller works it out and passes it in, and it
        // goes last in the body.
        QCOMPARE(json::toJsonText(s.toBody(cash::utcOffsetMinutes(summer))),
                 QStringLiteral(R"({"enabled":false,"hour":7,"minute":5,"skipIfEntered":true,"viaEmail":true,)"
                                R"("utcOffsetMinutes":-240})"));
    }

    // The offset sent is the one the clock has at the reminder's next time:
    // a save on the evening before summer time begins or ends sends the new one.
    void reminderOffsetAtItsTime_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<int>("offset");
        // 21:00 UTC is 16:00 in New York, so 18:00 is still to come on the same winter day.
        QTest::newRow("winter, later today") << "2026-03-07T21:00:00Z" << QTime(18, 0) << -300;
        // 23:30 UTC is 18:30 on 7 March, past the time, so the next 18:00 falls on 8 March, after
        // the clock has gone forward. The offset sent is -240, although at the moment of saving it
        // is still -300.
        QTest::newRow("winter, tomorrow in summer time") << "2026-03-07T23:30:00Z" << QTime(18, 0) << -240;
        // 06:00 UTC is 01:00 in winter time. The clock jumps from 02:00 to 03:00 before 03:30 is
        // reached, so the reminder already falls in summer time.
        QTest::newRow("the night of the change, past the skipped hour") << "2026-03-08T06:00:00Z" << QTime(3, 30)
                                                                      << -240;
        // The reverse case: 22:30 UTC is 18:30 in summer time on 31 October, and the next 18:00
        // comes after the clock has gone back.
        QTest::newRow("summer, tomorrow in winter time") << "2026-10-31T22:30:00Z" << QTime(18, 0) << -300;
        QTest::newRow("summer, later today") << "2026-10-31T21:30:00Z" << QTime(18, 0) << -240;
    }
    void reminderOffsetAtItsTime()
    {
        QFETCH(QString, now);
        QFETCH(QTime, at);
        QFETCH(int, offset);
        const cash::ReminderSettings s{.hour = at.hour(), .minute = at.minute()};
        QCOMPARE(s.utcOffsetMinutesAtNext(QDateTime::fromString(now, Qt::ISODate), QTimeZone("America/New_York")),
                 offset);
    }

    // Moments written in UTC; New York's clock moves forward on 8 March 2026
    // (02:00 becomes 03:00) and back on 1 November 2026 (02:00 becomes 01:00).
    void nextOccurrence_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QTime>("at");
        QTest::addColumn<QString>("next");
        const char *ny = "America/New_York";
        // Takes the values in the order of the columns: now and next are moments in UTC, while at
        // is the time on the wall clock of the zone.
        const auto row = [&](const char *name, const char *zone, const char *now, QTime at, const char *next) {
            QTest::newRow(name) << QString::fromLatin1(zone) << QString::fromLatin1(now) << at
                                << QString::fromLatin1(next);
        };
        // 23:00 UTC is exactly 18:00 in New York. The current minute does not count as the next
        // time, or a reminder armed again while it is being shown would fall due at once.
        row("the same minute: tomorrow", ny, "2026-03-05T23:00:00Z", QTime(18, 0), "2026-03-06T23:00:00Z");
        row("within the minute: tomorrow", ny, "2026-03-05T23:00:30Z", QTime(18, 0), "2026-03-06T23:00:00Z");
        row("one minute later: today", ny, "2026-03-05T22:59:00Z", QTime(18, 0), "2026-03-05T23:00:00Z");
        row("midnight: the coming one", ny, "2026-03-05T23:00:00Z", QTime(0, 0), "2026-03-06T05:00:00Z");
        // 18:00 is 23:00 UTC on 7 March but 22:00 UTC on 8 March. Simply adding 24 hours would
        // give 19:00 on the wall clock.
        row("the day before the clock goes forward: 23 hours", ny, "2026-03-07T23:00:00Z", QTime(18, 0),
            "2026-03-08T22:00:00Z");
        // 02:30 does not exist on 8 March. The first minute after the gap is 03:00 summer time,
        // 07:00 UTC, and that is taken rather than 03:30.
        row("a skipped time: the next minute shown", ny, "2026-03-07T23:00:00Z", QTime(2, 30), "2026-03-08T07:00:00Z");
        row("the day after the skip: as chosen", ny, "2026-03-08T08:00:00Z", QTime(2, 30), "2026-03-09T06:30:00Z");
        row("the day before the clock goes back: 25 hours", ny, "2026-10-31T22:00:00Z", QTime(18, 0),
            "2026-11-01T23:00:00Z");
        // On 1 November 01:30 comes first at 05:30 UTC in summer time and again at 06:30 UTC in
        // winter time; the earlier one is taken.
        row("a time shown twice: the first", ny, "2026-10-31T22:00:00Z", QTime(1, 30), "2026-11-01T05:30:00Z");
        // 06:15 UTC is 01:15 in the repeated hour, so 01:30 will show once more 15 minutes later.
        // That day's time has already passed once, so the next one is on 2 November.
        row("a time shown twice: not again the second time", ny, "2026-11-01T06:15:00Z", QTime(1, 30),
            "2026-11-02T06:30:00Z");
        row("no summer time", "Africa/Accra", "2026-03-05T18:00:00Z", QTime(18, 0), "2026-03-06T18:00:00Z");
    }
    void nextOccurrence()
    {
        QFETCH(QString, zone);
        QFETCH(QString, now);
        QFETCH(QTime, at);
        QFETCH(QString, next);
        const QTimeZone tz(zone.toLatin1());
        // A name the system's zone data does not know gives an invalid zone. Checking it first
        // reports that cause and not a puzzling wrong time.
        QVERIFY(tz.isValid());
        const QDateTime due = tandivo::nextOccurrence(QDateTime::fromString(now, Qt::ISODate), at, tz);
        QCOMPARE(due.toUTC().toString(Qt::ISODate), next);
    }

    // This device's reminder on a notification server of the test's own.
    void theReminderOnThisDevice()
    {
        // The server must be on the bus before permission is asked; noNotificationServer shows the
        // same calls failing without it.
        test::NotificationServerDouble server(*m_bus);
        // 17:00 in New York, one hour before the reminder set below.
        ManualClock clock(QDateTime::fromString(QStringLiteral("2026-03-05T22:00:00Z"), Qt::ISODate));
        platform::NotificationSchedule notices(
            std::make_unique<platform::DbusNotifier>(m_bus->connect(QStringLiteral("cash"))), clock);
        // The manual clock jumps while hardly any real time passes. The short longest wait lets
        // the schedule notice the jump well before QTRY_COMPARE gives up.
        notices.setLongestWait(std::chrono::milliseconds(5));
        cash::CashNotify notify(notices, clock, QTimeZone("America/New_York"));
        QVERIFY(test::wait(notify.requestCashNotificationPermission()));
        QVERIFY(test::wait(notify.scheduleCashReminder(18, 0)));
        QVERIFY(test::wait(notify.scheduleCashReminder(18, 0))); // twice: still one
        const QDateTime due = QDateTime::fromString(QStringLiteral("2026-03-05T23:00:00Z"), Qt::ISODate);
        // 18:00 in New York is 23:00 UTC on this winter day. CashNotify works in the zone it was
        // given, not in UTC.
        QCOMPARE(notices.armedAt(cash::cashReminderId), std::optional<QDateTime>(due));
        // The test notification: its own id, the exact words, the daily one left armed.
        QVERIFY(test::wait(notify.showCashReminderNow()));
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].title, QStringLiteral("Today's cash"));
        QCOMPARE(server.shown[0].body, QStringLiteral("This is what your evening reminder will look like."));
        QCOMPARE(notices.armedAt(cash::cashReminderId), std::optional<QDateTime>(due));
        clock.set(due);
        // The notification arrives through the event loop, so the count is tried repeatedly; a
        // plain comparison right after moving the clock could come too early.
        QTRY_COMPARE(server.shown.size(), 2);
        QCOMPARE(server.shown[1].title, QStringLiteral("Today's cash"));
        QCOMPARE(server.shown[1].body, QStringLiteral("Have you written down what came in and went out today?"));
        QCOMPARE(server.shown[1].replaces, 0u); // a notification of its own, beside the test one
        // Each evening: armed again for the next day as it is shown.
        QCOMPARE(notices.armedAt(cash::cashReminderId), std::optional<QDateTime>(due.addDays(1)));
        // The second evening comes without another call to scheduleCashReminder, which shows that
        // the reminder keeps itself going.
        clock.set(due.addDays(1));
        QTRY_COMPARE(server.shown.size(), 3);
        QCOMPARE(server.shown[2].title, QStringLiteral("Today's cash"));
        // Arms the reminder once more, so that the cancel below has something to take away.
        QVERIFY(test::wait(notify.scheduleCashReminder(18, 0)));
        test::wait(notify.cancelCashReminder());
        QCOMPARE(notices.armedAt(cash::cashReminderId), std::nullopt);
    }

    void noNotificationServer()
    {
        // The bus still runs, but no server is set up on it in this test: the one in
        // theReminderOnThisDevice was a local there and has ended.
        ManualClock clock;
        platform::NotificationSchedule notices(
            std::make_unique<platform::DbusNotifier>(m_bus->connect(QStringLiteral("cash"))), clock);
        cash::CashNotify notify(notices, clock, QTimeZone("America/New_York"));
        QVERIFY(!test::wait(notify.requestCashNotificationPermission()));
        QVERIFY(!test::wait(notify.scheduleCashReminder(18, 0)));
        // A schedule call that reports failure must leave nothing armed, or a reminder the user
        // was told is not set could still come due.
        QCOMPARE(notices.armedAt(cash::cashReminderId), std::nullopt);
        QVERIFY(!test::wait(notify.showCashReminderNow()));
    }
};

// Creates a QCoreApplication, so no display is needed, while the notification tests still have an
// event loop. The test object is built without arguments; the zone is set in initTestCase instead.
QTEST_GUILESS_MAIN(TestCashReport)
#include "tst_cash_report.moc"
