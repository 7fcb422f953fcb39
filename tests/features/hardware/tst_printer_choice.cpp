// Which printer receipts go to, and the drawer and test-page rules, over a
// spooler double (the real spooler is in tst_cups_printing).
#include "fake_spooler.h"
#include "features/hardware/cash_drawer.h"
#include "features/hardware/escpos.h"
#include "features/hardware/printer_choice.h"
#include "features/hardware/test_receipt.h"
#include "services/devices/hardware_profile_store.h"
#include "task_wait.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::hardware;
using tandivo::test::profileWith;
using tandivo::test::wait;

namespace {

// The data tables below use plain QString columns, so an empty string stands for "no printer"
// there. This turns it into the optional that the functions under test return: "" becomes nullopt,
// "POS-80" becomes a filled optional.
std::optional<QString> opt(const QString &s)
{
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and once per row where a _data
// function supplies rows. The profile and the kept automatic choice live outside this object, so
// no test may rely on what an earlier one left there.
class TestPrinterChoice : public QObject
{
    Q_OBJECT

    test::FakeSpooler m_spooler;
    // Declared after the spooler it is built on, so it is destroyed first even when cleanup() has
    // not emptied it.
    std::unique_ptr<test::CurrentSpooler> m_current;

private Q_SLOTS:
    void init()
    {
        // Assigning a fresh double in place drops the printers, jobs, canned answers and listing
        // count of the previous row. Tests compare jobs.size() and listings with absolute numbers,
        // so they need this clean start.
        m_spooler = test::FakeSpooler();
        m_current = std::make_unique<test::CurrentSpooler>(m_spooler);
        HardwareProfileStore::setCurrent(std::nullopt);
        // Without this, a printer found by one row would be returned in the next, whatever that
        // row lists.
        clearAutoPick();
    }
    void cleanup() { m_current.reset(); }

    // The best matching rule sets the score; matches are not added up. "XP-58" matches both "58"
    // (2) and "XP-" (1) and scores 2. An excluded word beats everything: "RustDesk Printer POS-80"
    // would score 3 on its ending but must give 0. Case is ignored, but the hyphen in "TM-"
    // counts, so "EPSON TM T88" scores 0.
    void scoresPrinterNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("80 before POS") << "POS-80" << 3;
        QTest::newRow("receipt word") << "Front Receipt Printer" << 3;
        QTest::newRow("lower case") << "pos-80" << 3;
        QTest::newRow("TM-") << "EPSON TM-T20II" << 2;
        QTest::newRow("thermal") << "Generic Thermal" << 2;
        QTest::newRow("POS") << "POS Printer" << 2;
        QTest::newRow("58") << "XP-58" << 2;
        QTest::newRow("XP-") << "XP-360B" << 1;
        QTest::newRow("Xprinter") << "Xprinter Label" << 1;
        QTest::newRow("nothing") << "HP LaserJet" << 0;
        QTest::newRow("TM without hyphen") << "EPSON TM T88" << 0;
        QTest::newRow("PDF excluded") << "Receipt to PDF" << 0;
        QTest::newRow("XPS excluded") << "Microsoft XPS Document Writer 80" << 0;
        QTest::newRow("fax excluded") << "Fax" << 0;
        QTest::newRow("OneNote excluded") << "OneNote (Desktop)" << 0;
        QTest::newRow("RustDesk excluded") << "RustDesk Printer POS-80" << 0;
        QTest::newRow("AnyDesk excluded, any case") << "anydesk thermal" << 0;
    }
    void scoresPrinterNames()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        QCOMPARE(score(name), expected);
    }

