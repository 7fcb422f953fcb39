// Daily notices kept by the desktop's user service manager, against a
// manager and a notification server of the test's own on a private bus: the
// timer's one-time moment on the local clock of Accra and Berlin, across the
// changes of summer time and on a night the clock changes; the units written
// private to the user, read again, restarted and enabled, replaced and taken
// back; the running application showing nothing twice, arming the next
// day's once the moment has passed and moving it on for a day its check
// passes over; its own timer where no manager takes the notice; and the
// program's path as systemd reads it (systemd-analyze, where installed).
#include "platform/notifications/notification_schedule.h"
#include "platform/notifications/user_timers.h"

#include "core/next_occurrence.h"

#include "private_notifications.h"
#include "task_wait.h"
#include "user_manager_double.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace tandivo;
using namespace tandivo::platform;
using namespace tandivo::test;

namespace {

const NoticeId summary{QStringLiteral("dailySummary"), 8802};
const QString timerUnit = QStringLiteral("tandivo-daily-summary.timer");
const QString serviceUnit = QStringLiteral("tandivo-daily-summary.service");

DesktopNotice words()
{
    return {QStringLiteral("Today's business"), QStringLiteral("Your sales and restocking list are ready.")};
}

constexpr QFileDevice::Permissions othersOrGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther;

struct Rig
{
    QTemporaryDir home;
    ManualClock clock;
    NotificationServerDouble server;
    std::unique_ptr<UserManagerDouble> manager;
    NotificationSchedule schedule;

