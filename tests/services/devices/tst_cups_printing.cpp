// Raw jobs through a real CUPS scheduler (private, in a temporary folder) to
// loopback printers that keep every byte.
#include "cups_fixture.h"
#include "device_rig.h"
#include "loop_watch.h"
#include "spooler_watch.h"
#include "platform/printing/cups_spooler.h"
#include "services/devices/cash_drawer.h"
#include "services/devices/printer_choice.h"
#include "services/devices/raw_job.h"
#include "services/devices/test_receipt.h"

#include <QTemporaryDir>
#include <QTest>

// Lets the enum be a column type in the data-driven tests, for addColumn and QFETCH.
Q_DECLARE_METATYPE(tandivo::devices::PulseResult)

using namespace tandivo;
using namespace tandivo::devices;
using namespace std::chrono_literals;
using platform::CupsSpooler;
using platform::PrinterInfo;
using tandivo::test::profileWith;
using tandivo::test::wait;

namespace {

// What the interface asks of a print service that has stopped answering.
enum class Ask { PrinterList, AutomaticChoice, PulseChosen, PulseAutomatic, TestPage };

QDeadlineTimer inFiveSeconds()
{
    return QDeadlineTimer(5000);
}

} // namespace

Q_DECLARE_METATYPE(Ask)