    // A separate and looser check than score(). "EPSON TM T88" scores 0 there but passes here, and
    // "Receipt PDF" passes because the exclusions are not applied. The digits 80 need a space
    // before them: "Office 80" passes, "Office80" does not.
    void looksLikeReceiptPrinter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("EPSON TM") << "EPSON TM T88" << true;
        QTest::newRow("RP-") << "Star RP-326" << true;
        QTest::newRow("58mm") << "Label 58mm" << true;
        QTest::newRow("space 80") << "Office 80" << true;
        QTest::newRow("80 without space") << "Office80" << false;
        QTest::newRow("no exclusions here") << "Receipt PDF" << true;
        QTest::newRow("plain") << "HP LaserJet" << false;
    }
    void looksLikeReceiptPrinter()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        // The namespace is spelled out because this slot has the same name and would otherwise
        // hide the free function.
        QCOMPARE(hardware::looksLikeReceiptPrinter(name), expected);
    }

    // The listed printers are scored first, and the system default is looked at only when none of
    // them scores above 0. An empty expected name means no printer is chosen.
    void choosesAutomatically_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("defaultPrinter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("highest score") << QStringList{"XP-58", "HP LaserJet", "POS-80"} << ""
                                       << "POS-80";
        // Both names earn the top score, so the order of the list decides.
        QTest::newRow("tie: first listed") << QStringList{"Thermal 80", "Receipt"} << ""
                                           << "Thermal 80";
        QTest::newRow("excluded never picked") << QStringList{"Receipt to PDF", "XP-360B"} << ""
                                               << "XP-360B";
        // XP-360B has the lowest non-zero score, 1, and still wins over a default that looks like
        // a receipt printer.
        QTest::newRow("scored beats default") << QStringList{"HP", "XP-360B"} << "EPSON TM T88"
                                              << "XP-360B";
        // EPSON TM T88 scores 0, so the list yields nothing, and it is chosen only because it is
        // the default and passes the looser check.
        QTest::newRow("default that looks right") << QStringList{"HP", "EPSON TM T88"} << "EPSON TM T88"
                                                  << "EPSON TM T88";
        // An ordinary default is refused: receipts go nowhere rather than to an office printer.
        QTest::newRow("default that does not") << QStringList{"HP", "Canon"} << "Canon"
                                               << "";
        QTest::newRow("nothing at all") << QStringList{} << ""
                                        << "";
    }
    void choosesAutomatically()
    {
        QFETCH(QStringList, printers);
        QFETCH(QString, defaultPrinter);
        QFETCH(QString, expected);
        m_spooler.setPrinters(printers);
        m_spooler.setDefault(defaultPrinter);
        QCOMPARE(resolveReceiptPrinter(), opt(expected));
    }

    // A found printer is remembered until clearAutoPick(), even if the list changes meanwhile. The
    // steps build on each other, so their order matters.
    void theAutomaticChoiceIsKeptOnceFound()
    {
        m_spooler.setPrinters({"HP"});
        QCOMPARE(resolveReceiptPrinter(), opt(QString()));
        // None is not kept: the next use looks again.
        m_spooler.setPrinters({"HP", "POS-58"});
        QCOMPARE(resolveReceiptPrinter(), opt("POS-58"));
        // Taken after the successful look-up. The count staying the same below proves that the
        // second answer came from the kept choice and not from a new listing that happened to
        // agree.
        const int listings = m_spooler.listings;
        m_spooler.setPrinters({"Receipt"});
        QCOMPARE(resolveReceiptPrinter(), opt("POS-58"));
        QCOMPARE(m_spooler.listings, listings);
        clearAutoPick();
        QCOMPARE(resolveReceiptPrinter(), opt("Receipt"));
    }

    // A printer named in the profile is returned as it stands, installed or not. Zero listings
    // shows that the spooler was not even asked, so a wrong name comes to light only when
    // something is printed.
    void theProfileChoiceWinsUnchecked()
    {
        m_spooler.setPrinters({"POS-80"});
        HardwareProfileStore::setCurrent(profileWith({.receiptPrinter = QStringLiteral("Gone Printer")}));
        QCOMPARE(resolveReceiptPrinter(), opt("Gone Printer"));
        QCOMPARE(m_spooler.listings, 0);
        // An empty name is the automatic choice.
        HardwareProfileStore::setCurrent(profileWith({.receiptPrinter = QString()}));
        QCOMPARE(resolveReceiptPrinter(), opt("POS-80"));
    }

    // Only listPrinters() lets the spooler's error out. The other look-ups turn it into an empty
    // answer, so their callers cannot tell an unreachable spooler from one without printers.
    void anUnreachableSpoolerMeansNoPrinter()
    {
        m_spooler.unreachable = true;
        QCOMPARE(resolveReceiptPrinter(), opt(QString()));
        QCOMPARE(installedPrinters(), QStringList());
        QVERIFY_THROWS_EXCEPTION(platform::SpoolerError, listPrinters());
        QCOMPARE(defaultPrinterName(), opt(QString()));
        // The failed look-up must not be remembered: once the spooler answers, the printer is
        // found without a call to clearAutoPick().
        m_spooler.unreachable = false;
        m_spooler.setPrinters({"POS-80"});
        QCOMPARE(resolveReceiptPrinter(), opt("POS-80"));
    }

    // Only the third byte depends on the pin: 01 for pin 5 and 00 for the other pins tried. An
    // unexpected number such as 0 or 3 therefore gives the same pulse as pin 2 and is not an
    // error.
    void drawerPulseBytes_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("pin 5") << 5 << QByteArray::fromHex("1b700119fa");
        QTest::newRow("pin 2") << 2 << QByteArray::fromHex("1b700019fa");
        QTest::newRow("pin 3") << 3 << QByteArray::fromHex("1b700019fa");
        QTest::newRow("pin 0") << 0 << QByteArray::fromHex("1b700019fa");
    }
    void drawerPulseBytes()
    {
        QFETCH(int, pin);
        QFETCH(QByteArray, bytes);
        QCOMPARE(drawerPulse(pin), bytes);
    }

    // The pin passed by the caller comes first, then the profile's pin, then the pulse for pin 2.
    // In the first row the profile says 2 and the argument 5, and the 01 byte of pin 5 is sent.
    void openCashDrawerPicksThePin_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<int>("profilePin");
        QTest::addColumn<int>("argument"); // 0: none given
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("argument wins") << true << 2 << 5 << QByteArray::fromHex("1b700119fa");
        QTest::newRow("profile pin 5") << true << 5 << 0 << QByteArray::fromHex("1b700119fa");
        QTest::newRow("profile pin 3") << true << 3 << 0 << QByteArray::fromHex("1b700019fa");
        QTest::newRow("no profile") << false << 0 << 0 << QByteArray::fromHex("1b700019fa");
    }
    void openCashDrawerPicksThePin()
    {
        QFETCH(bool, hasProfile);
        QFETCH(int, profilePin);
        QFETCH(int, argument);
        QFETCH(QByteArray, sent);
        m_spooler.setPrinters({"POS-80"});
        // Without a profile the store stays empty, as init() left it, and the row's profilePin is
        // not used.
        if (hasProfile)
            HardwareProfileStore::setCurrent(profileWith({.drawerPin = profilePin}));
        QVERIFY(wait(openCashDrawer(argument ? std::optional<int>(argument) : std::nullopt)));
        QCOMPARE(m_spooler.jobs.size(), 1);
        QCOMPARE(m_spooler.jobs[0].printer, QStringLiteral("POS-80"));
        QCOMPARE(m_spooler.jobs[0].bytes, sent);
    }

    void openCashDrawerFailsQuietly()
    {
        // No receipt printer: nothing is sent.
        m_spooler.setPrinters({"HP"});
        // The drawer is enabled here, so the missing printer is the only reason for both the
        // failed opening and drawerSupported() being false.
        HardwareProfileStore::setCurrent(profileWith({.drawerEnabled = true}));
        QCOMPARE(wait(openCashDrawer(5)), false);
        QVERIFY(m_spooler.jobs.isEmpty());
        QCOMPARE(drawerSupported(), false);
        // A refused pulse is false, not an error.
        m_spooler.setPrinters({"POS-80"});
        // The double refuses the job but still records it, hence one job below. POS-80 is found
        // without clearing anything, because the earlier "none" was not kept.
        m_spooler.answers = {false};
        QCOMPARE(wait(openCashDrawer()), false);
        QCOMPARE(m_spooler.jobs.size(), 1);
    }

    // Each of the two false rows takes away one condition, so neither a drawer setting nor a
    // receipt printer is enough alone.
    void drawerSupportNeedsDrawerAndPrinter_data()
    {
        QTest::addColumn<bool>("drawerEnabled");
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<bool>("expected");
        QTest::newRow("both") << true << QStringList{"POS-80"} << true;
        QTest::newRow("no drawer") << false << QStringList{"POS-80"} << false;
        QTest::newRow("no printer") << true << QStringList{"HP"} << false;
    }
    void drawerSupportNeedsDrawerAndPrinter()
    {
        QFETCH(bool, drawerEnabled);
        QFETCH(QStringList, printers);
        QFETCH(bool, expected);
        m_spooler.setPrinters(printers);
        HardwareProfileStore::setCurrent(profileWith({.drawerEnabled = drawerEnabled}));
        QCOMPARE(drawerSupported(), expected);
    }

    // "cash" follows the payment, "every_sale" ignores it, and "manual" does not open the drawer
    // even for cash. An unrecognised rule behaves like "cash", so a misspelt setting still opens
    // the drawer for cash sales.
    void saleOpensDrawerByRule_data()
    {
        QTest::addColumn<QString>("fires");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<bool>("expected");
        QTest::newRow("cash, paid cash") << "cash" << true << true;
        QTest::newRow("cash, paid card") << "cash" << false << false;
        QTest::newRow("every sale") << "every_sale" << false << true;
        QTest::newRow("manual") << "manual" << true << false;
        QTest::newRow("unknown acts as cash") << "sometimes" << true << true;
        QTest::newRow("unknown, card") << "sometimes" << false << false;
    }
    // The rule is checked twice: as a bare function, then through the profile and the spooler, so
    // a rule read wrongly from the profile shows up too.
    void saleOpensDrawerByRule()
    {
        QFETCH(QString, fires);
        QFETCH(bool, cash);
        QFETCH(bool, expected);
        QCOMPARE(saleOpensDrawer(fires, cash), expected);
        m_spooler.setPrinters({"POS-80"});
        HardwareProfileStore::setCurrent(profileWith({.drawerEnabled = true, .drawerFires = fires}));
        QCOMPARE(openDrawerAfterSale(cash), expected);
        // openDrawerAfterSale() answers at once and does not hand back a task to wait for. The
        // pause lets the pulse reach the double, and in the rows expecting none it gives a stray
        // job time to appear.
        test::spin(10);
        QCOMPARE(m_spooler.jobs.size(), expected ? 1 : 0);
    }

    // The profile asks for 4 receipt copies, but the test page must be sent once, so exactly one
    // job is expected.
    void testReceiptIsOneFramedCopy()
    {
        m_spooler.setPrinters({"POS-80"});
        HardwareProfileStore::setCurrent(profileWith({.receiptCopies = 4}));
        // Single-digit parts check the zero padding, and the 999 milliseconds must be dropped, not
        // rounded up: the page shows 07:05:03.
        const QDateTime at(QDate(2024, 3, 9), QTime(7, 5, 3, 999));
        QVERIFY(wait(printTestReceipt(at)));
        QCOMPARE(m_spooler.jobs.size(), 1);
        const QByteArray text = "\n"
                                "      *** TEST PRINT ***\n"
                                "\n"
                                "If you can read this, the till\n"
                                "can print receipts silently.\n"
                                "\n"
                                "Width check (should not wrap):\n"
                                "....|....1....|....2....|....3....|....4\n"
                                "\n"
                                "Characters: GHS 1,234.56 @ 15%\n"
                                "\n"
                                "2024-03-09 07:05:03\n"
                                "\n";
        // The length 7 is given because the ending has a zero byte as its last: three line feeds
        // and four more bytes. Without it the array would be cut at that zero.
        QCOMPARE(m_spooler.jobs[0].bytes,
                 QByteArray("\x1b\x40") + text + QByteArray("\n\n\n\x1d\x56\x42\x00", 7));

        m_spooler.setPrinters({"HP"});
        // POS-80 is still remembered from the first print. If it were not cleared, the second call
        // would print there instead of failing.
        clearAutoPick();
        QCOMPARE(wait(printTestReceipt(at)), false);
        QCOMPARE(m_spooler.jobs.size(), 1);
    }

    // Text goes out in Latin-1, one byte per character. A character outside it makes receiptJob()
    // refuse the whole receipt instead of printing a substitute.
    void receiptJobFraming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("body"); // between ESC @ and the feed; empty: no job
        // The expected bytes are split after \xa3 because a hex escape takes in all hex digits
        // that follow, and the 5 would become part of it.
        QTest::newRow("latin-1 unchanged") << QStringLiteral("Caf\u00e9 \u00a35\n")
                                           << QByteArray("Caf\xe9 \xa3"
                                                         "5\n");
        QTest::newRow("euro sign") << QStringLiteral("\u20ac 5\n") << QByteArray();
        QTest::newRow("emoji") << QStringLiteral("ok \U0001F600\n") << QByteArray();
        // Each control character becomes one space, so text cannot steer the printer, while the
        // line feed stays. ESC gives the space before p, the next two bytes the two spaces before
        // z, and CR and tab the two before b.
        QTest::newRow("printer commands")
            << QStringLiteral("a\x1b\x70\x00\x19z\r\tb\n") << QByteArray("a p  z  b\n");
    }
    void receiptJobFraming()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, body);
        const std::optional<QByteArray> job = receiptJob(text);
        if (body.isEmpty()) {
            QVERIFY(!job);
            return;
        }
        // A failed QVERIFY returns from the test, so the optional is not dereferenced when empty.
        QVERIFY(job);
        QCOMPARE(*job, QByteArray("\x1b\x40") + body + QByteArray("\n\n\n\x1d\x56\x42\x00", 7));
    }
};

// The tests need an event loop for the tasks but no widgets, so this main creates a
// QCoreApplication and runs without a display.
QTEST_GUILESS_MAIN(TestPrinterChoice)
#include "tst_printer_choice.moc"