    // The unit folder is not there yet: the timers make it.
    Rig(const PrivateBus &bus, bool withManager, const QString &program = QStringLiteral("/usr/bin/tandivo"))
        : server(bus), manager(withManager ? std::make_unique<UserManagerDouble>(bus, units()) : nullptr),
          schedule(std::make_unique<DbusNotifier>(bus.connect(QStringLiteral("app"))), clock,
                   std::make_unique<SystemdUserTimers>(bus.connect(QStringLiteral("timers")), units()),
                   program)
    {
        schedule.setLongestWait(std::chrono::milliseconds(5));
    }
    QString units() const { return home.filePath(QStringLiteral("systemd/user")); }
    QString unitFile(const QString &name) const { return QDir(units()).filePath(name); }
    QString text(const QString &name) const
    {
        QFile file(unitFile(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QStringList written() const
    {
        return QDir(units()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
    bool enabled() const
    {
        return QFileInfo(unitFile(QStringLiteral("timers.target.wants/") + timerUnit)).isSymLink();
    }
    // Nothing written, and the manager has read the folder again since.
    bool takenBack() const
    {
        return written().isEmpty() && (!manager || (manager->loaded.isEmpty() && manager->active.isEmpty()));
    }
    NotificationSchedule::Kept keep(const QDateTime &now, QTime at, const QTimeZone &zone)
    {
        clock.set(now);
        return wait(schedule.keepDaily(summary, nextOccurrence(now, at, zone), at, zone, words()));
    }
};

// The line of `text` that sets `key`.
QString setting(const QString &text, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(text).captured(1);
}

// When systemd itself fires `calendar` (UTC, ISO); empty when it is past or
// systemd-analyze is not installed.
QString systemdElapse(const QString &calendar)
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        return {};
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    run.setProcessEnvironment(env);
    run.start(analyze, {QStringLiteral("calendar"), calendar});
    if (!run.waitForFinished(10000) || run.exitCode() != 0)
        return QStringLiteral("not read: ") + QString::fromUtf8(run.readAllStandardError());
    const QRegularExpression next(QStringLiteral("Next elapse: \\w+ (\\S+) (\\S+) UTC"));
    const QRegularExpressionMatch found = next.match(QString::fromUtf8(run.readAllStandardOutput()));
    return found.hasMatch() ? found.captured(1) + QLatin1Char('T') + found.captured(2) + QLatin1Char('Z')
                            : QString();
}

} // namespace

class TestUserTimers : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateBus>();
        // Nothing here may reach the user's own bus or user manager.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    }
    void cleanupTestCase() { m_bus.reset(); }

    // Once, at the next time the local clock shows the closing time: today's
    // while still ahead, else the next day's, by the calendar, so across a
    // change of summer time it is the local 20:00 of the right date. A time
    // the clock skips or shows twice is written in UTC, where a local time
    // would be read two ways.
    void theMomentOnTheLocalClock_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("now"); // on the zone's clock
        QTest::addColumn<QTime>("closing");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("utc");
        const QTime eight(20, 0);
        QTest::newRow("Accra, a minute before")
            << "Africa/Accra"
            << "2031-06-10T19:59:00" << eight << "2031-06-10 20:00:00 Africa/Accra"
            << "2031-06-10T20:00:00Z";
        QTest::newRow("Accra, at the closing time")
            << "Africa/Accra"
            << "2031-06-10T20:00:00" << eight << "2031-06-11 20:00:00 Africa/Accra"
            << "2031-06-11T20:00:00Z";
        QTest::newRow("Berlin, the evening before summer time")
            << "Europe/Berlin"
            << "2031-03-29T20:30:00" << eight << "2031-03-30 20:00:00 Europe/Berlin"
            << "2031-03-30T18:00:00Z";
        QTest::newRow("Berlin, the evening before winter time")
            << "Europe/Berlin"
            << "2031-10-25T21:00:00" << eight << "2031-10-26 20:00:00 Europe/Berlin"
            << "2031-10-26T19:00:00Z";
        QTest::newRow("Berlin, a time the clock skips")
            << "Europe/Berlin"
            << "2031-03-29T23:00:00" << QTime(2, 30) << "2031-03-30 01:00:00 UTC"
            << "2031-03-30T01:00:00Z";
        QTest::newRow("Berlin, a time the clock shows twice")
            << "Europe/Berlin"
            << "2031-10-25T23:00:00" << QTime(2, 30) << "2031-10-26 00:30:00 UTC"
            << "2031-10-26T00:30:00Z";
    }
    void theMomentOnTheLocalClock()
    {
        QFETCH(QString, zone);
        QFETCH(QString, now);
        QFETCH(QTime, closing);
        QFETCH(QString, calendar);
        QFETCH(QString, utc);
        const QTimeZone tz(zone.toUtf8());
        QVERIFY(tz.isValid());
        Rig rig(*m_bus, true);
        const QDateTime local = QDateTime::fromString(now, Qt::ISODate);
        QCOMPARE(rig.keep(QDateTime(local.date(), local.time(), tz), closing, tz),
                 NotificationSchedule::Kept::byDesktop);
        QCOMPARE(setting(rig.text(timerUnit), QStringLiteral("OnCalendar")), calendar);
        QCOMPARE(setting(rig.manager->started.value(timerUnit), QStringLiteral("OnCalendar")), calendar);
        QCOMPARE(rig.schedule.armedAt(summary)->toUTC().toString(Qt::ISODate), utc);
        // As systemd itself reads it.
        const QString elapse = systemdElapse(calendar);
        if (!elapse.isEmpty())
            QCOMPARE(elapse, utc);
        rig.schedule.cancel(summary);
        QTRY_VERIFY(rig.takenBack());
    }

    // Written (only its owner reads the files and the folder made for them),
    // read again by the manager, restarted and enabled; armed again in its
    // place; taken back: stopped, disabled, removed, and read again.
    void armedReplacedAndTakenBack()
    {
        Rig rig(*m_bus, true);
        const QTimeZone accra("Africa/Accra");
        const QDateTime now(QDate(2031, 6, 10), QTime(15, 0), accra);
        QCOMPARE(rig.keep(now, QTime(20, 0), accra), NotificationSchedule::Kept::byDesktop);
        QCOMPARE(rig.manager->calls,
                 QStringList({QStringLiteral("Reload"),
                              QStringLiteral("RestartUnit tandivo-daily-summary.timer replace"),
                              QStringLiteral("EnableUnitFiles tandivo-daily-summary.timer")}));
        QCOMPARE(rig.manager->active, QStringList{timerUnit});
        QCOMPARE(rig.written(), QStringList({serviceUnit, timerUnit}));
        QVERIFY(rig.enabled());
        QCOMPARE(int(QFile::permissions(rig.units()) & othersOrGroup), 0);
        for (const QString &unit : {timerUnit, serviceUnit})
            QCOMPARE(int(QFile::permissions(rig.unitFile(unit)) & othersOrGroup), 0);
        const QString service = rig.manager->loaded.value(serviceUnit);
        QCOMPARE(setting(service, QStringLiteral("Type")), QStringLiteral("oneshot"));
        QCOMPARE(setting(service, QStringLiteral("ExecStart")),
                 QStringLiteral(R"(:"/usr/bin/tandivo" "--notify" "daily-summary")"));
        QVERIFY(wait(rig.schedule.keptWhileClosed(summary)));
        QCOMPARE(rig.schedule.armedAt(summary),
                 std::optional<QDateTime>(QDateTime(QDate(2031, 6, 10), QTime(20, 0), accra)));

        // Armed again: the one timer, for the new time, counting from it.
        QCOMPARE(rig.keep(now, QTime(21, 30), accra), NotificationSchedule::Kept::byDesktop);
        QCOMPARE(rig.written(), QStringList({serviceUnit, timerUnit}));
        QCOMPARE(setting(rig.manager->started.value(timerUnit), QStringLiteral("OnCalendar")),
                 QStringLiteral("2031-06-10 21:30:00 Africa/Accra"));
        QCOMPARE(rig.manager->calls.count(QStringLiteral("RestartUnit tandivo-daily-summary.timer replace")),
                 2);

        rig.manager->calls.clear();
        rig.schedule.cancel(summary);
        QCOMPARE(rig.schedule.armedAt(summary), std::nullopt);
        QTRY_VERIFY(rig.written().isEmpty());
        QTRY_COMPARE(rig.manager->calls,
                     QStringList({QStringLiteral("StopUnit tandivo-daily-summary.timer replace"),
                                  QStringLiteral("DisableUnitFiles tandivo-daily-summary.timer"),
                                  QStringLiteral("Reload")}));
        QVERIFY(rig.manager->active.isEmpty());
        QVERIFY(rig.manager->loaded.isEmpty());
        QVERIFY(!rig.enabled());
        // With nothing armed, whether it would come closed is the manager's answer.
        QVERIFY(wait(rig.schedule.keptWhileClosed(summary)));
    }

    // The manager shows it: the running application shows nothing at the
    // moment, and once it has passed arms the next day's.
    void noNoticeTwiceAndTheNextDayArmed()
    {
        Rig rig(*m_bus, true);
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime at(QDate(2031, 3, 29), QTime(20, 0), berlin);
        QCOMPARE(rig.keep(at.addSecs(-3600), QTime(20, 0), berlin), NotificationSchedule::Kept::byDesktop);
        rig.clock.set(at);
        QTest::qWait(50);
        rig.clock.set(at.addSecs(30));
        QTest::qWait(50);
        QVERIFY(rig.server.shown.isEmpty());
        QCOMPARE(setting(rig.manager->started.value(timerUnit), QStringLiteral("OnCalendar")),
                 QStringLiteral("2031-03-29 20:00:00 Europe/Berlin"));
        rig.clock.set(at.addSecs(61));
        QTRY_COMPARE(setting(rig.manager->started.value(timerUnit), QStringLiteral("OnCalendar")),
                     QStringLiteral("2031-03-30 20:00:00 Europe/Berlin"));
        QTRY_COMPARE(rig.schedule.armedAt(summary),
                     std::optional<QDateTime>(QDateTime(QDate(2031, 3, 30), QTime(20, 0), berlin)));
        QVERIFY(rig.server.shown.isEmpty());
        rig.schedule.cancel(summary);
        QTRY_VERIFY(rig.takenBack());
    }

    // A check of the day (is today's cash written up?) cannot run in the
    // timer: while the application runs it is asked a minute ahead, and a
    // day it passes over moves the timer on before it fires.
    void theDaysCheckAskedAhead_data()
    {
        QTest::addColumn<bool>("show");
        QTest::newRow("shown today") << true;
        QTest::newRow("passed over") << false;
    }
    void theDaysCheckAskedAhead()
    {
        QFETCH(bool, show);
        Rig rig(*m_bus, true);
        QSignalSpy passed(&rig.schedule, &NotificationSchedule::passedOver);
        int asked = 0;
        const auto showIf = [&asked, show]() -> QCoro::Task<bool> {
            ++asked;
            co_return show;
        };
        const QTimeZone accra("Africa/Accra");
        const QDateTime at(QDate(2031, 6, 10), QTime(18, 0), accra);
        rig.clock.set(at.addSecs(-3600));
        QCOMPARE(wait(rig.schedule.keepDaily(summary, at, QTime(18, 0), accra, words(), showIf)),
                 NotificationSchedule::Kept::byDesktop);
        const auto calendar = [&rig] {
            return setting(rig.manager->started.value(timerUnit), QStringLiteral("OnCalendar"));
        };
        rig.clock.set(at.addSecs(-90));
        QTest::qWait(50);
        QCOMPARE(asked, 0);
        rig.clock.set(at.addSecs(-60));
        QTRY_COMPARE(asked, 1);
        const QString tomorrow = QStringLiteral("2031-06-11 18:00:00 Africa/Accra");
        if (show) {
            QTest::qWait(50);
            QCOMPARE(calendar(), QStringLiteral("2031-06-10 18:00:00 Africa/Accra"));
            QCOMPARE(passed.size(), 0);
            rig.clock.set(at.addSecs(61));
        } else {
            QCOMPARE(passed.size(), 1);
        }
        QTRY_COMPARE(calendar(), tomorrow);
        QTRY_COMPARE(rig.schedule.armedAt(summary), std::optional<QDateTime>(at.addDays(1)));
        QTest::qWait(50);
        QCOMPARE(asked, 1); // tomorrow's is asked tomorrow
        QVERIFY(rig.server.shown.isEmpty());
        rig.schedule.cancel(summary);
        QTRY_VERIFY(rig.takenBack());
    }

    // Where no manager takes it, the running application keeps the notice
    // as before and shows it itself; no unit is left behind.
    void theApplicationsOwnWhereNoManagerTakesIt_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("readsTheFolder");
        const QString program = QStringLiteral("/usr/bin/tandivo");
        QTest::newRow("no manager on the bus") << false << QString() << program << true;
        QTest::newRow("a folder it does not read") << true << QString() << program << false;
        QTest::newRow("the units not read") << true << QStringLiteral("Reload") << program << true;
        QTest::newRow("the timer not started") << true << QStringLiteral("RestartUnit") << program << true;
        QTest::newRow("a program path it cannot run")
            << true << QString() << QStringLiteral("/opt/Ama's/tandivo") << true;
    }
    void theApplicationsOwnWhereNoManagerTakesIt()
    {
        QFETCH(bool, manager);
        QFETCH(QString, refuse);
        QFETCH(QString, program);
        QFETCH(bool, readsTheFolder);
        Rig rig(*m_bus, manager, program);
        if (manager) {
            rig.manager->refuse = refuse;
            if (!readsTheFolder)
                rig.manager->unitPath = QStringList{QStringLiteral("/etc/systemd/user")};
        }
        const QTimeZone accra("Africa/Accra");
        const QDateTime at(QDate(2031, 6, 10), QTime(20, 0), accra);
        QCOMPARE(rig.keep(at.addSecs(-600), QTime(20, 0), accra), NotificationSchedule::Kept::whileOpen);
        QCOMPARE(rig.schedule.armedAt(summary), std::optional<QDateTime>(at));
        QVERIFY(!wait(rig.schedule.keptWhileClosed(summary)));
        QVERIFY(rig.written().isEmpty());
        if (manager) {
            QVERIFY(rig.manager->active.isEmpty());
            if (!readsTheFolder)
                QCOMPARE(rig.manager->calls, QStringList()); // not troubled for nothing
        }
        rig.clock.set(at);
        QTRY_COMPARE(rig.server.shown.size(), 1);
        QCOMPARE(rig.server.shown[0].title, words().title);
        QCOMPARE(rig.server.shown[0].body, words().body);
        rig.schedule.cancel(summary);
    }

