// Printing a receipt: raw copies through a real CUPS scheduler to a loopback
// printer, and the browser page when it cannot go raw.
#include "cups_fixture.h"
#include "device_rig.h"
#include "loop_watch.h"
#include "spooler_watch.h"
#include "platform/printing/cups_spooler.h"
#include "platform/url_launcher.h"
#include "receipt_fixtures.h"
#include "services/documents/receipt_printing.h"
#include "test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Lets Mode be a column type in the launcher test's data table. The macro has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(tandivo::platform::UrlLauncher::Mode)

using namespace tandivo;
using namespace tandivo::documents;
using namespace std::chrono_literals;
using tandivo::test::profileWith;
using tandivo::test::wait;

namespace {

// The bytes expected after the text of each raw copy. The length is given because the last byte is
// zero: built from the literal alone, the array would end before it and hold 6 bytes.
const QByteArray kCut("\n\n\n\x1d\x56\x42\x00", 7);

// A receipt with characters from the upper half of Latin-1.
QString latinReceipt()
{
    // These characters all exist in Latin-1, so the receipt can still go raw. In UTF-8 they would
    // take two bytes each, so a wrong encoding would show in the bytes that arrive.
    ReceiptTemplate r = test::cashSale();
    r.settings.shopName = QStringLiteral("Caf\u00e9 Se\u00f1or");
    r.lines[0].description = QStringLiteral("Cr\u00e8me \u00bd price \u00a9");
    return r.render();
}

// A file that cannot be opened reads as an empty string, which then fails the comparison with the
// expected page.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// The scheduler, the printer and the spooler are costly to start and serve the whole run; the home
// folder and the device rig are made anew for each test. Because queues and printer keep their
// jobs between tests, the tests compare counts taken before and after printing.
class TestReceiptPrinting : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::PrivateCups> m_cups;
    std::unique_ptr<test::LoopbackPrinter> m_printer;
    std::unique_ptr<platform::CupsSpooler> m_spooler;
    std::unique_ptr<test::TestHome> m_home;
    // Works through a plain pointer to m_spooler, so the spooler has to outlive it. Being declared
    // last, it is also destroyed first.
    std::unique_ptr<test::DeviceRig> m_rig;

    devices::Devices &devices() { return m_rig->devices; }
    platform::RecordingUrlLauncher &launcher() { return m_rig->launcher; }

    // Where the browser page is written, inside the current test's home folder. Tests that make a
    // rig of their own still find it here.
    QString fallbackFile() const { return m_home->file("print/pos_receipt.html"); }
    QUrl fallbackUrl() const { return QUrl::fromLocalFile(fallbackFile()); }

private Q_SLOTS:
    void initTestCase()
    {
        // The fixtures throw when CUPS or the printer cannot be set up; QFAIL turns that into a
        // readable failure, and Qt Test then skips the test functions.
        try {
            m_cups = std::make_unique<test::PrivateCups>();
            m_printer = std::make_unique<test::LoopbackPrinter>();
            m_cups->addQueue("Receipt_1", m_printer->deviceUri(), "Receipt Printer");
            // Both queues lead to the same printer, but this one is set to refuse jobs, which
            // gives a printer that is found by name and still takes nothing.
            m_cups->addQueue("Refusing", m_printer->deviceUri(), "Refusing printer");
            m_cups->reject("Refusing");
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        // Points at the private scheduler's address, so the jobs do not go to the machine's own
        // printers.
        m_spooler = std::make_unique<platform::CupsSpooler>(platform::CupsSpooler::Options{m_cups->server()});
    }

    void init()
    {
        // The home comes first so that it is in place when the rig is built; cleanup takes them
        // down in the opposite order.
        m_home = std::make_unique<test::TestHome>();
        m_rig = std::make_unique<test::DeviceRig>(
            test::RigParts{.spooler = m_spooler.get(), .options = {.printLimit = 5000ms}});
    }
    void cleanup()
    {
        m_rig.reset();
        m_home.reset();
    }

    // Copies are held between 1 and 5: 0 and -2 give 1, and 9 gives 5. Without a profile one copy
    // is printed, and the copies column is not used.
    void copiesReachThePrinterByteForByte_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("printed");
        QTest::newRow("no profile") << false << 0 << 1;
        QTest::newRow("one") << true << 1 << 1;
        QTest::newRow("three") << true << 3 << 3;
        QTest::newRow("zero prints one") << true << 0 << 1;
        QTest::newRow("negative prints one") << true << -2 << 1;
        QTest::newRow("nine prints five") << true << 9 << 5;
    }
    void copiesReachThePrinterByteForByte()
    {
        QFETCH(bool, hasProfile);
        QFETCH(int, copies);
        QFETCH(int, printed);
        if (hasProfile)
            m_rig->setProfile(profileWith({.receiptCopies = copies}));
        const QString text = latinReceipt();
        // Earlier rows have left jobs on the printer and in the queue, so both counts are taken
        // before printing and just the difference is checked.
        const qsizetype before = m_printer->jobs().size();
        const int queued = m_cups->jobCount("Receipt_1");

        wait(printReceiptText(devices(), text));

        QCOMPARE(m_cups->jobCount("Receipt_1") - queued, printed);
        // The scheduler delivers after it has accepted the job, so the bytes may arrive later than
        // the call returns. The number to wait for is the printer's total, not just the new jobs.
        QVERIFY2(m_printer->waitForJobs(int(before) + printed), qPrintable(m_cups->errorLog()));
        // A raw copy is the two bytes 1b 40, the text as Latin-1, then kCut.
        const QByteArray expected = QByteArray("\x1b\x40") + text.toLatin1() + kCut;
        // Checks the expectation itself: each accented letter has to be one byte here, or the
        // comparison below would prove nothing about the encoding.
        QVERIFY(expected.contains("Caf\xe9 Se\xf1or"));
        const QList<QByteArray> jobs = m_printer->jobs().mid(before);
        QCOMPARE(jobs.size(), printed);
        for (const QByteArray &job : jobs)
            QCOMPARE(job, expected);
        // A receipt that went raw must not open the browser as well, nor leave a page behind.
        QVERIFY(launcher().opened.isEmpty());
        QVERIFY(!QFile::exists(fallbackFile()));
    }

