// The one-shot mode the desktop's timers start, run as the real program
// against a notification server of the test's own on a private bus: one
// notification with the notice's title and body and no buttons, exit status
// 0, no window (no display at all, and a platform that does not exist) and
// nothing written of its own; a name no notice has, and no server.
#include "private_notifications.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo::test;

class TestNoticeMode : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;

    // Runs the program with `arguments`; its exit status, or -1 when it did not end.
    int run(const QStringList &arguments, const QString &home, const QString &busAddress)
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("TANDIVO_HOME"), home);
        // A window would need these: a platform that does not exist ends a GUI application at once.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none-here"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TANDIVO_PROGRAM), arguments);
        // Awaited with the event loop running: the server double answers from it.
        if (!program.waitForStarted(10000) ||
            !QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 60000))
            return -1;
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateBus>();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    }
    void cleanupTestCase() { m_bus.reset(); }

    void oneNotificationAndDone_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("the close-of-business summary")
            << QStringList{"--notify", "daily-summary"} << "Today's business"
            << "Your sales and restocking list are ready.";
        QTest::newRow("the cash reminder") << QStringList{"--notify=cash-reminder"} << "Today's cash"
                                           << "Have you written down what came in and went out today?";
    }
    void oneNotificationAndDone()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, title);
        QFETCH(QString, body);
        NotificationServerDouble server(*m_bus);
        QTemporaryDir home;
        QCOMPARE(run(arguments, home.path(), m_bus->address()), 0);
        QCOMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].app, QStringLiteral("Tandivo"));
        QCOMPARE(server.shown[0].title, title);
        QCOMPARE(server.shown[0].body, body);
        QCOMPARE(server.shown[0].actions, QStringList());
        // No database, preferences or print folder: it reads and keeps nothing.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("status");
        QTest::newRow("a name no notice has") << "weekly-report" << true << 2;
        QTest::newRow("no notification server") << "daily-summary" << false << 1;
    }
    void failures()
    {
        QFETCH(QString, name);
        QFETCH(bool, server);
        QFETCH(int, status);
        std::unique_ptr<NotificationServerDouble> notifications =
            server ? std::make_unique<NotificationServerDouble>(*m_bus) : nullptr;
        QTemporaryDir home;
        QCOMPARE(run({QStringLiteral("--notify"), name}, home.path(), m_bus->address()), status);
        if (notifications)
            QVERIFY(notifications->shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNoticeMode)
#include "tst_notice_mode.moc"
