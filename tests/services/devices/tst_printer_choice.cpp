// Which printer receipts go to, and the drawer and test-page rules, over a
// spooler double (the real spooler is in tst_cups_printing).
#include "device_rig.h"
#include "services/devices/cash_drawer.h"
#include "services/devices/escpos.h"
#include "services/devices/printer_choice.h"
#include "services/devices/test_receipt.h"

#include <QTest>

// Checks how a printer is picked and what is then sent to it. Names are scored,
// resolveReceiptPrinter combines the profile, the scores and the system default, and the drawer
// and the test page print to its answer. The rig's spooler double lists printers, records jobs,
// calls and threads, and can be told to refuse or be unreachable. An automatic choice is
// remembered once found, so a test that changes the printers afterwards must call lookAgain to
// have the new list used. The metatype lets PulseResult be a test table column.
Q_DECLARE_METATYPE(tandivo::devices::PulseResult)

using namespace tandivo;
using namespace tandivo::devices;
using tandivo::test::profileWith;
using tandivo::test::wait;

namespace {

// Lets the tables write "no printer" as an empty string. A present but empty name can't be
// expressed this way, so that case is set directly in theProfileChoiceWinsUnchecked.
std::optional<QString> opt(const QString &s)
{
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

} // namespace

class TestPrinterChoice : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::DeviceRig> m_rig;

    Devices &devices() { return m_rig->devices; }
    // Blocks until the asynchronous lookup ends. No value means that no receipt printer was found.
    std::optional<QString> resolved() { return wait(resolveReceiptPrinter(devices())); }
    // The settings' "look again": forgets the automatic choice.
    void lookAgain() { wait(lookForPrinters(devices())); }

private Q_SLOTS:
    // A new rig for each data row also drops the remembered automatic choice, which would
    // otherwise decide the next row.
    void init() { m_rig = std::make_unique<test::DeviceRig>(); }
    void cleanup() { m_rig.reset(); }

    void scoresPrinterNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        // The strongest match counts and matches are not added up: "POS-80" holds both POS, worth
        // 2, and 80, worth 3, and scores 3.
        QTest::newRow("80 before POS") << "POS-80" << 3;
        QTest::newRow("receipt word") << "Front Receipt Printer" << 3;
        QTest::newRow("lower case") << "pos-80" << 3;
        QTest::newRow("TM-") << "EPSON TM-T20II" << 2;
        QTest::newRow("thermal") << "Generic Thermal" << 2;
        QTest::newRow("POS") << "POS Printer" << 2;
        // 58 is worth 2 and XP- is worth 1, so the better of the two is returned.
        QTest::newRow("58") << "XP-58" << 2;
        QTest::newRow("XP-") << "XP-360B" << 1;
        QTest::newRow("Xprinter") << "Xprinter Label" << 1;
        QTest::newRow("nothing") << "HP LaserJet" << 0;
        // The hyphen is required here, but looksLikeReceiptPrinter accepts the same name. Such a
        // printer is chosen only when it is the system default.
        QTest::newRow("TM without hyphen") << "EPSON TM T88" << 0;
        QTest::newRow("PDF excluded") << "Receipt to PDF" << 0;
        // An excluded word beats any match: the 80 at the end would give 3, yet the score is 0.
        // The same holds for "RustDesk Printer POS-80".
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