    // Three ways to miss the raw path: a character outside Latin-1, a chosen printer that does not
    // exist, and a queue that refuses jobs. A missing choice is not replaced by another printer,
    // though "Receipt Printer" is there.
    void whatCannotPrintRawGoesToTheBrowser_data()
    {
        QTest::addColumn<QString>("printer"); // the profile's choice
        QTest::addColumn<QString>("text");
        QTest::newRow("a euro sign") << "Receipt Printer"
                                     << "Total \u20ac 5 & <b>\"done\"</b>\n";
        QTest::newRow("an unknown printer") << "Gone Printer"
                                            << "Total 5\n";
        QTest::newRow("every copy refused") << "Refusing printer"
                                            << "Total 5\n";
    }
    void whatCannotPrintRawGoesToTheBrowser()
    {
        QFETCH(QString, printer);
        QFETCH(QString, text);
        m_rig->setProfile(profileWith({.receiptPrinter = printer, .receiptCopies = 2}));
        // Adds up both queues, so a job sent to the wrong one is noticed too.
        const int queued = m_cups->jobCount("Receipt_1") + m_cups->jobCount("Refusing");

        wait(printReceiptText(devices(), text));

        QCOMPARE(m_cups->jobCount("Receipt_1") + m_cups->jobCount("Refusing"), queued);
        // Two copies are asked for, yet the page is opened once.
        QCOMPARE(launcher().opened.size(), 1);
        QCOMPARE(launcher().opened[0].url, fallbackUrl());
        QCOMPARE(launcher().opened[0].mode, platform::UrlLauncher::Mode::Default);
        // The page is read as UTF-8, so the euro sign that kept the text from going raw has to
        // survive here.
        QCOMPARE(readFile(fallbackFile()), fallbackPage(text));
        // The print folder is the user's alone.
        QCOMPARE(QFileInfo(m_home->file("print")).permissions() & 0x0077, QFile::Permissions());
        // In Qt's permission flags the mask 0x0077 covers the group and others, so both the folder
        // and the page must give them no right at all.
        QCOMPARE(QFileInfo(fallbackFile()).permissions() & 0x0077, QFile::Permissions());
    }

    void noPrinterSendsNothing()
    {
        test::DeviceRig rig;
        test::FakeSpooler &none = rig.spooler;
        // With no printer chosen in a profile, a name like this is not taken for a receipt
        // printer, whereas "POS-80" in the next test is.
        none.setPrinters({"HP LaserJet"});
        QCOMPARE(wait(rawReceiptSupported(rig.devices)), false);
        wait(printReceiptText(rig.devices, "Total 5\n"));
        QVERIFY(none.jobs.isEmpty());
        QCOMPARE(rig.launcher.opened.size(), 1);
        // A service that cannot be reached counts as no raw support: the answer is false, not an
        // exception.
        none.unreachable = true;
        QCOMPARE(wait(rawReceiptSupported(rig.devices)), false);
        // The counterpart, asked of the real scheduler with its receipt queue, shows that the
        // question can also be answered with yes.
        QCOMPARE(wait(rawReceiptSupported(devices())), true);
    }

