// Raw jobs through a real CUPS scheduler (private, in a temporary folder) to
// loopback printers that keep every byte.
#include "cups_fixture.h"
#include "fake_spooler.h"
#include "features/hardware/cash_drawer.h"
#include "features/hardware/printer_choice.h"
#include "features/hardware/raw_job.h"
#include "platform/printing/cups_spooler.h"
#include "services/devices/hardware_profile_store.h"
#include "task_wait.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::hardware;
using platform::CupsSpooler;
using platform::PrinterInfo;
using tandivo::test::profileWith;
using tandivo::test::wait;

// Sends raw bytes through a CupsSpooler to a private scheduler and compares what the loopback
// printers received with what was sent. initTestCase sets up the scheduler, printers and queues
// once and makes the spooler current, so tests reach it directly or through free functions such as
// printRawBytes. Printers keep their jobs from test to test, so a test expecting a job first notes
// how many are there. init clears the saved profile and the automatic pick before each test.
class TestCupsPrinting : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::PrivateCups> m_cups;
    std::unique_ptr<test::LoopbackPrinter> m_front;
    std::unique_ptr<test::LoopbackPrinter> m_kitchen;
    std::unique_ptr<test::LoopbackPrinter> m_idle;
    std::unique_ptr<CupsSpooler> m_spooler;
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // The user's default printer comes from these too: keep them out.
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        qputenv("HOME", m_home.path().toUtf8());
        // Set-up can throw, and an exception must not leave a test slot; caught here, its text
        // becomes the failure message. A failure in initTestCase keeps the tests from running.
        try {
            m_cups = std::make_unique<test::PrivateCups>();
            m_front = std::make_unique<test::LoopbackPrinter>();
            m_kitchen = std::make_unique<test::LoopbackPrinter>();
            m_idle = std::make_unique<test::LoopbackPrinter>();
            m_cups->addQueue("Front_Receipt", m_front->deviceUri(), "Front Receipt 80mm");
            m_cups->addQueue("Kitchen", m_kitchen->deviceUri());
            // contimeout=1 makes the CUPS socket backend give up connecting after a second, which
            // keeps the test of this queue short.
            m_cups->addQueue("Dead",
                             QStringLiteral("socket://127.0.0.1:%1/?contimeout=1")
                                 .arg(test::LoopbackPrinter::closedPort()),
                             "Dead printer", true);
            // Paused and Refusing share one printer, so a single look at m_idle shows whether a
            // refused job got through. CUPS normally still accepts and holds jobs for a disabled
            // queue, while a rejecting queue turns them away.
            m_cups->addQueue("Paused", m_idle->deviceUri(), "Paused printer");
            m_cups->disable("Paused");
            m_cups->addQueue("Refusing", m_idle->deviceUri(), "Refusing printer");
            m_cups->reject("Refusing");
            // The default differs from the expected receipt printer, so the listing test can tell
            // a match on the description from a fall back to the default.
            m_cups->setDefault("Kitchen");
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        m_spooler = std::make_unique<CupsSpooler>(CupsSpooler::Options{m_cups->server(), 5000});
        platform::PrinterSpooler::setCurrent(m_spooler.get());
    }
    // The current spooler is a borrowed pointer to what m_spooler owns, so it is withdrawn before
    // this object goes.
    void cleanupTestCase() { platform::PrinterSpooler::setCurrent(nullptr); }

    void init()
    {
        // A profile left by a drawer test would name a receipt printer and hide the automatic
        // choice from the next test.
        HardwareProfileStore::setCurrent(std::nullopt);
        clearAutoPick();
    }

    void listsPrintersByTheirDescription()
    {
        // Each entry is the description, then the queue id. Kitchen was added without a
        // description and shows its id for both.
        const QList<PrinterInfo> expected = {
            {"Dead printer", "Dead"},     {"Front Receipt 80mm", "Front_Receipt"}, {"Kitchen", "Kitchen"},
            {"Paused printer", "Paused"}, {"Refusing printer", "Refusing"},
        };
        QCOMPARE(m_spooler->printers(), expected);
        QCOMPARE(listPrinters(), (QStringList{"Dead printer", "Front Receipt 80mm", "Kitchen",
                                              "Paused printer", "Refusing printer"}));
        QCOMPARE(defaultPrinterName(), std::optional<QString>("Kitchen"));
        // "80" in the description makes it the receipt printer.
        QCOMPARE(resolveReceiptPrinter(), std::optional<QString>("Front Receipt 80mm"));
    }

    void drawerPulseReachesThePrinter_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<QByteArray>("bytes");
        // The two pulses differ in the third byte alone: 01 for pin 5, 00 for pin 2.
        QTest::newRow("pin 5") << 5 << QByteArray::fromHex("1b700119fa");
        QTest::newRow("pin 2") << 2 << QByteArray::fromHex("1b700019fa");
    }
    void drawerPulseReachesThePrinter()
    {
        QFETCH(int, pin);
        QFETCH(QByteArray, bytes);
        // The count before sending is also the index of the new job: with 1 job there, the test
        // waits for 2 and reads jobs[1].
        const qsizetype before = m_front->jobs().size();
        HardwareProfileStore::setCurrent(
            profileWith({.receiptPrinter = QStringLiteral("Front Receipt 80mm"), .drawerPin = pin}));
        QVERIFY(wait(openCashDrawer()));
        // A true answer means the scheduler took the job; the bytes reach the printer later and
        // need their own wait.
        QVERIFY2(m_front->waitForJobs(int(before) + 1), qPrintable(m_cups->errorLog()));
        QCOMPARE(m_front->jobs().value(before), bytes);
    }

    void everyByteValuePassesUnchanged()
    {
        // Values 0 to 255 include NUL and the line ends, which text handling on the way would cut
        // or change.
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        const qsizetype before = m_kitchen->jobs().size();
        // A queue id works as well as the description.
        QVERIFY(printRawBytes("Kitchen", all));
        QVERIFY2(m_kitchen->waitForJobs(int(before) + 1), qPrintable(m_cups->errorLog()));
        QCOMPARE(m_kitchen->jobs().value(before), all);
    }

    void refusedJobsAreReported_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("queue");
        QTest::newRow("unknown printer") << "No Such Printer"
                                         << "";
        QTest::newRow("stopped queue") << "Paused printer"
                                       << "Paused";
        QTest::newRow("refusing queue") << "Refusing printer"
                                        << "Refusing";
    }
    void refusedJobsAreReported()
    {
        QFETCH(QString, printer);
        QFETCH(QString, queue);
        QCOMPARE(printRawBytes(printer, QByteArray::fromHex("1b40")), false);
        HardwareProfileStore::setCurrent(profileWith({.receiptPrinter = printer}));
        QCOMPARE(wait(openCashDrawer(2)), false);
        // A refused job must not stay queued either, or it would print once the queue is resumed.
        // The unknown printer has no queue to count.
        if (!queue.isEmpty())
            QCOMPARE(m_cups->jobCount(queue), 0);
        QVERIFY(m_idle->jobs().isEmpty());
    }

    void aDeadPrinterStopsItsQueueAndLaterJobsFail()
    {
        // The spooler takes the first job: nobody can know yet that the printer is gone.
        QVERIFY(printRawBytes("Dead printer", QByteArray::fromHex("1b40")));
        QVERIFY2(m_cups->waitUntilStopped("Dead"), qPrintable(m_cups->errorLog()));
        QCOMPARE(printRawBytes("Dead printer", QByteArray::fromHex("1b40")), false);
        // The count stays at 1: the first job is still held and the second was never queued.
        QCOMPARE(m_cups->jobCount("Dead"), 1);
    }

    void aSchedulerWithoutQueuesListsNothing()
    {
        test::PrivateCups empty;
        CupsSpooler spooler({empty.server(), 5000});
        QCOMPARE(spooler.printers(), QList<PrinterInfo>());
        // A scheduler that answers but has no queues gives empty results, whereas an unreachable
        // one makes printers() throw.
        QCOMPARE(spooler.defaultPrinter(), std::nullopt);
        QCOMPARE(spooler.printRaw("Kitchen", "x"), false);
    }

    void anUnansweringSchedulerTimesOut()
    {
        // Takes connections, never answers.
        test::LoopbackPrinter silent;
        CupsSpooler spooler({QStringLiteral("127.0.0.1:%1").arg(silent.port()), 300});
        QVERIFY_THROWS_EXCEPTION(platform::SpoolerError, spooler.printers());
        QCOMPARE(spooler.printRaw("Kitchen", "x"), false);
        QCOMPARE(spooler.defaultPrinter(), std::nullopt);

        // No socket exists at this path, so this covers a failed connection next to the silent one
        // above.
        CupsSpooler gone({m_home.filePath("no-such.sock"), 300});
        QVERIFY_THROWS_EXCEPTION(platform::SpoolerError, gone.printers());
        // The free functions must turn the SpoolerError into empty results. gone is local, so
        // m_spooler is made current again before it leaves scope.
        platform::PrinterSpooler::setCurrent(&gone);
        QCOMPARE(resolveReceiptPrinter(), std::optional<QString>());
        QCOMPARE(installedPrinters(), QStringList());
        platform::PrinterSpooler::setCurrent(m_spooler.get());
    }
};

QTEST_GUILESS_MAIN(TestCupsPrinting)
#include "tst_cups_printing.moc"
