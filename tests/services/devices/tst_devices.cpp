// The devices object: its threads run jobs in order and off the interface
// thread, errors come back to the caller, and a print job's deadline counts
// from when it was asked for.
#include "platform/preferences.h"
#include "platform/printing/printer_spooler.h"
#include "platform/serial/serial_writer.h"
#include "platform/url_launcher.h"
#include "services/devices/devices.h"
#include "services/devices/hardware_profile_store.h"
#include "task_wait.h"

#include <QTest>
#include <QThread>

#include <semaphore>
#include <stdexcept>
#include <vector>

using namespace tandivo;
using namespace tandivo::devices;
using namespace std::chrono_literals;
using tandivo::test::wait;

namespace {

// Holds nothing and drops writes, yet sync() reports success. A profile read back after a save
// therefore comes from the store, not from here.
class NoPreferences final : public platform::Preferences
{
public:
    bool contains(const QString &) const override { return false; }
    QVariant value(const QString &) const override { return {}; }
    void setValue(const QString &, const QVariant &) override {}
    void remove(const QString &) override {}
    bool sync() override { return true; }
};

// Never prints: the print jobs in these tests look at their thread and deadline and leave the
// spooler alone.
class NoSpooler final : public platform::PrinterSpooler
{
public:
    QList<platform::PrinterInfo> printers(QDeadlineTimer) override { return {}; }
    std::optional<platform::PrinterInfo> defaultPrinter(QDeadlineTimer) override { return std::nullopt; }
    platform::SpoolResult printRaw(const QString &, const QByteArray &, QDeadlineTimer) override
    {
        return platform::SpoolResult::Failed;
    }
};

class NoSerial final : public platform::SerialWriter
{
public:
    // Throws so that the last test can show that Devices::serialPorts gives an empty list instead.
    QStringList ports() override { throw std::runtime_error("no ports"); }
    bool write(const QString &, const QByteArray &, int) override { return false; }
};

// The order of members matters: devices is built from the others, so it comes last and is
// destroyed first, while they still exist.
struct Rig
{
    NoPreferences prefs;
    HardwareProfileStore store{prefs};
    NoSpooler spooler;
    NoSerial serial;
    platform::RecordingUrlLauncher launcher;
    Devices devices;

    explicit Rig(DeviceOptions options = {}) : devices(store, spooler, serial, launcher, options) {}
};

} // namespace

class TestDevices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jobsRunInOrderOnOneThreadOfTheirOwn()
    {
        Rig rig;
        QList<int> ran;
        QList<QThread *> threads;
        std::vector<QCoro::Task<bool>> tasks;
        for (int i = 0; i < 20; ++i) {
            // The lists are filled without a lock. That holds because the jobs run one after
            // another on one thread, and the test reads the lists only after waiting for all 20.
            tasks.push_back(rig.devices.print<bool>([&, i](Spooling &) {
                ran.push_back(i);
                threads.push_back(QThread::currentThread());
                return true;
            }));
        }
        for (QCoro::Task<bool> &t : tasks)
            QVERIFY(wait(std::move(t)));
        QCOMPARE(ran.size(), 20);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(ran[i], i);
            QVERIFY(threads[i] != QThread::currentThread());
            QCOMPARE(threads[i], threads[0]);
        }
        // The serial job returns the thread it ran on, which must be neither the test's own nor
        // the print thread.
        const QThread *serialThread = wait(
            rig.devices.serial<QThread *>([](platform::SerialWriter &) { return QThread::currentThread(); }));
        QVERIFY(serialThread != QThread::currentThread());
        QVERIFY(serialThread != threads[0]);
    }

    void aJobsErrorReachesItsCaller()
    {
        Rig rig;
        // The lambda only throws, so its bool return type has to be spelled out.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, wait(rig.devices.print<bool>([](Spooling &) -> bool {
                                     throw std::runtime_error("spooler gone");
                                 })));
        // The thread goes on with the next job.
        QVERIFY(wait(rig.devices.print<bool>([](Spooling &) { return true; })));
    }

    // Time spent waiting behind another job counts: a receipt asked for while
    // the print service is busy still gives up one limit after it was asked for.
    void theDeadlineCountsFromTheAsking()
    {
        // The first job sleeps for 400 ms. The second is asked for at about 0 ms, so its deadline
        // is at 200 ms and has passed when it starts at about 400 ms.
        Rig rig({.printLimit = 200ms});
        auto busy = rig.devices.print<bool>([](Spooling &) {
            QThread::msleep(400);
            return true;
        });
        auto queued = rig.devices.print<bool>([](Spooling &s) { return s.deadline.hasExpired(); });
        QVERIFY(wait(std::move(busy)));
        QVERIFY(wait(std::move(queued)));
        // Asked for once the thread is free, this job gets a new 200 ms deadline and starts well
        // within it.
        QVERIFY(!wait(rig.devices.print<bool>([](Spooling &s) { return s.deadline.hasExpired(); })));
    }

    // A display that holds a write does not hold a receipt, nor the reverse.
    void printingAndSerialPortsDoNotWaitForEachOther()
    {
        Rig rig;
        // Keeps the print job blocked until the serial job is done. If both kinds shared a thread,
        // the wait for the serial job would never end, since release() comes after it.
        std::binary_semaphore release(0);
        auto held = rig.devices.print<bool>([&release](Spooling &) {
            release.acquire();
            return true;
        });
        QVERIFY(wait(rig.devices.serial<bool>([](platform::SerialWriter &) { return true; })));
        release.release();
        QVERIFY(wait(std::move(held)));
    }

    void theProfileIsTheDefaultsUntilLoadedAndPortsNeverThrow()
    {
        Rig rig;
        QCOMPARE(rig.devices.profile(), HardwareProfile::defaults());
        // Differs from the defaults in one field, so the comparison after the save cannot pass
        // with the old profile.
        HardwareProfile p = HardwareProfile::defaults().copyWith({.receiptCopies = 3});
        wait(rig.store.save(p));
        QCOMPARE(rig.devices.profile(), p);
        // NoSerial::ports throws, so the empty list shows that the error was caught on the way.
        QCOMPARE(rig.devices.serialPorts(), QStringList());
        // Compares addresses: the devices must hand out the very objects they were given, not
        // copies.
        QCOMPARE(&rig.devices.profiles(), &rig.store);
        QCOMPARE(&rig.devices.urlLauncher(), static_cast<platform::UrlLauncher *>(&rig.launcher));
    }
};

QTEST_GUILESS_MAIN(TestDevices)
#include "tst_devices.moc"