class TestCupsPrinting : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::PrivateCups> m_cups;
    // The scheduler and its printers serve the whole run, so their job lists grow from test to
    // test. Tests that expect a new job therefore count from the number already there.
    std::unique_ptr<test::LoopbackPrinter> m_front;
    std::unique_ptr<test::LoopbackPrinter> m_kitchen;
    std::unique_ptr<test::LoopbackPrinter> m_idle;
    std::unique_ptr<CupsSpooler> m_spooler;
    // Made anew around each test and data row by init() and cleanup(), so a profile set in one
    // does not carry over to the next.
    std::unique_ptr<test::DeviceRig> m_rig;
    QTemporaryDir m_home;

    Devices &devices() { return m_rig->devices; }
    // Sends bytes on the rig's print thread, where the Spooling object is handed out. The lambda
    // copies its arguments rather than referring to the caller's.
    bool printRawBytes(const QString &printer, const QByteArray &bytes)
    {
        return m_rig->onPrintThread<bool>(
            [printer, bytes](Spooling &s) { return devices::printRawBytes(s, printer, bytes); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The user's default printer comes from these too: keep them out.
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        // CUPS clients also read a default from the lpoptions file under the home folder, so HOME
        // points to an empty folder before the first client call.
        qputenv("HOME", m_home.path().toUtf8());
        // The fixtures throw when something is missing. QFAIL turns that into a failed
        // initTestCase, after which Qt Test runs none of the tests, so they can rely on these
        // members being set.
        try {
            m_cups = std::make_unique<test::PrivateCups>();
            m_front = std::make_unique<test::LoopbackPrinter>();
            m_kitchen = std::make_unique<test::LoopbackPrinter>();
            m_idle = std::make_unique<test::LoopbackPrinter>();
            m_cups->addQueue("Front_Receipt", m_front->deviceUri(), "Front Receipt 80mm");
            // No description on purpose: the listing test expects the queue id to stand in for it.
            m_cups->addQueue("Kitchen", m_kitchen->deviceUri());
            // Nobody listens on this port and contimeout=1 makes the backend give up after a
            // second. With stopOnError set, the failed job then stops the queue instead of just
            // being aborted.
            m_cups->addQueue("Dead",
                             QStringLiteral("socket://127.0.0.1:%1/?contimeout=1")
                                 .arg(test::LoopbackPrinter::closedPort()),
                             "Dead printer", true);
            // Paused and Refusing share m_idle, so a single check that it got nothing covers both.
            m_cups->addQueue("Paused", m_idle->deviceUri(), "Paused printer");
            m_cups->disable("Paused");
            m_cups->addQueue("Refusing", m_idle->deviceUri(), "Refusing printer");
            m_cups->reject("Refusing");
            m_cups->setDefault("Kitchen");
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        m_spooler = std::make_unique<CupsSpooler>(CupsSpooler::Options{m_cups->server()});
    }

    void init() { m_rig = std::make_unique<test::DeviceRig>(test::RigParts{.spooler = m_spooler.get()}); }
    void cleanup() { m_rig.reset(); }

    void listsPrintersByTheirDescription()
    {
        // Each entry is the name shown, the queue id and the description. The order is by name,
        // not the order the queues were added in, and the stopped and refusing queues are listed
        // too.
        const QList<PrinterInfo> expected = {
            {"Dead printer", "Dead", "Dead printer"},
            {"Front Receipt 80mm", "Front_Receipt", "Front Receipt 80mm"},
            {"Kitchen", "Kitchen", "Kitchen"},
            {"Paused printer", "Paused", "Paused printer"},
            {"Refusing printer", "Refusing", "Refusing printer"},
        };
        QCOMPARE(m_spooler->printers(inFiveSeconds()), expected);
        QCOMPARE(m_rig->onPrintThread<QStringList>(listPrinters),
                 (QStringList{"Dead printer", "Front Receipt 80mm", "Kitchen", "Paused printer",
                              "Refusing printer"}));
        // Kitchen is the default, yet the check after this one expects Front Receipt 80mm: the
        // description outranks the default in the automatic choice.
        QCOMPARE(m_rig->onPrintThread<std::optional<QString>>(defaultPrinterName),
                 std::optional<QString>("Kitchen"));
        // "80" in the description makes it the receipt printer.
        QCOMPARE(wait(resolveReceiptPrinter(devices())), std::optional<QString>("Front Receipt 80mm"));
    }

    void drawerPulseReachesThePrinter_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<QByteArray>("bytes");
        // The two rows differ only in the third byte, 01 for pin 5 and 00 for pin 2.
        QTest::newRow("pin 5") << 5 << QByteArray::fromHex("1b700119fa");
        QTest::newRow("pin 2") << 2 << QByteArray::fromHex("1b700019fa");
    }
    void drawerPulseReachesThePrinter()
    {
        QFETCH(int, pin);
        QFETCH(QByteArray, bytes);
        // With one job there already, `before` is 1: the test waits for a second job and reads
        // index 1. value() gives an empty array if the index is missing, so the comparison fails
        // without a crash.
        const qsizetype before = m_front->jobs().size();
        m_rig->setProfile(
            profileWith({.receiptPrinter = QStringLiteral("Front Receipt 80mm"), .drawerPin = pin}));
        // No pin is passed here, so the one in the profile must decide the bytes.
        QVERIFY(wait(openCashDrawer(devices())));
        QVERIFY2(m_front->waitForJobs(int(before) + 1), qPrintable(m_cups->errorLog()));
        QCOMPARE(m_front->jobs().value(before), bytes);
    }

    void everyByteValuePassesUnchanged()
    {
        // Holds 0 to 255 once each, so a text conversion, or a cut at the zero byte, would show up
        // in the comparison.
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
        QTest::addColumn<PulseResult>("pulse");
        // The queue column is empty because there is no queue whose jobs could be counted. A name
        // that matches nothing is Failed, while a known queue that takes no jobs is NotAccepting.
        QTest::newRow("unknown printer") << "No Such Printer"
                                         << "" << PulseResult::Failed;
        QTest::newRow("stopped queue") << "Paused printer"
                                       << "Paused" << PulseResult::NotAccepting;
        QTest::newRow("refusing queue") << "Refusing printer"
                                        << "Refusing" << PulseResult::NotAccepting;
    }
    void refusedJobsAreReported()
    {
        QFETCH(QString, printer);
        QFETCH(QString, queue);
        QFETCH(PulseResult, pulse);
        QCOMPARE(printRawBytes(printer, QByteArray::fromHex("1b40")), false);
        m_rig->setProfile(profileWith({.receiptPrinter = printer}));
        // openCashDrawer only says that it failed; pulseDrawer, called next with the same pin,
        // also gives the reason.
        QCOMPARE(wait(openCashDrawer(devices(), 2)), false);
        QCOMPARE(wait(pulseDrawer(devices(), 2)), pulse);
        // Finished jobs count too, so 0 means that none of the three attempts left a job behind,
        // not even one held to print later.
        if (!queue.isEmpty())
            QCOMPARE(m_cups->jobCount(queue), 0);
        QVERIFY(m_idle->jobs().isEmpty());
    }

    // Two printers of one model (counter and kitchen) are two choices, and
    // each name reaches its own printer.
    void twoQueuesWithOneDescriptionAreTwoChoices_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kitchen");
        QTest::newRow("the second listed") << "EPSON TM-T20II (Kitchen)" << true;
        QTest::newRow("the first listed") << "EPSON TM-T20II (Counter)" << false;
        // The bare description fits both queues, and the first listed, Counter, is expected to
        // win.
        QTest::newRow("a bare description stored earlier") << "EPSON TM-T20II" << false;
        QTest::newRow("a queue id") << "Kitchen" << true;
    }
    void twoQueuesWithOneDescriptionAreTwoChoices()
    {
        QFETCH(QString, stored);
        QFETCH(bool, kitchen);
        // A scheduler of its own, as the shared one has a Kitchen queue without a description and
        // the listing test expects an exact set of queues.
        std::unique_ptr<test::PrivateCups> cups;
        test::LoopbackPrinter counterPrinter, kitchenPrinter, officePrinter;
        try {
            cups = std::make_unique<test::PrivateCups>();
            cups->addQueue("Counter", counterPrinter.deviceUri(), "EPSON TM-T20II");
            cups->addQueue("Kitchen", kitchenPrinter.deviceUri(), "EPSON TM-T20II");
            cups->addQueue("Office", officePrinter.deviceUri(), "Office laser");
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        CupsSpooler spooler({cups->server()});
        test::DeviceRig rig({.spooler = &spooler, .options = {.printLimit = 5000ms}});
        // Queues that share a description get their id in brackets. Office laser is unique and
        // stays as it is.
        const QList<PrinterInfo> expected = {
            {"EPSON TM-T20II (Counter)", "Counter", "EPSON TM-T20II"},
            {"EPSON TM-T20II (Kitchen)", "Kitchen", "EPSON TM-T20II"},
            {"Office laser", "Office", "Office laser"},
        };
        QCOMPARE(wait(lookForPrinters(rig.devices)), expected);

        rig.setProfile(profileWith({.receiptPrinter = stored, .drawerPin = 5}));
        QVERIFY(wait(openCashDrawer(rig.devices)));
        // Both rows and their opposites use the same checks: the job must arrive at one printer
        // and be absent from the other two.
        const test::LoopbackPrinter &reached = kitchen ? kitchenPrinter : counterPrinter;
        const test::LoopbackPrinter &missed = kitchen ? counterPrinter : kitchenPrinter;
        QVERIFY2(reached.waitForJobs(1), qPrintable(cups->errorLog()));
        QCOMPARE(reached.jobs(), QList<QByteArray>{QByteArray::fromHex("1b700119fa")});
        QVERIFY(missed.jobs().isEmpty());
        QVERIFY(officePrinter.jobs().isEmpty());
    }

    // A scheduler that takes connections and answers nothing: each question
    // fails within one print limit, and the interface goes on meanwhile.
    void aHungSchedulerCostsOneLimitWhileTheInterfaceGoesOn_data()
    {
        QTest::addColumn<Ask>("ask");
        QTest::newRow("printer list") << Ask::PrinterList;
        QTest::newRow("automatic choice") << Ask::AutomaticChoice;
        QTest::newRow("drawer pulse, chosen printer") << Ask::PulseChosen;
        QTest::newRow("drawer pulse, automatic choice") << Ask::PulseAutomatic;
        QTest::newRow("test page") << Ask::TestPage;
    }
    void aHungSchedulerCostsOneLimitWhileTheInterfaceGoesOn()
    {
        QFETCH(Ask, ask);
        std::unique_ptr<test::PrivateCups> cups;
        test::LoopbackPrinter printer;
        try {
            cups = std::make_unique<test::PrivateCups>();
            cups->addQueue("Receipt", printer.deviceUri(), "Receipt 80mm");
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        CupsSpooler spooler({cups->server()});
        // Stands between the devices and the real spooler and records the calls, their deadlines
        // and whether they came from the interface thread.
        test::SpoolerWatch watched(spooler);
        constexpr auto limit = 1500ms;
        test::DeviceRig rig({.spooler = &watched, .options = {.printLimit = limit}});
        // The pulse and test page that need a chosen printer get one by name. The automatic cases
        // store none, so they have to ask the scheduler for its printers first.
        const bool chosen = ask == Ask::PulseChosen || ask == Ask::TestPage;
        rig.setProfile(
            profileWith({.receiptPrinter = chosen ? std::optional<QString>("Receipt 80mm") : std::nullopt}));
        // Only after addQueue, which needs a scheduler that answers.
        cups->pause();

        test::LoopWatch watch;
        bool failed = false;
        // Each operation reports the silence in its own way. A pulse to a chosen printer is
        // Failed, but with the automatic choice no printer can be found at all, so it is
        // NoPrinter.
        switch (ask) {
        case Ask::PrinterList:
            failed = wait(lookForPrinters(rig.devices)).isEmpty();
            break;
        case Ask::AutomaticChoice:
            failed = !wait(resolveReceiptPrinter(rig.devices));
            break;
        case Ask::PulseChosen:
            failed = wait(pulseDrawer(rig.devices, 2)) == PulseResult::Failed;
            break;
        case Ask::PulseAutomatic:
            failed = wait(pulseDrawer(rig.devices, 2)) == PulseResult::NoPrinter;
            break;
        case Ask::TestPage:
            failed = !wait(printTestReceipt(rig.devices));
            break;
        }
        const qint64 stall = watch.longestStallMs();
        // Comes before the checks because a failing QVERIFY returns at once and would leave the
        // scheduler paused.
        cups->resume();

        QVERIFY(failed);
        // One limit: every question of the operation carried the deadline
        // made when it was asked, which had passed when it failed; spent off
        // the interface thread, however loaded the machine.
        QVERIFY(watched.calls() >= 1);
        QCOMPARE(watched.deadlines().size(), size_t(1));
        QVERIFY(*watched.deadlines().begin() <= QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs());
        QVERIFY(!watched.calledOnInterfaceThread());
        // Well below the 1500 ms limit: an operation that waited on the interface thread would
        // stall it for about that long.
        QVERIFY2(stall < 500, qPrintable(QString::number(stall)));
        QVERIFY(printer.jobs().isEmpty());
    }

    // Leaves the shared Dead queue stopped, with one job on record, so a test added after this one
    // would find it that way.
    void aDeadPrinterStopsItsQueueAndLaterJobsFail()
    {
        // The spooler takes the first job: nobody can know yet that the printer is gone.
        QVERIFY(printRawBytes("Dead printer", QByteArray::fromHex("1b40")));
        // The failure comes after the job was accepted, so the second attempt has to wait for the
        // queue to stop.
        QVERIFY2(m_cups->waitUntilStopped("Dead"), qPrintable(m_cups->errorLog()));
        QCOMPARE(printRawBytes("Dead printer", QByteArray::fromHex("1b40")), false);
        // Still 1: the second job was refused, not queued behind the first.
        QCOMPARE(m_cups->jobCount("Dead"), 1);
    }

    void aSchedulerWithoutQueuesListsNothing()
    {
        test::PrivateCups empty;
        CupsSpooler spooler({empty.server()});
        // An empty list is a valid answer here, unlike the SpoolerError thrown when the scheduler
        // does not answer at all.
        QCOMPARE(spooler.printers(inFiveSeconds()), QList<PrinterInfo>());
        QCOMPARE(spooler.defaultPrinter(inFiveSeconds()), std::nullopt);
        QCOMPARE(spooler.printRaw("Kitchen", "x", inFiveSeconds()), platform::SpoolResult::Failed);
    }

    void anUnansweringSchedulerTimesOut()
    {
        // Takes connections, never answers.
        test::LoopbackPrinter silent;
        CupsSpooler spooler({QStringLiteral("127.0.0.1:%1").arg(silent.port())});
        // Listing throws, while printRaw and defaultPrinter report the same silence through their
        // return values.
        QVERIFY_THROWS_EXCEPTION(platform::SpoolerError, spooler.printers(QDeadlineTimer(300)));
        QCOMPARE(spooler.printRaw("Kitchen", "x", QDeadlineTimer(300)), platform::SpoolResult::Failed);
        QCOMPARE(spooler.defaultPrinter(QDeadlineTimer(300)), std::nullopt);

        // No socket exists at this path, so the connection itself fails instead of the answer
        // being late.
        CupsSpooler gone({m_home.filePath("no-such.sock")});
        QVERIFY_THROWS_EXCEPTION(platform::SpoolerError, gone.printers(QDeadlineTimer(300)));
        // Through the devices the same failure arrives as no printer and an empty list, not as an
        // exception.
        test::DeviceRig rig({.spooler = &gone, .options = {.printLimit = 300ms}});
        QCOMPARE(wait(resolveReceiptPrinter(rig.devices)), std::optional<QString>());
        QCOMPARE(wait(lookForPrinters(rig.devices)), QList<PrinterInfo>());
    }
};

QTEST_GUILESS_MAIN(TestCupsPrinting)
#include "tst_cups_printing.moc"
