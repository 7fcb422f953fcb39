// The daily reminder screen against the in-process stand-in and a
// notification server of the test's own on a private bus: what a load arms,
// the six keys a save sends, the reminder switched off, a save refused until
// the settings were read, a failed save, the test notification, and a
// desktop with no notification server; the reminder as a user manager's
// timer, or, with none, the note that it comes only while the app is open.
// Then the reminder armed when an owner's session begins, and passed over on
// a day already written up.
// New York's clock (summer time).
#include "features/cash/cash_reminder_screen.h"

#include "core/async.h"
#include "core/json_convert.h"
#include "platform/notifications/notification_schedule.h"
#include "services/cash/cash_notify.h"
#include "services/cash/cash_reminder.h"
#include "services/cash/cash_reminder_arming.h"
#include "shared/ui/busy_button.h"

#include "private_notifications.h"
#include "screen_shot.h"
#include "signed_in_rig.h"
#include "user_manager_double.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimeZone>
#include <QToolButton>

#include <ctime>

using namespace tandivo;
using namespace tandivo::cash;
using namespace tandivo::test;

namespace {

PrivateBus *bus = nullptr;

struct ReminderRig : SignedInRig
{
    explicit ReminderRig(const char *reminder = R"({"enabled":true,"hour":18,"minute":30,"skipIfEntered":false,"viaEmail":true})")
        : SignedInRig(QStringLiteral("ADMIN"))
    {
        prefs.setValue(QStringLiteral("isOwner"), true);
        wait(session.restore());
        // 17:00 in New York, before winter's end.
        clock.fixed = QDateTime::fromString(QStringLiteral("2026-03-05T22:00:00Z"), Qt::ISODate);
        server.reply("GET", "/cash/reminder", Reply::json(reminder));
        server.reply("PUT", "/cash/reminder", Reply::json("{}"));
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS"})"));
        scope.provide<platform::NotificationSchedule>([this](AppScope &) {
            return std::make_unique<platform::NotificationSchedule>(
                std::make_unique<platform::DbusNotifier>(bus->connect(QStringLiteral("app"))), clock);
        });
    }
    platform::NotificationSchedule &notices() { return scope.shared<platform::NotificationSchedule>(); }
    // Notices kept through the bus's user manager, if it has one, with units in `folder`.
    void keepThroughUserManager(const QString &folder)
    {
        scope.provide<platform::NotificationSchedule>([this, folder](AppScope &) {
            return std::make_unique<platform::NotificationSchedule>(
                std::make_unique<platform::DbusNotifier>(bus->connect(QStringLiteral("app"))), clock,
                std::make_unique<platform::SystemdUserTimers>(bus->connect(QStringLiteral("timers")),
                                                              folder));
        });
    }
    QString whileOpenNote() const
    {
        QLabel *note = child<QLabel>("whileOpenNote");
        return note->isVisibleTo(navigator.top()) ? note->text() : QString();
    }
    std::optional<QString> armed()
    {
        const std::optional<QDateTime> at = notices().armedAt(cashReminderId);
        return at ? std::optional<QString>(at->toUTC().toString(Qt::ISODate)) : std::nullopt;
    }
    ui::BusyButton *saveButton() const { return child<ui::BusyButton>("saveReminder"); }
    QString note() const
    {
        QWidget *n = child<QWidget>("deviceNote");
        return n->isVisibleTo(navigator.top()) ? n->findChild<QLabel *>()->text() : QString();
    }
    QString lastPut() const
    {
        const auto puts = server.requestsTo("PUT", "/cash/reminder");
        return puts.empty() ? QString() : QString::fromStdString(puts.back().body);
    }
};

QString shortTime(int h, int m)
{
    return reminderTimeText(h, m);
}

int dialogsShown()
{
    int shown = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        shown += qobject_cast<QDialog *>(w) && w->isVisible();
    return shown;
}

} // namespace