    // No notification server: nothing is armed, neither here nor by the manager.
    void nothingWithoutANotificationServer()
    {
        QTemporaryDir home;
        const QString units = home.filePath(QStringLiteral("systemd/user"));
        UserManagerDouble manager(*m_bus, units);
        ManualClock clock;
        NotificationSchedule schedule(
            std::make_unique<DbusNotifier>(m_bus->connect(QStringLiteral("app"))), clock,
            std::make_unique<SystemdUserTimers>(m_bus->connect(QStringLiteral("t")), units));
        const QTimeZone accra("Africa/Accra");
        const QDateTime first = nextOccurrence(clock.now(), QTime(20, 0), accra);
        QCOMPARE(wait(schedule.keepDaily(summary, first, QTime(20, 0), accra, words())),
                 NotificationSchedule::Kept::noServer);
        QCOMPARE(schedule.armedAt(summary), std::nullopt);
        QTest::qWait(50);
        QVERIFY(manager.calls.isEmpty());
        QVERIFY(!QFileInfo::exists(units));
    }

    // The program's path as the manager reads ExecStart=: spaces, '%', '$'
    // and letters beyond ASCII name the same file; a path it would refuse to
    // run is never written.
    void theProgramAsSystemdReadsIt_data()
    {
        QTest::addColumn<QString>("folder");  // under a temporary folder; empty: refused
        QTest::addColumn<QString>("program"); // refused ones only
        QTest::newRow("a space") << "Tandivo App/bin" << QString();
        QTest::newRow("a percent sign") << "100%/bin" << QString();
        QTest::newRow("a specifier") << "shop%h/bin" << QString();
        QTest::newRow("a dollar sign") << "$HOME/bin" << QString();
        QTest::newRow("letters beyond ASCII") << "Caisse été/bin" << QString();
        QTest::newRow("relative") << QString() << "bin/tandivo";
        QTest::newRow("a quote") << QString() << "/opt/Ama's/tandivo";
        QTest::newRow("a double quote") << QString() << "/opt/\"x\"/tandivo";
        QTest::newRow("a backslash") << QString() << "/opt/a\\b/tandivo";
        QTest::newRow("a line break") << QString() << "/opt/a\nb/tandivo";
    }
    void theProgramAsSystemdReadsIt()
    {
        QFETCH(QString, folder);
        QFETCH(QString, program);
        const QStringList arguments{QStringLiteral("--notify"), QStringLiteral("daily-summary")};
        if (folder.isEmpty()) {
            QCOMPARE(execStartFor(program, arguments), std::nullopt);
            return;
        }
        const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        if (analyze.isEmpty())
            QSKIP("systemd-analyze is not installed");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(folder));
        const QString path = QDir(dir.path()).filePath(folder + QStringLiteral("/tandivo"));
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n");
        script.close();
        QVERIFY(
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const std::optional<QString> exec = execStartFor(path, arguments);
        QVERIFY(exec.has_value());
        QFile unit(dir.filePath(QStringLiteral("tandivo-check.service")));
        QVERIFY(unit.open(QIODevice::WriteOnly));
        unit.write(QStringLiteral("[Service]\nType=oneshot\nExecStart=%1\n").arg(*exec).toUtf8());
        unit.close();
        // verify finds the command's file, or says it is not executable.
        QTemporaryDir runtime;
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        run.setProcessEnvironment(env);
        run.start(analyze, {QStringLiteral("--user"), QStringLiteral("verify"), QStringLiteral("--man=no"),
                            unit.fileName()});
        QVERIFY(run.waitForFinished(20000));
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestUserTimers)
#include "tst_user_timers.moc"
