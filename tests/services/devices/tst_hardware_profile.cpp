// The device profile: its keys in the preference store, first start, save and
// reload, and what a failing store leaves behind.
#include "platform/preferences.h"
#include "services/devices/hardware_profile_store.h"
#include "task_wait.h"
#include "test_home.h"

#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// Drives HardwareProfileStore through load and save, and checks both the profile it holds and the
// keys it leaves behind. Cases about stored keys run over an INI file in a fresh TestHome; cases
// about failing writes use MemoryPreferences, whose sync can be refused. The store works on the
// preferences object it is given, so that object is declared first and outlives it. load and save
// are asynchronous, and wait runs them to their end before anything is compared. The metatype lets
// a HardwareProfile travel as a test table column.
Q_DECLARE_METATYPE(tandivo::devices::HardwareProfile)

using namespace tandivo;
using namespace tandivo::devices;
using tandivo::test::wait;

namespace {

// Preferences in memory whose writes can be made to fail.
class MemoryPreferences final : public platform::Preferences
{
public:
    QVariantMap values;
    // Read at each sync, so a test can load normally and then turn failure on. setValue still
    // changes the map while this is set; nothing is rolled back here.
    bool failSync = false;

    bool contains(const QString &key) const override { return values.contains(key); }
    QVariant value(const QString &key) const override { return values.value(key); }
    void setValue(const QString &key, const QVariant &value) override { values.insert(key, value); }
    void remove(const QString &key) override { values.remove(key); }
    bool sync() override { return !failSync; }
};

// The anchor and the escaped dot keep unrelated settings in the same file, such as a key "hwX",
// out of the result.
QStringList hwKeys(const QString &file)
{
    QSettings s(file, QSettings::IniFormat);
    return s.allKeys().filter(QRegularExpression(QStringLiteral("^hw\\.")));
}

bool isDeviceId(const QString &id)
{
    static const QRegularExpression re(QStringLiteral("^[a-z0-9]{16}$"));
    return re.match(id).hasMatch();
}

// Fills 14 fields, which a save turns into 14 keys, with text that an INI file has to quote or
// escape to give back unchanged.
HardwareProfile unusualProfile()
{
    HardwareProfile p;
    p.deviceId = QStringLiteral("abc123abc123abc1");
    p.receiptPrinter = QStringLiteral("Front Desk Receipt");
    // An unquoted comma would make QSettings read the name back as a list of two strings.
    p.labelPrinter = QStringLiteral("Zebra, \"GK420\"");
    p.drawerEnabled = true;
    p.drawerPin = 5;
    p.drawerFires = QStringLiteral("every_sale");
    // Leading blanks would be trimmed and the semicolon taken for the start of a comment if the
    // value were written bare. The lone tab of the suffix tests trimming too.
    p.scannerPrefix = QStringLiteral("  @x;=");
    p.scannerSuffix = QStringLiteral("\t");
    p.poleEnabled = true;
    p.polePort = QStringLiteral("COM3");
    p.poleBaud = 19200;
    p.poleProtocol = QStringLiteral("escposDisplay");
    p.receiptCopies = 2;
    p.posTileSize = QStringLiteral("large");
    return p;
}

} // namespace

class TestHardwareProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartCreatesOnlyTheDeviceId()
    {
        test::TestHome home;
        platform::SettingsPreferences prefs(home.preferencesFile());
        HardwareProfileStore store(prefs);
        // Connected before load, because a spy does not see signals sent earlier.
        QSignalSpy changed(&store, &HardwareProfileStore::profileChanged);
        QVERIFY(!store.profile());

        wait(store.load());

        QVERIFY(store.profile());
        const HardwareProfile &p = *store.profile();
        QVERIFY2(isDeviceId(p.deviceId), qPrintable(p.deviceId));
        HardwareProfile expected = HardwareProfile::defaults();
        // The created id is not known beforehand, so it is copied over; the comparison then covers
        // the remaining fields against the defaults.
        expected.deviceId = p.deviceId;
        QCOMPARE(p, expected);
        QCOMPARE(changed.count(), 1);
        // Only the id was written, and it is on disk already.
        QCOMPARE(hwKeys(home.preferencesFile()), QStringList{QStringLiteral("hw.deviceId")});
        QCOMPARE(QSettings(home.preferencesFile(), QSettings::IniFormat).value("hw.deviceId").toString(),
                 p.deviceId);
    }

    void storedDeviceIdIsKeptAndEmptyOneReplaced_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept") << QStringLiteral("zzzzzzzzzzzzzzz9") << true;
        QTest::newRow("empty") << QString() << false;
    }
    void storedDeviceIdIsKeptAndEmptyOneReplaced()
    {
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        test::TestHome home;
        {
            // The inner block ends the QSettings object, whose destructor writes the file before
            // the store opens it.
            QSettings s(home.preferencesFile(), QSettings::IniFormat);
            s.setValue("hw.deviceId", stored);
        }
        platform::SettingsPreferences prefs(home.preferencesFile());
        HardwareProfileStore store(prefs);
        wait(store.load());
        const QString id = store.profile()->deviceId;
        if (kept) {
            QCOMPARE(id, stored);
        } else {
            QVERIFY(isDeviceId(id));
            QCOMPARE(QSettings(home.preferencesFile(), QSettings::IniFormat).value("hw.deviceId").toString(),
                     id);
        }
    }

    void saveAndReloadGiveAnEqualProfile_data()
    {
        QTest::addColumn<HardwareProfile>("profile");
        QTest::addColumn<int>("keys");
        // 14 keys with both printers named. An automatic printer has no key at all, so clearing
        // two leaves 12; if the old printer keys seeded in the test stayed behind, the count would
        // be 14 again.
        QTest::newRow("every field set") << unusualProfile() << 14;
        QTest::newRow("printers automatic")
            << unusualProfile().copyWith({.clearReceiptPrinter = true, .clearLabelPrinter = true}) << 12;
    }
    void saveAndReloadGiveAnEqualProfile()
    {
        QFETCH(HardwareProfile, profile);
        QFETCH(int, keys);
        test::TestHome home;
        {
            // Printer keys from an earlier save must go when the printers become automatic.
            QSettings s(home.preferencesFile(), QSettings::IniFormat);
            s.setValue("hw.receiptPrinter", "Old");
            s.setValue("hw.labelPrinter", "Old label");
        }
        {
            // This store and its preferences are gone before the second pair is built, so the
            // reloaded profile can't come from the first store's memory.
            platform::SettingsPreferences prefs(home.preferencesFile());
            HardwareProfileStore store(prefs);
            QSignalSpy changed(&store, &HardwareProfileStore::profileChanged);
            wait(store.save(profile));
            QCOMPARE(changed.count(), 1);
            QCOMPARE(*store.profile(), profile);
        }
        QCOMPARE(hwKeys(home.preferencesFile()).size(), keys);
        platform::SettingsPreferences prefs(home.preferencesFile());
        HardwareProfileStore reloaded(prefs);
        wait(reloaded.load());
        QCOMPARE(*reloaded.profile(), profile);
    }

    // Load neither clamps numbers nor swaps unknown names for defaults: 9 copies stay 9 and pin 3
    // stays 3. Code that uses the profile has to cope with such values itself.
    void oddStoredValuesLoadAsTheyAre()
    {
        test::TestHome home;
        {
            QSettings s(home.preferencesFile(), QSettings::IniFormat);
            s.setValue("hw.deviceId", "aaaaaaaaaaaaaaaa");
            s.setValue("hw.receiptCopies", 9);
            s.setValue("hw.drawerPin", 3);
            s.setValue("hw.poleProtocol", "epson-vfd");
            s.setValue("hw.drawerFires", "sometimes");
            s.setValue("hw.receiptPrinter", "");
        }
        platform::SettingsPreferences prefs(home.preferencesFile());
        HardwareProfileStore store(prefs);
        wait(store.load());
        const HardwareProfile &p = *store.profile();
        QCOMPARE(p.receiptCopies, 9);
        QCOMPARE(p.drawerPin, 3);
        QCOMPARE(p.poleProtocol, QStringLiteral("epson-vfd"));
        QCOMPARE(p.drawerFires, QStringLiteral("sometimes"));
        // A stored empty name loads as a present but empty optional, which is not the same as a
        // missing key, where the optional has no value.
        QCOMPARE(p.receiptPrinter, std::optional<QString>(QString()));
    }

    void aFailingStoreKeepsThePreviousProfile()
    {
        MemoryPreferences prefs;
        HardwareProfileStore store(prefs);
        wait(store.load());
        // A copy, not a reference, so it still holds the old values if the failed save were to
        // touch the store's profile.
        const HardwareProfile before = *store.profile();
        QSignalSpy changed(&store, &HardwareProfileStore::profileChanged);

        prefs.failSync = true;
        QVERIFY(test::failureOf(store.save(unusualProfile())) != nullptr);
        QCOMPARE(*store.profile(), before);
        QCOMPARE(changed.count(), 0);
    }

    // With no id stored, the first load has to write one. When that write can't be synced the load
    // fails and profile() stays empty, so callers never see an id that was not kept.
    void aFailingStoreFailsTheFirstLoad()
    {
        MemoryPreferences prefs;
        prefs.failSync = true;
        HardwareProfileStore store(prefs);
        QVERIFY(test::failureOf(store.load()) != nullptr);
        QVERIFY(!store.profile());
    }

    void copyWithReplacesOnlyWhatIsGiven()
    {
        const HardwareProfile p = unusualProfile();
        // A clear flag wins over a name given beside it.
        const HardwareProfile cleared =
            p.copyWith({.receiptPrinter = QStringLiteral("Other"), .clearReceiptPrinter = true});
        QVERIFY(!cleared.receiptPrinter);
        QCOMPARE(cleared.labelPrinter, p.labelPrinter);

        const HardwareProfile renamed = p.copyWith({.receiptPrinter = QStringLiteral("Other")});
        QCOMPARE(renamed.receiptPrinter, std::optional<QString>(QStringLiteral("Other")));
        QCOMPARE(renamed.labelPrinter, p.labelPrinter);

        // False is a given value, not an absent one: the drawer was on and must go off.
        const HardwareProfile changed = p.copyWith({.drawerEnabled = false, .receiptCopies = 3});
        QCOMPARE(changed.drawerEnabled, false);
        QCOMPARE(changed.receiptCopies, 3);
        // Putting the two values back gives the original, which shows that the other fields were
        // carried through both copies.
        QCOMPARE(changed.copyWith({.drawerEnabled = true, .receiptCopies = 2}), p);
        QCOMPARE(p.copyWith({}), p);
        QCOMPARE(HardwareProfile::defaults().copyWith({.posTileSize = QStringLiteral("large")}).deviceId,
                 QString());
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include below is required because the
// Q_OBJECT class lives in a .cpp.
QTEST_GUILESS_MAIN(TestHardwareProfile)
#include "tst_hardware_profile.moc"
