// Desktop notifications against a notification server of the test's own on
// a private bus: what the server is asked to show, its body escaped only for
// a server that reads markup, one notification per id, taking one back, no
// server at all; and notifications armed for a moment, fired once when the
// clock reaches it, replaced when armed again; a daily one shown only on the
// days its check allows.
#include "platform/notifications/desktop_notifier.h"
#include "platform/notifications/notification_schedule.h"

#include "private_notifications.h"
#include "task_wait.h"

#include <QCoro/QCoroTimer>

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace tandivo;
using namespace tandivo::platform;
using namespace tandivo::test;

namespace {

const NoticeId seven{QStringLiteral("first purpose"), 7};
const NoticeId eight{QStringLiteral("first purpose"), 8};
const NoticeId one{QStringLiteral("daily"), 1};
const NoticeId two{QStringLiteral("at once"), 2};

} // namespace

class TestDesktopNotifications : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateBus>();
        // Nothing here may reach the user's own session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    }
    void cleanupTestCase() { m_bus.reset(); }

    void shownAsAsked()
    {
        NotificationServerDouble server(*m_bus);
        server.capabilities << QStringLiteral("body-markup");
        DbusNotifier notifier(m_bus->connect(QStringLiteral("app")));
        QVERIFY(wait(notifier.serverPresent()));
        QVERIFY(wait(notifier.show(seven, {QStringLiteral("Today's cash"), QStringLiteral("In & out <b>today</b>")})));
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].app, QStringLiteral("Tandivo"));
        QCOMPARE(server.shown[0].title, QStringLiteral("Today's cash"));
        // The body is text: for a server that reads markup it is escaped.
        QCOMPARE(server.shown[0].body, QStringLiteral("In &amp; out &lt;b&gt;today&lt;/b&gt;"));
        QCOMPARE(server.shown[0].replaces, 0u);
        // The same id again replaces it; another id is a second one.
        QVERIFY(wait(notifier.show(seven, {QStringLiteral("Again"), QString()})));
        QCOMPARE(server.shown[1].replaces, server.shown[0].id);
        QVERIFY(wait(notifier.show(eight, {QStringLiteral("Other"), QString()})));
        QCOMPARE(server.open().size(), 2);
        wait(notifier.withdraw(seven));
        QCOMPARE(server.closed, QList<uint>{server.shown[0].id});
        wait(notifier.withdraw(seven)); // nothing shown under it any more
        QCOMPARE(server.closed.size(), 1);
    }

    // Escaped only when the server says it reads markup; any other shows the
    // body as sent, so an escaped "&amp;" would reach the user as it stands.
    void bodyAsTheServerReadsIt_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");
        const QString text = QStringLiteral("Cash in & out: <5 entries>");
        QTest::newRow("reads markup") << QStringList{QStringLiteral("body"), QStringLiteral("body-markup")}
                                      << QStringLiteral("Cash in &amp; out: &lt;5 entries&gt;");
        QTest::newRow("plain text") << QStringList{QStringLiteral("body")} << text;
        QTest::newRow("announces nothing") << QStringList{} << text;
    }
    void bodyAsTheServerReadsIt()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, body);
        NotificationServerDouble server(*m_bus);
        server.capabilities = capabilities;
        DbusNotifier notifier(m_bus->connect(QStringLiteral("app")));
        QVERIFY(wait(notifier.show(seven, {QStringLiteral("Today's cash"), QStringLiteral("Cash in & out: <5 entries>")})));
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].body, body);
    }

    void noServer()
    {
        DbusNotifier notifier(m_bus->connect(QStringLiteral("lonely")));
        QVERIFY(!wait(notifier.serverPresent()));
        QVERIFY(!wait(notifier.show(one, {QStringLiteral("x"), QString()})));
        DbusNotifier unconnected(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                QStringLiteral("nowhere")));
        QVERIFY(!wait(unconnected.serverPresent()));
    }

    // Armed for a moment: nothing before it, once when the clock gets there,
    // and nothing more until armed again.
    void firedOnceAtItsMoment()
    {
        NotificationServerDouble server(*m_bus);
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(17, 0), Qt::UTC));
        NotificationSchedule schedule(std::make_unique<DbusNotifier>(m_bus->connect(QStringLiteral("sched"))), clock);
        schedule.setLongestWait(std::chrono::milliseconds(5));
        QSignalSpy fired(&schedule, &NotificationSchedule::fired);
        const QDateTime at = clock.now().addSecs(3600);
        schedule.arm(one, at.addSecs(-60), {QStringLiteral("first"), QString()});
        schedule.arm(one, at, {QStringLiteral("Today's cash"), QStringLiteral("body")}); // in its place
        QCOMPARE(schedule.armedAt(one), std::optional<QDateTime>(at));
        QTest::qWait(30);
        clock.set(at.addSecs(-1));
        QTest::qWait(30);
        QVERIFY(server.shown.isEmpty());
        clock.set(at);
        QTRY_COMPARE(fired.size(), 1);
        QCOMPARE(fired[0][0].value<NoticeId>(), one);
        QCOMPARE(fired[0][1].toBool(), true);
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].title, QStringLiteral("Today's cash"));
        QCOMPARE(schedule.armedAt(one), std::nullopt);
        clock.set(at.addDays(1));
        QTest::qWait(50);
        QCOMPARE(server.shown.size(), 1);
    }

    // Armed daily: shown when due and armed at once for the next day's same
    // clock time; a machine that wakes two days late shows it once, not twice.
    void aDailyOneIsArmedAgainForTheNextDay()
    {
        NotificationServerDouble server(*m_bus);
        const QTimeZone zone("America/New_York");
        ManualClock clock(QDateTime(QDate(2026, 3, 7), QTime(17, 0), zone));
        NotificationSchedule schedule(std::make_unique<DbusNotifier>(m_bus->connect(QStringLiteral("sched"))), clock);
        schedule.setLongestWait(std::chrono::milliseconds(5));
        const QDateTime first(QDate(2026, 3, 7), QTime(18, 0), zone);
        schedule.armDaily(one, first, QTime(18, 0), zone, {QStringLiteral("Today's cash"), QString()});
        clock.set(first);
        QTRY_COMPARE(server.shown.size(), 1);
        // Across the change to summer time: the same clock time, 23 hours on.
        const QDateTime second(QDate(2026, 3, 8), QTime(18, 0), zone);
        QCOMPARE(schedule.armedAt(one), std::optional<QDateTime>(second));
        QCOMPARE(first.secsTo(second), 23 * 3600);
        clock.set(second.addDays(2));
        QTRY_COMPARE(server.shown.size(), 2);
        QTest::qWait(50);
        QCOMPARE(server.shown.size(), 2);
        QCOMPARE(schedule.armedAt(one), std::optional<QDateTime>(second.addDays(3)));
        schedule.cancel(one);
    }

    // A daily one with a check: shown on the days it allows or where it
    // fails, passed over on the others, and armed for the next day each time.
    void aDailyOneShowsWhenItsCheckAllows_data()
    {
        QTest::addColumn<int>("check"); // 0: answers no, 1: answers yes, 2: throws
        QTest::addColumn<bool>("shown");
        QTest::newRow("allowed") << 1 << true;
        QTest::newRow("not today") << 0 << false;
        QTest::newRow("the check fails") << 2 << true;
    }
    void aDailyOneShowsWhenItsCheckAllows()
    {
        QFETCH(int, check);
        QFETCH(bool, shown);
        NotificationServerDouble server(*m_bus);
        const QTimeZone zone("America/New_York");
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(17, 0), zone));
        NotificationSchedule schedule(std::make_unique<DbusNotifier>(m_bus->connect(QStringLiteral("sched"))), clock);
        schedule.setLongestWait(std::chrono::milliseconds(5));
        QSignalSpy fired(&schedule, &NotificationSchedule::fired);
        QSignalSpy passed(&schedule, &NotificationSchedule::passedOver);
        int asked = 0;
        const auto showIf = [&asked, check]() -> QCoro::Task<bool> {
            ++asked;
            if (check == 2)
                throw std::runtime_error("no answer");
            co_return check == 1;
        };
        const QDateTime first(QDate(2026, 3, 5), QTime(18, 0), zone);
        schedule.armDaily(one, first, QTime(18, 0), zone, {QStringLiteral("Today's cash"), QString()}, showIf);
        QTest::qWait(30);
        QCOMPARE(asked, 0); // asked when due, not when armed
        clock.set(first);
        QTRY_COMPARE(fired.size() + passed.size(), 1);
        QCOMPARE(asked, 1);
        QCOMPARE(fired.size(), shown ? 1 : 0);
        QCOMPARE(server.shown.size(), shown ? 1 : 0);
        QCOMPARE(schedule.armedAt(one), std::optional<QDateTime>(first.addDays(1)));
        // The next day asks again.
        clock.set(first.addDays(1));
        QTRY_COMPARE(asked, 2);
        QTRY_COMPARE(fired.size() + passed.size(), 2);
        schedule.cancel(one);
    }

    // Taken back while its check is asked: nothing is shown.
    void takenBackWhileChecked()
    {
        NotificationServerDouble server(*m_bus);
        const QTimeZone zone("America/New_York");
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(17, 0), zone));
        NotificationSchedule schedule(std::make_unique<DbusNotifier>(m_bus->connect(QStringLiteral("sched"))), clock);
        schedule.setLongestWait(std::chrono::milliseconds(5));
        QSignalSpy passed(&schedule, &NotificationSchedule::passedOver);
        bool asking = false;
        const auto showIf = [&asking]() -> QCoro::Task<bool> {
            asking = true;
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
            co_return true;
        };
        const QDateTime first(QDate(2026, 3, 5), QTime(18, 0), zone);
        schedule.armDaily(one, first, QTime(18, 0), zone, {QStringLiteral("Today's cash"), QString()}, showIf);
        clock.set(first);
        QTRY_VERIFY(asking);
        schedule.cancel(one); // signed out, say
        QTRY_COMPARE(passed.size(), 1);
        QTest::qWait(30);
        QVERIFY(server.shown.isEmpty());
    }

    void cancelledOrShownNow()
    {
        NotificationServerDouble server(*m_bus);
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(17, 0), Qt::UTC));
        NotificationSchedule schedule(std::make_unique<DbusNotifier>(m_bus->connect(QStringLiteral("sched"))), clock);
        schedule.setLongestWait(std::chrono::milliseconds(5));
        schedule.arm(one, clock.now().addSecs(60), {QStringLiteral("daily"), QString()});
        QVERIFY(wait(schedule.showNow(two, {QStringLiteral("now"), QString()})));
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(schedule.armedAt(one), std::optional<QDateTime>(clock.now().addSecs(60))); // untouched
        schedule.cancel(one);
        clock.set(clock.now().addSecs(120));
        QTest::qWait(50);
        QCOMPARE(server.shown.size(), 1);
    }

    // Two purposes under one number (the close-of-business summary and the
    // cash reminder's test are both 8802): one shown at once neither replaces
    // the other on screen nor takes back what is armed; its own purpose it
    // does replace.
    void purposesKeptApartUnderOneNumber()
    {
        NotificationServerDouble server(*m_bus);
        const QTimeZone zone("Europe/Berlin");
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(19, 0), zone));
        NotificationSchedule schedule(std::make_unique<DbusNotifier>(m_bus->connect(QStringLiteral("sched"))), clock);
        schedule.setLongestWait(std::chrono::milliseconds(5));
        const NoticeId summary{QStringLiteral("dailySummary"), 8802};
        const NoticeId test{QStringLiteral("cashReminderTest"), 8802};
        const QDateTime due(QDate(2026, 3, 5), QTime(20, 0), zone);
        schedule.armDaily(summary, due, QTime(20, 0), zone, {QStringLiteral("Today's business"), QString()});
        clock.set(due);
        QTRY_COMPARE(server.shown.size(), 1);
        const uint onScreen = server.shown[0].id;

        QVERIFY(wait(schedule.showNow(test, {QStringLiteral("Today's cash"), QStringLiteral("first")})));
        QCOMPARE(server.shown.size(), 2);
        QCOMPARE(server.shown[1].replaces, 0u);
        QVERIFY(server.closed.isEmpty());
        QCOMPARE(server.open(), (QList<uint>{onScreen, server.shown[1].id}));
        QCOMPARE(schedule.armedAt(summary), std::optional<QDateTime>(due.addDays(1)));
        QCOMPARE(schedule.armedAt(test), std::nullopt);

        // The test again replaces its own, still not the summary.
        QVERIFY(wait(schedule.showNow(test, {QStringLiteral("Today's cash"), QStringLiteral("again")})));
        QCOMPARE(server.shown[2].replaces, server.shown[1].id);
        QVERIFY(server.open().contains(onScreen));
        // Taking back the summary's arming leaves the test's notification alone.
        schedule.cancel(summary);
        QVERIFY(server.closed.isEmpty());

        // The summary's next day shows in place of its own, never of the test's.
        schedule.armDaily(summary, due.addDays(1), QTime(20, 0), zone, {QStringLiteral("Today's business"), QString()});
        clock.set(due.addDays(1));
        QTRY_COMPARE(server.shown.size(), 4);
        QCOMPARE(server.shown[3].replaces, onScreen);
        schedule.cancel(summary);
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktop_notifications.moc"