    void oneGoodCopyIsEnough()
    {
        test::DeviceRig rig;
        test::FakeSpooler &flaky = rig.spooler;
        flaky.setPrinters({"POS-80"});
        // One answer per copy, in order: the first copy fails, the second prints, the third fails.
        flaky.answers = {false, true, false};
        rig.setProfile(profileWith({.receiptCopies = 3}));
        wait(printReceiptText(rig.devices, "Total 5\n"));
        // A failed copy does not stop the others, so all three are tried, and the single success
        // keeps the browser closed.
        QCOMPARE(flaky.jobs.size(), 3);
        QVERIFY(rig.launcher.opened.isEmpty());

        // Now each copy fails. The fake keeps counting, so 3 + 3 = 6 jobs, and the browser opens
        // once for the receipt, not once per copy.
        flaky.answers = {false, false, false};
        wait(printReceiptText(rig.devices, "Total 6\n"));
        QCOMPARE(flaky.jobs.size(), 6);
        QCOMPARE(rig.launcher.opened.size(), 1);
        QVERIFY(readFile(fallbackFile()).contains("Total 6"));
    }

    // A print service that does not answer costs the whole receipt, every
    // copy and the automatic choice included, one print limit; the interface
    // keeps serving meanwhile, and the receipt goes to the browser.
    void aHungPrintServiceCostsOneLimitPerReceipt_data()
    {
        QTest::addColumn<bool>("stopped"); // else: takes connections and says nothing
        QTest::addColumn<QString>("printer");
        QTest::newRow("scheduler stopped, printer chosen") << true << "Receipt Printer";
        QTest::newRow("scheduler stopped, automatic choice") << true << "";
        QTest::newRow("scheduler silent, printer chosen") << false << "Receipt Printer";
    }
    void aHungPrintServiceCostsOneLimitPerReceipt()
    {
        QFETCH(bool, stopped);
        QFETCH(QString, printer);
        std::unique_ptr<test::PrivateCups> cups;
        std::unique_ptr<test::LoopbackPrinter> silent;
        // Stands behind the paused queue to show that nothing was printed; in the silent case no
        // queue leads to it.
        test::LoopbackPrinter paper;
        try {
            if (stopped) {
                cups = std::make_unique<test::PrivateCups>();
                cups->addQueue("Receipt_1", paper.deviceUri(), "Receipt Printer");
            } else {
                silent = std::make_unique<test::LoopbackPrinter>();
            }
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        // In the silent case the spooler is given the port of a loopback printer in place of a
        // scheduler, which accepts the connection but sends no reply.
        platform::CupsSpooler spooler(
            {stopped ? cups->server() : QStringLiteral("127.0.0.1:%1").arg(silent->port())});
        // Sits between the rig and the real spooler and notes the calls, their deadlines and the
        // thread they came from.
        test::SpoolerWatch watched(spooler);
        constexpr auto limit = 1500ms;
        test::DeviceRig rig({.spooler = &watched, .options = {.printLimit = limit}});
        // Five copies make a limit per copy stand out: 5 * 1.5 s would be 7.5 s in place of 1.5 s.
        // An empty printer name leaves the choice automatic.
        rig.setProfile(
            profileWith({.receiptPrinter = printer.isEmpty() ? std::nullopt : std::optional(printer),
                         .receiptCopies = 5}));
        // Paused just now, because adding the queue above needed a scheduler that answers.
        if (cups)
            cups->pause();

        test::LoopWatch watch;
        wait(printReceiptText(rig.devices, "Total 5\n"));
        const qint64 stall = watch.longestStallMs();
        // Resumed before the checks, since a failing check leaves the test at once and would skip
        // this.
        if (cups)
            cups->resume();

        // One limit for all: every question to the service, of every copy,
        // carried the deadline made when the receipt was asked for, and it
        // was spent off the interface thread (however loaded the machine).
        QVERIFY(watched.calls() >= 1);
        QCOMPARE(watched.deadlines().size(), size_t(1));
        // The shared deadline has already passed, which shows that the time was really waited out
        // and not given up early.
        QVERIFY(*watched.deadlines().begin() <= QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs());
        QVERIFY(!watched.calledOnInterfaceThread());
        // The bound is well below the 1500 ms limit, so an interface blocked for the whole wait
        // would be seen, while short delays are allowed.
        QVERIFY2(stall < 500, qPrintable(QString::number(stall)));
        QCOMPARE(rig.launcher.opened.size(), 1);
        QCOMPARE(rig.launcher.opened[0].url, fallbackUrl());
        QVERIFY(paper.jobs().isEmpty());
    }

    // When the browser page fails too there is nothing left to try, so the error has to come out
    // of printReceiptText. Two cases follow: the launcher refuses, and the page cannot be written.
    void failuresOfTheFallbackReachTheCaller()
    {
        m_rig->setProfile(profileWith({.receiptPrinter = QStringLiteral("Gone Printer")}));
        launcher().succeed = false;
        std::exception_ptr e = test::failureOf(printReceiptText(devices(), "Total 5\n"));
        QVERIFY(e);
        try {
            std::rethrow_exception(e);
        } catch (const PrintError &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Could not open the receipt for printing."));
        }

        // The print folder cannot be made: the page cannot be written.
        launcher().succeed = true;
        // The first half has already made this folder. It is removed and a plain file put under
        // the same name, so the folder cannot be made again.
        QVERIFY(QDir(m_home->file("print")).removeRecursively());
        QFile blocker(m_home->file("print"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(test::failureOf(printReceiptText(devices(), "Total 5\n")));
        // The refused attempt was recorded as well. The second receipt added none, because the
        // launcher is not asked to open a page that was not written.
        QCOMPARE(launcher().opened.size(), 1); // only the first, refused one
    }

    // A local page opens in Default mode and a web address with a host in External mode. A file
    // address naming a server is refused, as are other schemes and a web address without a host.
    void theLauncherOpensOnlyWebAddressesAndLocalPages_data()
    {
        using Mode = platform::UrlLauncher::Mode;
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("opened");
        const QUrl page = QUrl::fromLocalFile("/tmp/pos_receipt.html");
        QTest::newRow("local page") << page << Mode::Default << true;
        QTest::newRow("local page to an outside app") << page << Mode::External << false;
        QTest::newRow("checkout page") << QUrl("https://pay.example.com/c/1") << Mode::External << true;
        QTest::newRow("chat link") << QUrl("https://wa.me/233201234567?text=Hi") << Mode::External << true;
        QTest::newRow("remote file") << QUrl("file://server/share/x.html") << Mode::Default << false;
        QTest::newRow("script") << QUrl("javascript:alert(1)") << Mode::Default << false;
        QTest::newRow("other scheme") << QUrl("smb://server/share") << Mode::External << false;
        QTest::newRow("no host") << QUrl("https:///x") << Mode::External << false;
    }
    void theLauncherOpensOnlyWebAddressesAndLocalPages()
    {
        QFETCH(QUrl, url);
        QFETCH(platform::UrlLauncher::Mode, mode);
        QFETCH(bool, opened);
        platform::RecordingUrlLauncher launcher;
        QCOMPARE(launcher.open(url, mode), opened);
        // An address refused by these rules is not recorded as opened.
        QCOMPARE(launcher.opened.size(), opened ? 1 : 0);
    }

    void fallbackPageEscapesTheText()
    {
        const QString page = fallbackPage("A&B <i>\"q\" 'a' 1/2</i>\n");
        QVERIFY(page.startsWith(QLatin1String("<!doctype html>")));
        QVERIFY(page.contains(QLatin1String("<meta charset=\"utf-8\">")));
        QVERIFY(page.contains(QLatin1String("<title>Receipt</title>")));
        // Quotes of both kinds and "/" are escaped along with "&", "<" and ">", and the line break
        // stays as it is, since the text stands in a pre block.
        QVERIFY(page.contains(
            QLatin1String("<pre>A&amp;B &lt;i&gt;&quot;q&quot; &#39;a&#39; 1&#47;2&lt;&#47;i&gt;\n</pre>")));
        // The page opens the print dialog itself once it has loaded, so the user need not look for
        // the command.
        QVERIFY(page.contains(QLatin1String(
            "<script>window.onload = function () { window.focus(); window.print(); };</script>")));
        // Looks for each rule as a piece of the page, without fixing the order or the selector it
        // belongs to; wrapping keeps long lines on the paper.
        for (const char *rule :
             {"body { margin: 0; }", "@page { margin: 6mm; }", "font-family: \"Courier New\", monospace;",
              "font-size: 12px;", "line-height: 1.3;", "white-space: pre-wrap;", "overflow-wrap: break-word;",
              "margin: 0; }"})
            QVERIFY2(page.contains(QLatin1String(rule)), rule);
    }
};

QTEST_GUILESS_MAIN(TestReceiptPrinting)
#include "tst_receipt_printing.moc"
