// The preference file's write lock: one left empty by a writer that died is
// removed, so that saving does not wait for Qt to take it as stale; one that
// a live process holds is left alone. The file is its owner's alone. A
// value stored off the thread reaches the file beside what the object wrote
// before and after it.
#include "platform/preferences.h"

#include "task_wait.h"
#include "test_home.h"

#include <QFile>
#include <QLockFile>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace tandivo;
using namespace tandivo::test;

// Drives SettingsPreferences against a preference file in a TestHome made afresh for each run,
// then judges it by what is on disk: the lock file, the mode bits and the values a second object
// reads back. Qt Test calls a `_data` function first, and its rows feed the QFETCH lines of the
// test with the same name. The inner blocks matter: they end the writing object before the file is
// inspected, so whatever it does on destruction is covered too.
class TestPreferences : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writeLockLeftByAKilledWriter_data()
    {
        // `lock` picks how the lock file is prepared, `removed` whether constructing the
        // preferences must delete it. "none" expects false because there is nothing to remove.
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("removed");
        QTest::newRow("none") << "none" << false;
        QTest::newRow("empty, nobody holds it") << "empty" << true;
        QTest::newRow("empty, held while its owner writes it") << "empty held" << false;
        QTest::newRow("held by a live writer") << "owned" << false;
    }

    void writeLockLeftByAKilledWriter()
    {
        QFETCH(QString, lock);
        QFETCH(bool, removed);
        TestHome home;
        const QString file = home.preferencesFile();
        const QString lockFile = file + QStringLiteral(".lock");

        // Both holders are declared outside the block below, so the lock outlasts the preferences
        // object; -1 means no descriptor is held.
        std::optional<QLockFile> owner;
        int held = -1;
        // Matches "empty" and "empty held" alike. The QFile closes at the end of this block,
        // leaving a zero-length file that nobody has open.
        if (lock.startsWith(QLatin1String("empty"))) {
            QFile empty(lockFile);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        if (lock == QLatin1String("empty held")) {
            // flock() belongs to this open of the file, so another open conflicts with it even
            // within the same process. It lasts until the descriptor is closed.
            held = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
        }
        if (lock == QLatin1String("owned")) {
            owner.emplace(lockFile);
            QVERIFY(owner->tryLock(0));
        }

        {
            platform::SettingsPreferences preferences(file);
            // Checked before anything is stored, so the removal must come from the constructor.
            // "empty" gives true && !true, so no file; "owned" gives true && !false, so it stays.
            QCOMPARE(QFile::exists(lockFile), lock != QLatin1String("none") && !removed);
            // The held rows skip saving, since the test itself still has the lock.
            if (removed || lock == QLatin1String("none")) {
                preferences.setValue(QStringLiteral("sync.deviceId"), QStringLiteral("d1"));
                QVERIFY(preferences.sync());
            }
        }
        if (held >= 0)
            ::close(held);
        // A new object has to read the value from the file, not from the first one's memory.
        if (removed)
            QCOMPARE(platform::SettingsPreferences(file).text(QStringLiteral("sync.deviceId")),
                     std::optional<QString>(QStringLiteral("d1")));
    }

    void fileIsPrivateToItsOwner_data()
    {
        QTest::addColumn<bool>("foundWider");
        QTest::newRow("made") << false;
        QTest::newRow("found readable by all") << true;
    }

    void fileIsPrivateToItsOwner()
    {
        QFETCH(bool, foundWider);
        TestHome home;
        const QString file = home.preferencesFile();
        const QByteArray name = QFile::encodeName(file);
        if (foundWider) {
            // The temporary object ends with this statement; the file must exist by then or
            // chmod() fails.
            platform::SettingsPreferences(file).setValue(QStringLiteral("userName"), QStringLiteral("Ama"));
            QVERIFY(::chmod(name.constData(), 0644) == 0);
        }
        {
            platform::SettingsPreferences preferences(file);
            preferences.setValue(QStringLiteral("sync.deviceId"), QStringLiteral("d1"));
            QVERIFY(preferences.sync());
        }
        struct stat info = {};
        QVERIFY(::stat(name.constData(), &info) == 0);
        // The mask drops the file type bits. A file found at 0644 must end at 0600, so saving has
        // to narrow an existing file as well.
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }

    void storedOffTheThreadBesideTheRest()
    {
        TestHome home;
        const QString file = home.preferencesFile();
        {
            platform::SettingsPreferences preferences(file);
            preferences.setValue(QStringLiteral("userName"), QStringLiteral("Ama"));
            QVERIFY(preferences.sync());
            // userName is already on disk here, so the worker must add to a filled file without
            // losing it.
            QVERIFY(wait(preferences.storeOffThread(QStringLiteral("sync.deviceId"), QStringLiteral("d1"))));
            // A later write of this object keeps what the worker wrote.
            preferences.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
            QVERIFY(preferences.sync());
            QCOMPARE(preferences.text(QStringLiteral("sync.deviceId")), std::optional<QString>(u"d1"_qs));
        }
        const platform::SettingsPreferences reread(file);
        for (const auto &[key, value] :
             {std::pair{u"userName"_qs, u"Ama"_qs}, std::pair{u"sync.deviceId"_qs, u"d1"_qs},
              std::pair{u"role"_qs, u"ADMIN"_qs}})
            QCOMPARE(reread.text(key), std::optional<QString>(value));
        struct stat info = {};
        QVERIFY(::stat(QFile::encodeName(file).constData(), &info) == 0);
        // Both the worker and the object have written by now, and neither may have widened the
        // mode.
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
