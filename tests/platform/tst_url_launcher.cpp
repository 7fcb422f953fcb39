// The desktop launcher's watched open: the opener program's start is not yet
// a browser, so its failure soon after the start is a failure of the open.
#include "platform/url_launcher.h"

#include "task_wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::platform;
using namespace std::chrono_literals;

namespace {

// An opener script in `dir` that runs `body` and writes its argument beside itself.
QString writeOpener(const QTemporaryDir &dir, const QByteArray &body)
{
    const QString path = dir.filePath(QStringLiteral("opener"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the opener");
    file.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/asked\"\n" + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TestUrlLauncher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openerOutcome_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("taken");
        QTest::newRow("opened") << QByteArray("exit 0") << true;
        QTest::newRow("no browser to start") << QByteArray("exit 3") << false;
        QTest::newRow("opener crashes") << QByteArray("kill -SEGV $$") << false;
        // The opener that waits for the browser it started has handed the page on.
        QTest::newRow("still running after the settling time") << QByteArray("sleep 2") << true;
    }
    void openerOutcome()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        DesktopUrlLauncher launcher(writeOpener(dir, body), 300ms);
        const QUrl page = QUrl::fromLocalFile(dir.filePath(QStringLiteral("page one.html")));
        QCOMPARE(test::wait(launcher.openWatched(page)), taken);
        QFile asked(dir.filePath(QStringLiteral("asked")));
        QTRY_VERIFY(asked.exists());
        QVERIFY(asked.open(QIODevice::ReadOnly));
        QCOMPARE(QUrl(QString::fromUtf8(asked.readAll())), page);
    }

    void openerThatCannotStartFails()
    {
        QTemporaryDir dir;
        DesktopUrlLauncher launcher(dir.filePath(QStringLiteral("no-such-opener")), 300ms);
        QVERIFY(!test::wait(launcher.openWatched(QUrl::fromLocalFile(dir.filePath(QStringLiteral("p.html"))))));
    }

    // What open() refuses, the watched open refuses without running anything.
    void refusedAddressRunsNoOpener()
    {
        QTemporaryDir dir;
        DesktopUrlLauncher launcher(writeOpener(dir, "exit 0"), 300ms);
        QVERIFY(!test::wait(launcher.openWatched(QUrl(QStringLiteral("javascript:alert(1)")))));
        QVERIFY(!test::wait(launcher.openWatched(QUrl::fromLocalFile(QStringLiteral("/tmp/x.html")),
                                                 UrlLauncher::Mode::External)));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("asked"))));
    }
};

QTEST_GUILESS_MAIN(TestUrlLauncher)
#include "tst_url_launcher.moc"