    // A looser yes or no used for the system default. It has no excluded words, so "Receipt PDF"
    // passes, and 80 needs a space before it in "Office 80", where score takes it after a hyphen
    // as well.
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
        // Qualified because this slot has the same name; without the namespace the call would find
        // the slot, which takes no arguments.
        QCOMPARE(devices::looksLikeReceiptPrinter(name), expected);
    }

    // Any listed printer scoring above 0 wins, the highest first. With none, the system default is
    // taken if it looks like a receipt printer, and otherwise there is no choice.
    void choosesAutomatically_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("defaultPrinter");
        QTest::addColumn<QString>("expected");
        // The scores are 2, 0 and 3, so the last one listed wins.
        QTest::newRow("highest score") << QStringList{"XP-58", "HP LaserJet", "POS-80"} << ""
                                       << "POS-80";
        // Both score 3, and the earlier one is kept. A comparison that accepts equal scores would
        // pick "Receipt".
        QTest::newRow("tie: first listed") << QStringList{"Thermal 80", "Receipt"} << ""
                                           << "Thermal 80";
        QTest::newRow("excluded never picked") << QStringList{"Receipt to PDF", "XP-360B"} << ""
                                               << "XP-360B";
        // The default looks right but a scored printer comes first, even one with the lowest score
        // of 1.
        QTest::newRow("scored beats default") << QStringList{"HP", "XP-360B"} << "EPSON TM T88"
                                              << "XP-360B";
        // Both listed names score 0, so this is decided by looksLikeReceiptPrinter alone.
        QTest::newRow("default that looks right") << QStringList{"HP", "EPSON TM T88"} << "EPSON TM T88"
                                                  << "EPSON TM T88";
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
        m_rig->spooler.setPrinters(printers);
        m_rig->spooler.setDefault(defaultPrinter);
        QCOMPARE(resolved(), opt(expected));
    }

    // Finding a printer is remembered, finding none is not, so a till started before its printer
    // is set up recovers without help.
    void theAutomaticChoiceIsKeptOnceFound()
    {
        m_rig->spooler.setPrinters({"HP"});
        QCOMPARE(resolved(), opt(QString()));
        // None is not kept: the next use looks again.
        m_rig->spooler.setPrinters({"HP", "POS-58"});
        QCOMPARE(resolved(), opt("POS-58"));
        // The count is taken after the choice was made; an unchanged count below proves that the
        // next lookup did not ask the spooler, even though "POS-58" is no longer listed.
        const int listings = m_rig->spooler.listings;
        m_rig->spooler.setPrinters({"Receipt"});
        QCOMPARE(resolved(), opt("POS-58"));
        QCOMPARE(m_rig->spooler.listings, listings);
        lookAgain();
        QCOMPARE(resolved(), opt("Receipt"));
    }

    // A name in the profile is returned as it stands, with no check that the printer exists. Zero
    // listings show that the spooler was not asked.
    void theProfileChoiceWinsUnchecked()
    {
        m_rig->spooler.setPrinters({"POS-80"});
        m_rig->setProfile(profileWith({.receiptPrinter = QStringLiteral("Gone Printer")}));
        QCOMPARE(resolved(), opt("Gone Printer"));
        QCOMPARE(m_rig->spooler.listings, 0);
        // An empty name is the automatic choice.
        m_rig->setProfile(profileWith({.receiptPrinter = QString()}));
        QCOMPARE(resolved(), opt("POS-80"));
    }

    void anUnreachableSpoolerMeansNoPrinter()
    {
        m_rig->spooler.unreachable = true;
        // The spooler's error is turned into "no printer" at this level, so callers need not catch
        // it.
        QCOMPARE(resolved(), opt(QString()));
        QCOMPARE(wait(lookForPrinters(devices())), QList<platform::PrinterInfo>());
        // The lower functions differ: listPrinters lets the error through, while
        // defaultPrinterName swallows it and gives no name. Both run on the print thread, where
        // spooler calls belong.
        QVERIFY_THROWS_EXCEPTION(platform::SpoolerError, m_rig->onPrintThread<QStringList>(listPrinters));
        QCOMPARE(m_rig->onPrintThread<std::optional<QString>>(defaultPrinterName), opt(QString()));
        m_rig->spooler.unreachable = false;
        m_rig->spooler.setPrinters({"POS-80"});
        // The failure was not remembered: once the spooler answers again, the next lookup finds
        // the printer without lookAgain.
        QCOMPARE(resolved(), opt("POS-80"));
    }

    // Pin 5 sets the third byte to 01 and the other pins tried here give 00, so an odd pin from
    // the preferences still yields a usable pulse. The remaining bytes don't depend on the pin.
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

    // The argument goes before the profile's pin, and with neither the pulse is the one for pin 2.
    // In the last row the pin column is unused because no profile is set.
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
        m_rig->spooler.setPrinters({"POS-80"});
        if (hasProfile)
            m_rig->setProfile(profileWith({.drawerPin = profilePin}));
        // 0 in the table stands for an absent argument and must not be passed on as a pin; as a
        // given value it would override the profile's pin 5.
        const std::optional<int> pin = argument ? std::optional<int>(argument) : std::nullopt;
        QVERIFY(wait(openCashDrawer(devices(), pin)));
        QCOMPARE(m_rig->spooler.jobs.size(), 1);
        QCOMPARE(m_rig->spooler.jobs[0].printer, QStringLiteral("POS-80"));
        QCOMPARE(m_rig->spooler.jobs[0].bytes, sent);
    }

    void openCashDrawerFailsQuietly()
    {
        // No receipt printer: nothing is sent.
        m_rig->spooler.setPrinters({"HP"});
        m_rig->setProfile(profileWith({.drawerEnabled = true}));
        QCOMPARE(wait(openCashDrawer(devices(), 5)), false);
        QVERIFY(m_rig->spooler.jobs.isEmpty());
        // The drawer is switched on in this profile, so the missing printer alone makes it
        // unsupported.
        QCOMPARE(wait(drawerSupported(devices())), false);
        // A refused pulse is false, not an error.
        m_rig->spooler.setPrinters({"POS-80"});
        m_rig->spooler.answers = {false};
        QCOMPARE(wait(openCashDrawer(devices())), false);
        // The refused job is still recorded, which shows that false came from the spooler's answer
        // and not from a skipped send.
        QCOMPARE(m_rig->spooler.jobs.size(), 1);
    }

    // The settings' drawer test names the cause: no printer, or one that takes no jobs.
    void aPulseSaysWhyItWasNotSent_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("notAccepting");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<PulseResult>("result");
        QTest::newRow("sent") << QStringList{"POS-80"} << "" << QStringList{} << true << PulseResult::Sent;
        QTest::newRow("no receipt printer")
            << QStringList{"HP"} << "" << QStringList{} << true << PulseResult::NoPrinter;
        // "POS-80" is free and would score 3, but a chosen printer that has stopped is reported,
        // not replaced by another.
        QTest::newRow("chosen printer stopped")
            << QStringList{"POS-80", "Counter"} << "Counter" << QStringList{"Counter"} << true
            << PulseResult::NotAccepting;
        QTest::newRow("chosen printer failed")
            << QStringList{"POS-80", "Counter"} << "Counter" << QStringList{} << false << PulseResult::Failed;
    }
    void aPulseSaysWhyItWasNotSent()
    {
        QFETCH(QStringList, printers);
        QFETCH(QString, chosen);
        QFETCH(QStringList, notAccepting);
        QFETCH(bool, taken);
        QFETCH(PulseResult, result);
        m_rig->spooler.setPrinters(printers);
        m_rig->spooler.notAccepting = notAccepting;
        // Two answers because the test pulses twice, once through pulseDrawer and once through
        // openCashDrawer.
        m_rig->spooler.answers = {taken, taken};
        m_rig->setProfile(profileWith({.receiptPrinter = opt(chosen), .drawerEnabled = true}));
        QCOMPARE(wait(pulseDrawer(devices(), 2)), result);
        // openCashDrawer gives the same outcome as a bool: true for Sent, false for the three
        // causes.
        QCOMPARE(wait(openCashDrawer(devices(), 2)), result == PulseResult::Sent);
    }

    // libcups keeps its settings per thread and blocks: every call to the
    // spooler runs on the one print thread, never on the interface's.
    void theSpoolerIsAskedOnItsOwnThreadOnly()
    {
        // "HP" scores 0, so this lookup goes on to ask for the default printer as well, and that
        // call's thread is checked too.
        m_rig->spooler.setPrinters({"HP"});
        m_rig->spooler.setDefault("HP");
        QCOMPARE(resolved(), opt(QString()));
        m_rig->spooler.setPrinters({"POS-80"});
        QVERIFY(wait(openCashDrawer(devices())));
        QVERIFY(wait(printTestReceipt(devices())));
        wait(lookForPrinters(devices()));
        const QList<QThread *> threads = m_rig->spooler.threads;
        // The count comes first because the loop below would pass on an empty list.
        QCOMPARE(threads.size(), 6);
        for (QThread *t : threads) {
            QVERIFY(t != QThread::currentThread());
            QCOMPARE(t, threads.first());
        }
    }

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
        m_rig->spooler.setPrinters(printers);
        m_rig->setProfile(profileWith({.drawerEnabled = drawerEnabled}));
        QCOMPARE(wait(drawerSupported(devices())), expected);
    }

    // "every_sale" opens without cash and "manual" never opens after a sale. A name that is not
    // known follows the "cash" rule, so a bad stored value still opens the drawer for cash and
    // stays shut for card.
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
    void saleOpensDrawerByRule()
    {
        QFETCH(QString, fires);
        QFETCH(bool, cash);
        QFETCH(bool, expected);
        // The rule is checked alone and then through openDrawerAfterSale, so a failure shows which
        // of the two is wrong. Where the rule says no, the result is false and no job is sent.
        QCOMPARE(saleOpensDrawer(fires, cash), expected);
        m_rig->spooler.setPrinters({"POS-80"});
        m_rig->setProfile(profileWith({.drawerEnabled = true, .drawerFires = fires}));
        QCOMPARE(wait(openDrawerAfterSale(devices(), cash)), expected);
        QCOMPARE(m_rig->spooler.jobs.size(), expected ? 1 : 0);
    }

    void testReceiptIsOneFramedCopy()
    {
        m_rig->spooler.setPrinters({"POS-80"});
        // Four copies are set for receipts, yet the test page must go out once.
        m_rig->setProfile(profileWith({.receiptCopies = 4}));
        // The 999 milliseconds must be dropped: rounding would print 07:05:04.
        const QDateTime at(QDate(2024, 3, 9), QTime(7, 5, 3, 999));
        QVERIFY(wait(printTestReceipt(devices(), at)));
        QCOMPARE(m_rig->spooler.jobs.size(), 1);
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
        // The explicit length of 7, three line feeds and four command bytes, is needed because the
        // last byte is zero. Built from the bare literal, the array would stop before it.
        QCOMPARE(m_rig->spooler.jobs[0].bytes,
                 QByteArray("\x1b\x40") + text + QByteArray("\n\n\n\x1d\x56\x42\x00", 7));

        m_rig->spooler.setPrinters({"HP"});
        // "POS-80" is still remembered from the first print; without forgetting it the second test
        // page would be sent there and succeed.
        lookAgain();
        QCOMPARE(wait(printTestReceipt(devices(), at)), false);
        QCOMPARE(m_rig->spooler.jobs.size(), 1);
    }

    void receiptJobFraming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("body"); // between ESC @ and the feed; empty: no job
        // Letters up to U+00FF go out as single Latin-1 bytes, E9 and A3 here. The expected
        // literal is split because "\xa35" would be read as one hex escape.
        QTest::newRow("latin-1 unchanged") << QStringLiteral("Caf\u00e9 \u00a35\n")
                                           << QByteArray("Caf\xe9 \xa3"
                                                         "5\n");
        // The euro sign is outside Latin-1. The whole text is then refused, with no job and no
        // substitute character, so the caller has to print it another way.
        QTest::newRow("euro sign") << QStringLiteral("\u20ac 5\n") << QByteArray();
        QTest::newRow("emoji") << QStringLiteral("ok \U0001F600\n") << QByteArray();
        // The text carries the first four bytes of drawerPulse(2). Each control byte becomes a
        // space, so the printer sees a plain letter p and no command; carriage return and tab are
        // replaced too, and the line feed stays.
        QTest::newRow("printer commands")
            << QStringLiteral("a\x1b\x70\x00\x19z\r\tb\n") << QByteArray("a p  z  b\n");
    }
    void receiptJobFraming()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, body);
        const std::optional<QByteArray> job = receiptJob(text);
        // Returns here because there is no job to look into; reading *job without a value would be
        // undefined.
        if (body.isEmpty()) {
            QVERIFY(!job);
            return;
        }
        QVERIFY(job);
        QCOMPARE(*job, QByteArray("\x1b\x40") + body + QByteArray("\n\n\n\x1d\x56\x42\x00", 7));
    }
};

// The moc include below has to stay, as the Q_OBJECT class is defined in this .cpp and its slots
// are found through the generated code.
QTEST_GUILESS_MAIN(TestPrinterChoice)
#include "tst_printer_choice.moc"
