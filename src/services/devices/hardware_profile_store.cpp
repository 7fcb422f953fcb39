/*
 * Moves the device profile between the preference store and memory. load() reads the keys into a
 * fresh profile and save() writes them back; both end in publish(), which replaces the held
 * profile and emits the signal. Writes are confirmed by commit() before anything is published, so
 * a failed sync leaves the held profile as it was. Neither coroutine awaits anything, and an
 * exception thrown inside one reaches the caller when the task is awaited.
 */
#include "services/devices/hardware_profile_store.h"

#include "platform/preferences.h"

#include <QRandomGenerator>

#include <limits>
#include <stdexcept>

namespace tandivo::devices {

namespace {

// These names are the stored format: after renaming one, load() no longer finds the old value and
// falls back to the default.
const QString kDeviceId = QStringLiteral("hw.deviceId");
const QString kReceiptPrinter = QStringLiteral("hw.receiptPrinter");
const QString kLabelPrinter = QStringLiteral("hw.labelPrinter");
const QString kDrawerEnabled = QStringLiteral("hw.drawerEnabled");
const QString kDrawerPin = QStringLiteral("hw.drawerPin");
const QString kDrawerFires = QStringLiteral("hw.drawerFires");
const QString kScannerPrefix = QStringLiteral("hw.scannerPrefix");
const QString kScannerSuffix = QStringLiteral("hw.scannerSuffix");
const QString kPoleEnabled = QStringLiteral("hw.poleEnabled");
const QString kPolePort = QStringLiteral("hw.polePort");
const QString kPoleBaud = QStringLiteral("hw.poleBaud");
const QString kPoleProtocol = QStringLiteral("hw.poleProtocol");
const QString kReceiptCopies = QStringLiteral("hw.receiptCopies");
const QString kPosTileSize = QStringLiteral("hw.posTileSize");

// Reads a whole number that must fit an int. The range is checked on the 64-bit value before
// narrowing: a stored 3000000000 is above 2147483647, so the default is returned instead of a
// wrapped number.
int wholeOr(const platform::Preferences &p, const QString &key, int def)
{
    const std::optional<qint64> n = p.whole(key);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return def;
    return int(*n);
}

// No printer is stored as an absent key, which load() reads back as none, the automatic choice.
void writePrinter(platform::Preferences &p, const QString &key, const std::optional<QString> &printer)
{
    if (printer)
        p.setValue(key, *printer);
    else
        p.remove(key);
}

} // namespace

HardwareProfileStore::HardwareProfileStore(platform::Preferences &preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences)
{}

QCoro::Task<> HardwareProfileStore::load()
{
    const platform::Preferences &p = m_preferences;
    const HardwareProfile &d = HardwareProfile::defaults();
    // Filled locally and published at the end, so listeners never see a half-read profile.
    HardwareProfile profile;
    profile.deviceId = p.text(kDeviceId).value_or(QString());
    if (profile.deviceId.isEmpty()) {
        profile.deviceId = newDeviceId();
        m_preferences.setValue(kDeviceId, profile.deviceId);
        // Stored before the rest is read, so that the next start finds the same id. If this
        // throws, nothing is published and profile() keeps its former value.
        commit();
    }
    // The printers take no default: an absent key already means none.
    profile.receiptPrinter = p.text(kReceiptPrinter);
    profile.labelPrinter = p.text(kLabelPrinter);
    profile.drawerEnabled = p.flag(kDrawerEnabled).value_or(d.drawerEnabled);
    profile.drawerPin = wholeOr(p, kDrawerPin, d.drawerPin);
    profile.drawerFires = p.text(kDrawerFires).value_or(d.drawerFires);
    profile.scannerPrefix = p.text(kScannerPrefix).value_or(d.scannerPrefix);
    profile.scannerSuffix = p.text(kScannerSuffix).value_or(d.scannerSuffix);
    profile.poleEnabled = p.flag(kPoleEnabled).value_or(d.poleEnabled);
    profile.polePort = p.text(kPolePort).value_or(d.polePort);
    profile.poleBaud = wholeOr(p, kPoleBaud, d.poleBaud);
    profile.poleProtocol = p.text(kPoleProtocol).value_or(d.poleProtocol);
    profile.receiptCopies = wholeOr(p, kReceiptCopies, d.receiptCopies);
    profile.posTileSize = p.text(kPosTileSize).value_or(d.posTileSize);
    publish(profile);
    co_return;
}

QCoro::Task<> HardwareProfileStore::save(HardwareProfile profile)
{
    platform::Preferences &p = m_preferences;
    // The id is written as given, so the profile should derive from the loaded one; an empty id
    // would make the next load() generate a new one.
    p.setValue(kDeviceId, profile.deviceId);
    writePrinter(p, kReceiptPrinter, profile.receiptPrinter);
    writePrinter(p, kLabelPrinter, profile.labelPrinter);
    p.setValue(kDrawerEnabled, profile.drawerEnabled);
    p.setValue(kDrawerPin, profile.drawerPin);
    p.setValue(kDrawerFires, profile.drawerFires);
    p.setValue(kScannerPrefix, profile.scannerPrefix);
    p.setValue(kScannerSuffix, profile.scannerSuffix);
    p.setValue(kPoleEnabled, profile.poleEnabled);
    p.setValue(kPolePort, profile.polePort);
    p.setValue(kPoleBaud, profile.poleBaud);
    p.setValue(kPoleProtocol, profile.poleProtocol);
    p.setValue(kReceiptCopies, profile.receiptCopies);
    p.setValue(kPosTileSize, profile.posTileSize);
    // Must come before publish(): a failure throws here and the new profile is never announced.
    commit();
    publish(profile);
    co_return;
}

QString HardwareProfileStore::newDeviceId()
{
    static const QLatin1String alphabet("abcdefghijklmnopqrstuvwxyz0123456789");
    // The generator belongs to Qt and must not be deleted.
    QRandomGenerator *secure = QRandomGenerator::system();
    QString id;
    id.reserve(16);
    // bounded() excludes its upper limit, so with 36 characters the index runs from 0 to 35.
    for (int i = 0; i < 16; ++i)
        id += alphabet[qsizetype(secure->bounded(quint32(alphabet.size())))];
    return id;
}

// Turns the false that sync() returns into an exception, which keeps load() and save() from going
// on to publish().
void HardwareProfileStore::commit()
{
    if (!m_preferences.sync())
        throw std::runtime_error("The device settings could not be stored.");
}

void HardwareProfileStore::publish(const HardwareProfile &profile)
{
    // Assigned before the signal, so a slot that calls profile() already sees the new values. The
    // signal is emitted even when nothing changed.
    m_profile = profile;
    Q_EMIT profileChanged();
}

} // namespace tandivo::devices