class TestCashReminder : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "America/New_York");
        tzset();
        m_bus = std::make_unique<PrivateBus>();
        bus = m_bus.get();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8()); // never the user's bus
    }
    void cleanupTestCase()
    {
        bus = nullptr;
        m_bus.reset();
    }

    void aLoadArmsTheReminder()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.open<CashReminderScreen>();
        QTRY_VERIFY(rig.saveButton()->isEnabled());
        QCOMPARE(rig.child<QLabel>("reminderTime")->text(), shortTime(18, 30));
        QVERIFY(rig.child<QCheckBox>("reminderOn")->isChecked());
        QVERIFY(!rig.child<QCheckBox>("skipIfEntered")->isChecked());
        QVERIFY(rig.child<QCheckBox>("viaEmail")->isChecked());
        QTRY_COMPARE(rig.armed(), std::optional<QString>(QStringLiteral("2026-03-05T23:30:00Z")));
        QCOMPARE(rig.note(), QString());
        QVERIFY(server.shown.isEmpty());
        // Signed out: the owner's reminder does not come to the next user.
        wait(rig.session.logout());
        QCOMPARE(rig.armed(), std::nullopt);
    }

    void aSaveSendsTheSixKeys()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.open<CashReminderScreen>();
        QTRY_VERIFY(rig.saveButton()->isEnabled());
        rig.child<QCheckBox>("viaEmail")->click();
        rig.child<QToolButton>("editTime")->click();
        QDialog *picker = nullptr;
        QTRY_VERIFY((picker = rig.navigator.window()->findChild<QDialog *>(QStringLiteral("timePicker"))));
        QCOMPARE(picker->findChild<QTimeEdit *>(QStringLiteral("timePickerEdit"))->time(), QTime(18, 30));
        picker->findChild<QTimeEdit *>(QStringLiteral("timePickerEdit"))->setTime(QTime(7, 15));
        picker->findChild<QPushButton *>(QStringLiteral("timePickerOk"))->click();
        QTRY_COMPARE(rig.child<QLabel>("reminderTime")->text(), shortTime(7, 15));
        QCOMPARE(rig.server.countOf("PUT", "/cash/reminder"), 0); // nothing before Save
        rig.saveButton()->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Reminder set for %1.").arg(shortTime(7, 15)));
        QCOMPARE(rig.lastPut(), QStringLiteral(R"({"enabled":true,"hour":7,"minute":15,"skipIfEntered":false,)"
                                               R"("viaEmail":false,"utcOffsetMinutes":-300})"));
        QCOMPARE(rig.armed(), std::optional<QString>(QStringLiteral("2026-03-06T12:15:00Z")));
    }

    void switchedOff()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.open<CashReminderScreen>();
        QTRY_VERIFY(rig.armed().has_value());
        rig.child<QCheckBox>("reminderOn")->click();
        // Disabled, keeping their values.
        QVERIFY(!rig.child<QWidget>("timeRow")->isEnabled());
        QVERIFY(!rig.child<QCheckBox>("viaEmail")->isEnabled());
        QVERIFY(rig.child<QCheckBox>("viaEmail")->isChecked());
        QVERIFY(rig.armed().has_value()); // not before Save
        rig.saveButton()->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Reminder switched off."));
        QCOMPARE(rig.lastPut(), QStringLiteral(R"({"enabled":false,"hour":18,"minute":30,"skipIfEntered":false,)"
                                               R"("viaEmail":true,"utcOffsetMinutes":-300})"));
        QCOMPARE(rig.armed(), std::nullopt);
    }

    // Defaults saved over settings that were never read would switch the
    // e-mail off and move the time: no save until a load succeeded.
    void noSaveUntilLoaded()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.server.reply("GET", "/cash/reminder", Reply::json(R"({"hour":"seven"})"));
        rig.open<CashReminderScreen>();
        QTRY_VERIFY(rig.child<QLabel>("reminderError")->isVisibleTo(rig.navigator.top()));
        QCOMPARE(rig.child<QLabel>("reminderError")->text(), QStringLiteral("Unexpected data: \"hour\" must be a number."));
        QVERIFY(!rig.saveButton()->isEnabled());
        rig.saveButton()->click();
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("PUT", "/cash/reminder"), 0);
        QCOMPARE(rig.armed(), std::nullopt); // nothing applied to the device
        rig.server.reply("GET", "/cash/reminder", Reply::json(R"({"hour":6})"));
        rig.child<QPushButton>("retryReminder")->click();
        QTRY_VERIFY(rig.saveButton()->isEnabled());
        QVERIFY(!rig.child<QLabel>("reminderError")->isVisibleTo(rig.navigator.top()));
        QTRY_COMPARE(rig.armed(), std::optional<QString>(QStringLiteral("2026-03-06T11:00:00Z")));
    }

    void aFailedSaveKeepsTheForm()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.server.reply("PUT", "/cash/reminder", Reply::json(R"({"error":"E-mail is not set up."})", 400));
        rig.open<CashReminderScreen>();
        QTRY_VERIFY(rig.saveButton()->isEnabled());
        QTRY_VERIFY(rig.armed().has_value());
        const std::optional<QString> before = rig.armed();
        rig.child<QCheckBox>("reminderOn")->click();
        rig.saveButton()->click();
        QTRY_COMPARE(rig.child<QLabel>("reminderError")->text(), QStringLiteral("E-mail is not set up."));
        QVERIFY(rig.saveButton()->isEnabled());
        QVERIFY(!rig.child<QCheckBox>("reminderOn")->isChecked()); // as typed
        QCOMPARE(rig.armed(), before);                              // the device's reminder as it was
        QCOMPARE(rig.snack(), QString());
    }

    // The test notification: its exact words, whether the reminder is on or
    // off, and the daily one left armed.
    void showMeOneNow()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.open<CashReminderScreen>();
        QTRY_VERIFY(rig.armed().has_value());
        const std::optional<QString> before = rig.armed();
        rig.child<QCheckBox>("reminderOn")->click(); // off on the screen only
        rig.child<QPushButton>("showOneNow")->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Sent — check your notifications."));
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].app, QStringLiteral("Tandivo"));
        QCOMPARE(server.shown[0].title, QStringLiteral("Today's cash"));
        QCOMPARE(server.shown[0].body, QStringLiteral("This is what your evening reminder will look like."));
        QCOMPARE(rig.armed(), before);
    }

    // The close-of-business summary has the test's number (8802): the test,
    // shown while the summary is on screen and armed for the next day,
    // neither replaces nor takes back either.
    void theTestLeavesAnotherArmedAndOnScreen()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.notices().setLongestWait(std::chrono::milliseconds(5));
        const platform::NoticeId summary{QStringLiteral("dailySummary"), 8802};
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDateTime due = rig.clock.now().addSecs(60);
        rig.notices().armDaily(summary, due, due.toLocalTime().time(), zone,
                               {QStringLiteral("Today's business"), QStringLiteral("Your sales are ready.")});
        rig.clock.fixed = due;
        QTRY_COMPARE(server.shown.size(), 1);
        const uint summaryShown = server.shown[0].id;
        const std::optional<QDateTime> next = rig.notices().armedAt(summary);
        QVERIFY(next.has_value());

        rig.open<CashReminderScreen>();
        QTRY_VERIFY(rig.armed().has_value());
        rig.child<QPushButton>("showOneNow")->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Sent — check your notifications."));
        QCOMPARE(server.shown.size(), 2);
        QCOMPARE(server.shown[1].body, QStringLiteral("This is what your evening reminder will look like."));
        QCOMPARE(server.shown[1].replaces, 0u);
        QVERIFY(server.closed.isEmpty());
        QVERIFY(server.open().contains(summaryShown));
        QCOMPARE(rig.notices().armedAt(summary), next);
        rig.notices().cancel(summary);
    }

    void noNotificationServer()
    {
        ReminderRig rig;
        rig.open<CashReminderScreen>();
        // Said as it is: nothing switched off or declined, no service answers.
        const QString noService = QStringLiteral(
            "No notification service answers on this desktop, so the reminder cannot appear here.");
        QTRY_COMPARE(rig.note(), noService);
        QCOMPARE(rig.armed(), std::nullopt);
        rig.saveButton()->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Reminder set for %1.").arg(shortTime(18, 30)));
        QCOMPARE(rig.note(), noService);
        rig.child<QPushButton>("showOneNow")->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("No notification service answers on this desktop."));
    }

    // With a user manager the reminder is its timer, for the local time of
    // the next reminder, and comes with the app closed; without one the
    // screen says it comes only while the app is open. Switched off and
    // saved, the timer goes.
    void theNoteUnderTheSwitch_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::newRow("a user manager") << true;
        QTest::newRow("no user manager") << false;
    }
    void theNoteUnderTheSwitch()
    {
        QFETCH(bool, manager);
        NotificationServerDouble server(*bus);
        QTemporaryDir units;
        std::unique_ptr<UserManagerDouble> userManager =
            manager ? std::make_unique<UserManagerDouble>(*bus, units.path()) : nullptr;
        ReminderRig rig;
        rig.keepThroughUserManager(units.path());
        rig.navigator.resize(1366, 768);
        if (shootingScreens())
            rig.navigator.show();
        rig.open<CashReminderScreen>();
        QTRY_COMPARE(rig.armed(), std::optional<QString>(QStringLiteral("2026-03-05T23:30:00Z")));
        const QString note = QStringLiteral("Shown only while Tandivo is open on this computer");
        if (manager) {
            QTRY_COMPARE(userManager->active, QStringList{QStringLiteral("tandivo-cash-reminder.timer")});
            QVERIFY(userManager->started.value(QStringLiteral("tandivo-cash-reminder.timer"))
                        .contains(QStringLiteral("\nOnCalendar=2026-03-05 18:30:00 America/New_York\n")));
            QTest::qWait(100);
            QCOMPARE(rig.whileOpenNote(), QString());
        } else {
            QTRY_COMPARE(rig.whileOpenNote(), note);
        }
        QCOMPARE(rig.note(), QString());
        shootScreen(rig.navigator.window(), manager ? QStringLiteral("cash-reminder-user-manager")
                                                    : QStringLiteral("cash-reminder-no-user-manager"));
        rig.child<QCheckBox>("reminderOn")->click();
        rig.saveButton()->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Reminder switched off."));
        QCOMPARE(rig.armed(), std::nullopt);
        if (manager) {
            QTRY_VERIFY(userManager->active.isEmpty());
            QTRY_COMPARE(QDir(units.path()).entryList(QDir::Files), QStringList());
        }
        QCOMPARE(rig.whileOpenNote(), manager ? QString() : note);
        QVERIFY(server.shown.isEmpty());
    }

    // A save before summer time begins sends the offset the clock will have
    // at the reminder's time, not the one it has now.
    void theOffsetIsTheReminderTimes()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.clock.fixed = QDateTime::fromString(QStringLiteral("2026-03-07T23:45:00Z"), Qt::ISODate); // 18:45 EST
        rig.open<CashReminderScreen>();
        QTRY_VERIFY(rig.saveButton()->isEnabled());
        rig.saveButton()->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Reminder set for %1.").arg(shortTime(18, 30)));
        QCOMPARE(rig.lastPut(), QStringLiteral(R"({"enabled":true,"hour":18,"minute":30,"skipIfEntered":false,)"
                                               R"("viaEmail":true,"utcOffsetMinutes":-240})"));
        QCOMPARE(rig.armed(), std::optional<QString>(QStringLiteral("2026-03-08T22:30:00Z")));
    }

    // When an owner's session begins (here restored at start) the settings
    // are read off the screen and the reminder armed or taken back; a read
    // that fails arms nothing and shows nothing; nobody but the owner asks.
    void armedWhenTheOwnersSessionBegins_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("armed"); // "" for none; "before" for what was armed before
        QTest::newRow("on") << true << 200 << R"({"enabled":true,"hour":18,"minute":30})"
                            << "2026-03-05T23:30:00Z";
        QTest::newRow("defaults") << true << 200 << "{}" << "2026-03-05T23:00:00Z";
        QTest::newRow("enabled as text still on") << true << 200 << R"({"enabled":"false","hour":9})"
                                                  << "2026-03-06T14:00:00Z";
        QTest::newRow("switched off: taken back") << true << 200 << R"({"enabled":false})" << "";
        QTest::newRow("an unreadable hour") << true << 200 << R"({"hour":"seven"})" << "before";
        QTest::newRow("refused") << true << 500 << R"({"error":"Down for maintenance."})" << "before";
        QTest::newRow("not the owner") << false << 200 << "{}" << "before";
    }
    void armedWhenTheOwnersSessionBegins()
    {
        QFETCH(bool, owner);
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, armed);
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.server.reply("GET", "/cash/reminder", Reply::json(answer.toStdString(), status));
        rig.prefs.setValue(QStringLiteral("isOwner"), owner);
        // Left from before: kept unless the service's settings replace it.
        const QDateTime before = QDateTime::fromString(QStringLiteral("2026-03-05T23:59:00Z"), Qt::ISODate);
        rig.notices().arm(cashReminderId, before, cashReminderNotice());
        CashReminderSessions reminders(rig.scope);
        wait(rig.session.restore());
        if (owner) {
            QTRY_COMPARE(rig.server.countOf("GET", "/cash/reminder"), 1);
            if (!armed.isEmpty() && armed != u"before")
                QTRY_COMPARE(rig.armed(), std::optional<QString>(armed));
        }
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("GET", "/cash/reminder"), owner ? 1 : 0);
        const std::optional<QString> expected =
            armed.isEmpty() ? std::nullopt
                            : std::optional<QString>(armed == u"before" ? before.toString(Qt::ISODate) : armed);
        QCOMPARE(rig.armed(), expected);
        QCOMPARE(dialogsShown(), 0);
        QVERIFY(server.shown.isEmpty());
    }

    // Signed out while the settings are read: nothing is armed for nobody.
    void signedOutWhileRead()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig;
        rig.server.reply("GET", "/cash/reminder", Reply::json("{}").delayed(150));
        CashReminderSessions reminders(rig.scope);
        wait(rig.session.restore());
        wait(rig.session.logout());
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/reminder"), 1);
        QTest::qWait(300);
        QCOMPARE(rig.armed(), std::nullopt);
    }

    // The notification server is slow to say it is there: the user who
    // asked for the reminder may be gone by its answer. Nothing is armed
    // then, and it stays so; the same owner still signed in gets it.
    void armedOnlyForWhoIsStillSignedIn_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("armed");
        QTest::newRow("still signed in") << "" << true;
        QTest::newRow("signed out") << "out" << false;
        QTest::newRow("another owner signed in") << "u2" << false;
        QTest::newRow("switched off meanwhile") << "off" << false;
    }
    void armedOnlyForWhoIsStillSignedIn()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, armed);
        NotificationServerDouble server(*bus);
        server.holdServerInformation = true;
        ReminderRig rig;
        ReminderSettings settings;
        settings.hour = 18;
        settings.minute = 30;
        auto state = std::make_shared<std::optional<bool>>();
        startDetached([](QCoro::Task<bool> task, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
            *out = co_await std::move(task);
        }(applyCashReminder(rig.scope, settings), state));
        QTRY_COMPARE(server.held(), 1);
        if (meanwhile == u"out") {
            wait(rig.session.logout());
        } else if (meanwhile == u"off") {
            ReminderSettings off = settings;
            off.enabled = false;
            QVERIFY(wait(applyCashReminder(rig.scope, off)));
        } else if (!meanwhile.isEmpty()) {
            rig.prefs.setValue(QStringLiteral("userId"), meanwhile);
            wait(rig.session.restore());
            QVERIFY(rig.session.user().isOwner);
        }
        server.answerHeld();
        QTRY_VERIFY(state->has_value());
        QCOMPARE(**state, armed);
        QCOMPARE(rig.armed().has_value(), armed);
        if (armed) {
            // It is still the owner's: it goes with their session.
            wait(rig.session.logout());
            QCOMPARE(rig.armed(), std::nullopt);
        }
    }

    // The owner saves new settings while the sign-in's read of the old ones
    // is under way: the late answer arms nothing over the saved settings.
    void aLateSignInReadArmsNothingOverASave()
    {
        NotificationServerDouble server(*bus);
        ReminderRig rig(R"({"enabled":true,"hour":9,"minute":0})");
        rig.server.reply("GET", "/cash/reminder", Reply::json(R"({"enabled":true,"hour":9,"minute":0})").delayed(300));
        CashReminderSessions reminders(rig.scope);
        wait(rig.session.restore());
        ReminderSettings saved;
        saved.hour = 20;
        saved.minute = 15;
        QVERIFY(wait(applyCashReminder(rig.scope, saved)));
        QCOMPARE(rig.armed(), std::optional<QString>(QStringLiteral("2026-03-06T01:15:00Z")));
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/reminder"), 1);
        QTest::qWait(500);
        QCOMPARE(rig.armed(), std::optional<QString>(QStringLiteral("2026-03-06T01:15:00Z")));
    }

    // Due with "Skip if I've already recorded today" on, the service is
    // asked for today's entries on the local clock (21:00 in New York is
    // already tomorrow in UTC): a day written up shows nothing, an empty day
    // or a failed check shows the reminder; the next day is armed either way.
    void skippedWhenRecordedToday_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("today");
        QTest::addColumn<bool>("shown");
        const QString one = QStringLiteral(
            R"([{"id":"e1","type":"OUT","amount":5,"note":"Fuel","date":"2026-03-05T10:00:00Z"}])");
        QTest::newRow("written up") << true << 200 << one << false;
        QTest::newRow("nothing today") << true << 200 << QStringLiteral("[]") << true;
        QTest::newRow("the check fails") << true << 503 << QStringLiteral(R"({"error":"Busy."})") << true;
        QTest::newRow("unreadable entries") << true << 200 << QStringLiteral(R"({"rows":[]})") << true;
        QTest::newRow("skip off") << false << 200 << one << true;
    }
    void skippedWhenRecordedToday()
    {
        QFETCH(bool, skip);
        QFETCH(int, status);
        QFETCH(QString, today);
        QFETCH(bool, shown);
        NotificationServerDouble server(*bus);
        ReminderRig rig(skip ? R"({"enabled":true,"hour":21,"minute":0,"skipIfEntered":true})"
                             : R"({"enabled":true,"hour":21,"minute":0,"skipIfEntered":false})");
        rig.server.reply("GET", "/cash/entries", Reply::json(today.toStdString(), status));
        rig.notices().setLongestWait(std::chrono::milliseconds(5));
        QSignalSpy fired(&rig.notices(), &platform::NotificationSchedule::fired);
        QSignalSpy passed(&rig.notices(), &platform::NotificationSchedule::passedOver);
        CashReminderSessions reminders(rig.scope);
        wait(rig.session.restore());
        QTRY_COMPARE(rig.armed(), std::optional<QString>(QStringLiteral("2026-03-06T02:00:00Z")));
        QTest::qWait(30);
        QCOMPARE(rig.server.countOf("GET", "/cash/entries"), 0); // asked when due, not when armed
        rig.clock.fixed = QDateTime::fromString(QStringLiteral("2026-03-06T02:00:00Z"), Qt::ISODate);
        QTRY_COMPARE(fired.size() + passed.size(), 1);
        QCOMPARE(rig.server.countOf("GET", "/cash/entries"), skip ? 1 : 0);
        if (skip)
            QCOMPARE(rig.server.requestsTo("GET", "/cash/entries").front().rawQuery,
                     std::string("from=2026-03-05&take=1"));
        QCOMPARE(server.shown.size(), shown ? 1 : 0);
        if (shown) {
            QCOMPARE(server.shown[0].title, QStringLiteral("Today's cash"));
            QCOMPARE(server.shown[0].body, QStringLiteral("Have you written down what came in and went out today?"));
        }
        QCOMPARE(rig.armed(), std::optional<QString>(QStringLiteral("2026-03-07T02:00:00Z")));
    }

    // Only with TANDIVO_SHOTS_DIR set: the screen at 1366x768, to look at.
    void pictured()
    {
        const QString shots = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
        if (shots.isEmpty())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        ReminderRig rig;
        rig.navigator.resize(1366, 768);
        rig.navigator.show();
        rig.open<CashReminderScreen>();
        QTRY_VERIFY(rig.saveButton()->isEnabled());
        QTRY_VERIFY(!rig.note().isEmpty()); // no notification server here
        QTest::qWait(200);
        QDir().mkpath(shots);
        QVERIFY(rig.navigator.grab().save(shots + QStringLiteral("/cash-reminder.png")));
    }
};

QTEST_MAIN(TestCashReminder)
#include "tst_cash_reminder.moc"
