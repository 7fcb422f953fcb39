// The pole display: text fitting, the bytes of each command set, when it
// sends, and the bytes that reach a real terminal.
#include "device_rig.h"
#include "platform/serial/qt_serial_writer.h"
#include "pty_pair.h"
#include "services/devices/pole_display.h"
#include "services/devices/pole_protocol.h"
#include "services/devices/pole_text.h"

#include "core/async.h"

#include <QTest>

// Follows a pole message from text to wire: fitToWidth and nameAndAmount lay out 20 columns,
// foldToAscii turns them into bytes, and poleBytes wraps two lines in the chosen command set.
// PoleDisplay then takes port, speed and protocol from the current profile and hands the bytes to
// the serial writer. The early tests call the text and byte functions directly; the later ones go
// through a DeviceRig with a recording writer, and the last through the real writer and a
// pseudo-terminal. The metatype lets PoleProtocol be a test table column.
Q_DECLARE_METATYPE(tandivo::devices::PoleProtocol)

using namespace tandivo;
using namespace tandivo::devices;
using tandivo::test::profileWith;
using tandivo::test::wait;

namespace {

// Takes two hex digits per byte: "1b5141" gives the three bytes 1B 51 41.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

QByteArray esc(const char *h, const QByteArray &text)
{
    return hex(h) + text;
}

const QByteArray kLine1 = "Sugar 1kg  GHS 12.50"; // nameAndAmount("Sugar 1kg", "GHS 12.50")
// 5 letters, 6 spaces and 9 characters make 20. Callers of showLine pass just the amount; the
// label TOTAL is added there.
const QByteArray kLine2 = "TOTAL      GHS 40.00";

} // namespace

class TestPoleDisplay : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::DeviceRig> m_rig;

    // Valid between init and cleanup only, since the rig is made anew for each run.
    Devices &devices() { return m_rig->devices; }
    test::FakeSerialWriter &writer() { return m_rig->serial; }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so recorded writes
    // and the profile never carry over and counts start at 0.
    void init() { m_rig = std::make_unique<test::DeviceRig>(); }
    void cleanup() { m_rig.reset(); }

    void fitsToWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << "Tea" << 20 << "Tea                 ";
        QTest::newRow("cut") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << 20 << "ABCDEFGHIJKLMNOPQRST";
        QTest::newRow("exact") << "12345678901234567890" << 20 << "12345678901234567890";
        // Runs of white space shrink to one space and the ends are trimmed before padding: "Big
        // Tea Bag" is 11 characters, so one space fills the 12.
        QTest::newRow("white space runs") << "  Big\t\tTea \n Bag  " << 12 << "Big Tea Bag ";
        QTest::newRow("empty") << "" << 5 << "     ";
        QTest::newRow("spaces only") << "   " << 3 << "   ";
        // A width of 0 is allowed and gives an empty string. nameAndAmount comes to this case when
        // the amount leaves the name no room.
        QTest::newRow("no room") << "Tea" << 0 << "";
    }
    void fitsToWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(fitToWidth(text, width), expected);
    }

    // The line as it reaches the display: fitted, then folded to ASCII.
    void fitsNameAndAmount_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QByteArray>("line");
        // The amount sits at the right edge and the name gets what is left after one separating
        // space: 20 - 9 - 1 = 10 columns here, so the 9-character name is padded by one.
        QTest::newRow("9 and 9") << "Sugar 1kg"
                                 << "GHS 12.50" << QByteArray("Sugar 1kg  GHS 12.50");
        QTest::newRow("short") << "Tea"
                               << "GHS 1.00" << QByteArray("Tea         GHS 1.00");
        // The amount takes 12 columns and the separator 1, which leaves 7 for the name: "Extra L".
        // The amount is never shortened to make room for a name.
        QTest::newRow("long name cut, amount whole") << "Extra Large Family Pack of Biscuits"
                                                     << "GHS 1,234.50" << QByteArray("Extra L GHS 1,234.50");
        // 19 characters leave just the separator, so the name vanishes and the line starts with a
        // space.
        QTest::newRow("amount of 19") << "Anything"
                                      << "GHS 123,456,789.000" << QByteArray(" GHS 123,456,789.000");
        // At 20 characters even the separator goes.
        QTest::newRow("amount of 20") << "Anything"
                                      << "GHS 1,234,567,890.00" << QByteArray("GHS 1,234,567,890.00");
        // Past 20 the amount itself is cut at the right, so the last digits are lost.
        QTest::newRow("amount of 25, first 20")
            << "Anything"
            << "GHS 123,456,789,012.00 xx" << QByteArray("GHS 123,456,789,012.");
        QTest::newRow("amount trimmed") << "Tea"
                                        << "  GHS 1.00 \t" << QByteArray("Tea         GHS 1.00");
        QTest::newRow("tabs and repeated spaces") << "Big\tTea   Bag"
                                                  << "GHS 9.99" << QByteArray("Big Tea Bag GHS 9.99");
        // Each accented letter becomes one space after fitting. Folding first would let the white
        // space rule merge the two blanks in "Caf  cr" into one.
        QTest::newRow("accents become spaces") << "Caf\u00e9 cr\u00e8me"
                                               << "GHS 5.00" << QByteArray("Caf  cr me  GHS 5.00");
        QTest::newRow("a pair of units, two spaces") << "Ice \U0001F9CA"
                                                     << "GHS 2.00" << QByteArray("Ice         GHS 2.00");
        QTest::newRow("empty name") << ""
                                    << "GHS 2.00" << QByteArray("            GHS 2.00");
    }
    void fitsNameAndAmount()
    {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QByteArray, line);
        const QString fitted = nameAndAmount(name, amount);
        // Length is checked before folding, in UTF-16 units. As folding gives one byte per unit,
        // 20 units are also 20 bytes on the wire.
        QCOMPARE(fitted.size(), 20);
        QCOMPARE(foldToAscii(fitted), line);
    }

    void foldsEveryUnitToOneByte()
    {
        // Ten units in, ten bytes out. Tilde is the last character kept; DEL, the no-break space,
        // the tab, the euro sign and both halves of the emoji each become a space, and with the
        // real space that makes seven.
        QCOMPARE(foldToAscii(QStringLiteral("a~\u007f\u00a0\t\u20ac \U0001F600z")), QByteArray("a~       z"));
    }

    void buildsEachCommandSet_data()
    {
        QTest::addColumn<PoleProtocol>("protocol");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cd5220") << PoleProtocol::cd5220 << QString::fromLatin1(kLine2)
                                << esc("1b5141", kLine1) + hex("0d") + esc("1b5142", kLine2) + hex("0d");
        QTest::newRow("escposDisplay") << PoleProtocol::escposDisplay << QString::fromLatin1(kLine2)
                                       << esc("1b40", kLine1) + hex("0a") + kLine2;
        QTest::newRow("plain") << PoleProtocol::plain << QString::fromLatin1(kLine2)
                               << esc("0c", kLine1) + hex("0d0a") + kLine2;
        // With plain, a blank second line is dropped together with its 0d 0a.
        QTest::newRow("plain, blank line 2") << PoleProtocol::plain << " \t " << esc("0c", kLine1);
        // cd5220 sends the blank second line as 20 spaces instead of leaving it out.
        QTest::newRow("cd5220, blank line 2 kept")
            << PoleProtocol::cd5220 << ""
            << esc("1b5141", kLine1) + hex("0d") + esc("1b5142", QByteArray(20, ' ')) + hex("0d");
        QTest::newRow("line 2 padded") << PoleProtocol::escposDisplay << "Display connected"
                                       << esc("1b40", kLine1) + hex("0a") + "Display connected   ";
        // The second line is cut and padded but its inner spaces stay. Merging them, as fitToWidth
        // does, would destroy the gap that pushes the amount of a total line to the right edge.
        QTest::newRow("line 2 cut, spacing kept")
            << PoleProtocol::escposDisplay << "Display   connected and more"
            << esc("1b40", kLine1) + hex("0a") + "Display   connected ";
    }
    void buildsEachCommandSet()
    {
        QFETCH(PoleProtocol, protocol);
        QFETCH(QString, line2);
        QFETCH(QByteArray, bytes);
        const QByteArray built = poleBytes(protocol, QStringLiteral("Sugar 1kg  GHS 12.50"), line2);
        // Compared as spaced hex so that a failure prints readable bytes.
        QCOMPARE(built.toHex(' '), bytes.toHex(' '));
    }

    // Totals follow from the framing: cd5220 is 3 + 20 + 1 twice, 48; escposDisplay is 2 + 20 + 1
    // + 20, 43; plain is 1 + 20 + 2 + 20, 43, or 1 + 20 with no second line. The accent in the
    // long first line would break these sums if it were sent as two bytes.
    void messageLengths()
    {
        const QString l1 = QStringLiteral("Caf\u00e9 au lait, grande, extra hot");
        const QString l2 = QStringLiteral("TOTAL");
        QCOMPARE(poleBytes(PoleProtocol::cd5220, l1, l2).size(), 48);
        QCOMPARE(poleBytes(PoleProtocol::escposDisplay, l1, l2).size(), 43);
        QCOMPARE(poleBytes(PoleProtocol::plain, l1, l2).size(), 43);
        QCOMPARE(poleBytes(PoleProtocol::plain, l1, QString()).size(), 21);
    }

    // Protocol names are matched with their case. A name that is not known, "PLAIN" and the empty
    // one included, falls back to cd5220 and raises no error.
    void clearBytesAndNames()
    {
        QCOMPARE(poleClear(PoleProtocol::cd5220), hex("1b400c"));
        QCOMPARE(poleClear(PoleProtocol::escposDisplay), hex("1b40"));
        QCOMPARE(poleClear(PoleProtocol::plain), hex("0c"));
        QCOMPARE(poleProtocolFromName(QStringLiteral("escposDisplay")), PoleProtocol::escposDisplay);
        QCOMPARE(poleProtocolFromName(QStringLiteral("plain")), PoleProtocol::plain);
        QCOMPARE(poleProtocolFromName(QStringLiteral("cd5220")), PoleProtocol::cd5220);
        QCOMPARE(poleProtocolFromName(QStringLiteral("PLAIN")), PoleProtocol::cd5220);
        QCOMPARE(poleProtocolFromName(QStringLiteral("epson")), PoleProtocol::cd5220);
        QCOMPARE(poleProtocolFromName(QString()), PoleProtocol::cd5220);
    }

    void sendsOnlyWhenActive_data()
    {
        QTest::addColumn<bool>("hasProfile");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("sends");
        QTest::newRow("no profile") << false << false << "" << false;
        QTest::newRow("switched off") << true << false << "COM3" << false;
        QTest::newRow("on without a port") << true << true << "" << false;
        QTest::newRow("on with a port") << true << true << "COM3" << true;
    }
    void sendsOnlyWhenActive()
    {
        QFETCH(bool, hasProfile);
        QFETCH(bool, enabled);
        QFETCH(QString, port);
        QFETCH(bool, sends);
        // Without this call the rig has no profile at all, which must count as inactive and not
        // fail.
        if (hasProfile)
            m_rig->setProfile(profileWith({.poleEnabled = enabled, .polePort = port}));
        QCOMPARE(PoleDisplay::active(devices()), sends);
        // The amount comes before the name here, the reverse of nameAndAmount. Both are strings,
        // so a swap would compile.
        wait(PoleDisplay::showLine(devices(), QStringLiteral("GHS 12.50"), QStringLiteral("Sugar 1kg"),
                                   QStringLiteral("GHS 40.00")));
        wait(PoleDisplay::clear(devices()));
        // One write for showLine and one for clear, or none: an inactive display completes both
        // calls quietly.
        QCOMPARE(writer().writes.size(), sends ? 2 : 0);
    }

    // The profile changes between two calls and the second must use the new port, speed and
    // protocol, so nothing may be remembered from the first. The spaces around the port and before
    // the total are trimmed on the way.
    void usesTheProfileAtEachCall()
    {
        m_rig->setProfile(profileWith({.poleEnabled = true,
                                       .polePort = QStringLiteral(" COM4 "),
                                       .poleBaud = 19200,
                                       .poleProtocol = "plain"}));
        wait(PoleDisplay::showLine(devices(), QStringLiteral("GHS 12.50"), QStringLiteral("Sugar 1kg"),
                                   QStringLiteral(" GHS 40.00")));
        // No speed is given, so the profile's 9600 applies, and the unknown protocol name clears
        // with the cd5220 bytes.
        m_rig->setProfile(profileWith(
            {.poleEnabled = true, .polePort = QStringLiteral("COM5"), .poleProtocol = "nonsense"}));
        wait(PoleDisplay::clear(devices()));
        QCOMPARE(writer().writes.size(), 2);
        QCOMPARE(writer().writes[0].port, QStringLiteral("COM4"));
        QCOMPARE(writer().writes[0].baud, 19200);
        QCOMPARE(writer().writes[0].bytes, esc("0c", kLine1) + hex("0d0a") + kLine2);
        QCOMPARE(writer().writes[1].port, QStringLiteral("COM5"));
        QCOMPARE(writer().writes[1].baud, 9600);
        QCOMPARE(writer().writes[1].bytes, hex("1b400c"));
    }

    // A sale must not stop because of the display: showLine and clear swallow a writer that
    // throws, and test turns both a throw and a refusal into false.
    void failuresAreSilent()
    {
        m_rig->setProfile(profileWith({.poleEnabled = true, .polePort = QStringLiteral("COM3")}));
        writer().throws = true;
        wait(PoleDisplay::showLine(devices(), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("1")));
        wait(PoleDisplay::clear(devices()));
        QVERIFY(!wait(PoleDisplay::test(devices(), 9600, QStringLiteral("COM3"), QStringLiteral("cd5220"))));
        writer().throws = false;
        writer().answer = false;
        QVERIFY(!wait(PoleDisplay::test(devices(), 9600, QStringLiteral("COM3"), QStringLiteral("cd5220"))));
        // The writer records an attempt even when it throws or refuses. Four entries prove that
        // each call reached it and that false did not come from a skipped write.
        QCOMPARE(writer().writes.size(), 4);
        // A port of spaces counts as a port for `active`, but nothing goes out.
        m_rig->setProfile(profileWith({.poleEnabled = true, .polePort = QStringLiteral("  ")}));
        QVERIFY(PoleDisplay::active(devices()));
        wait(PoleDisplay::clear(devices()));
        QCOMPARE(writer().writes.size(), 4);
    }

    // test takes speed, port and protocol as arguments, so settings can be tried before they are
    // saved. A blank port is refused before the writer is asked, which keeps the count at 1.
    void testIgnoresTheSwitchButNeedsAPort()
    {
        // Switched off in the profile: the test still goes out, with its own values.
        m_rig->setProfile(profileWith({.poleEnabled = false, .polePort = QStringLiteral("COM1")}));
        QVERIFY(wait(
            PoleDisplay::test(devices(), 2400, QStringLiteral("COM7"), QStringLiteral("escposDisplay"))));
        QCOMPARE(writer().writes.size(), 1);
        QCOMPARE(writer().writes[0].port, QStringLiteral("COM7"));
        QCOMPARE(writer().writes[0].baud, 2400);
        QCOMPARE(writer().writes[0].bytes,
                 esc("1b40", "Tandivo           OK") + hex("0a") + "Display connected   ");
        QVERIFY(!wait(PoleDisplay::test(devices(), 2400, QStringLiteral(" "), QStringLiteral("cd5220"))));
        QVERIFY(!wait(sendToPoleDisplay(devices(), "x", 9600, QString())));
        QCOMPARE(writer().writes.size(), 1);
    }

    // A display that takes nothing holds a write for up to a second: writes
    // run on the serial thread, one after another in the order asked for.
    void writesLeaveTheInterfaceThreadInOrder()
    {
        m_rig->setProfile(profileWith({.poleEnabled = true, .polePort = QStringLiteral("COM3")}));
        // Started without waiting, so all three are under way together. The second and third must
        // queue behind the first.
        startDetached(PoleDisplay::showLine(devices(), QStringLiteral("GHS 1.00"), QStringLiteral("Tea"),
                                            QStringLiteral("GHS 1.00")));
        startDetached(PoleDisplay::clear(devices()));
        startDetached(PoleDisplay::test(devices(), 2400, QStringLiteral("COM4"), QStringLiteral("plain")));
        // Nothing above was awaited; the writes can be read only after the rig has settled.
        m_rig->settle();
        QCOMPARE(writer().writes.size(), 3);
        QVERIFY(writer().writes[0].bytes.contains("Tea"));
        QCOMPARE(writer().writes[1].bytes, hex("1b400c"));
        QCOMPARE(writer().writes[2].port, QStringLiteral("COM4"));
        // The test's own thread stands in for the interface thread, so no write may carry it.
        for (const test::FakeSerialWriter::Write &w : writer().writes)
            QVERIFY(w.thread != QThread::currentThread());
    }

    // The whole road: the current profile, the real serial writer, a terminal.
    void reachesARealTerminal_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("cleared");
        QTest::newRow("cd5220") << "cd5220"
                                << esc("1b5141", kLine1) + hex("0d") + esc("1b5142", kLine2) + hex("0d")
                                << hex("1b400c");
        QTest::newRow("escposDisplay")
            << "escposDisplay" << esc("1b40", kLine1) + hex("0a") + kLine2 << hex("1b40");
        QTest::newRow("plain") << "plain" << esc("0c", kLine1) + hex("0d0a") + kLine2 << hex("0c");
    }
    void reachesARealTerminal()
    {
        QFETCH(QString, protocol);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, cleared);
        // Order matters: the rig holds a pointer to the serial writer, so the writer is declared
        // first and destroyed after it. This rig is separate from m_rig, whose writer is the
        // recording one.
        test::PtyPair pty;
        platform::QtSerialWriter serial;
        test::DeviceRig rig({.serial = &serial});
        rig.setProfile(profileWith(
            {.poleEnabled = true, .polePort = pty.devicePath(), .poleBaud = 9600, .poleProtocol = protocol}));
        wait(PoleDisplay::showLine(rig.devices, QStringLiteral("GHS 12.50"), QStringLiteral("Sugar 1kg"),
                                   QStringLiteral("GHS 40.00")));
        // Reads exactly as many bytes as expected, 48 for cd5220, so the next read begins with the
        // clear bytes. A stray byte would shift the later comparisons and fail them.
        QCOMPARE(pty.read(line.size()).toHex(' '), line.toHex(' '));
        wait(PoleDisplay::clear(rig.devices));
        QCOMPARE(pty.read(cleared.size()).toHex(' '), cleared.toHex(' '));
        QVERIFY(wait(PoleDisplay::test(rig.devices, 19200, pty.devicePath(), protocol)));
        // Built with poleBytes, whose output is checked byte by byte against literals in
        // buildsEachCommandSet.
        const QByteArray test =
            poleBytes(poleProtocolFromName(protocol), QStringLiteral("Tandivo           OK"),
                      QStringLiteral("Display connected"));
        QCOMPARE(pty.read(test.size()), test);
        // A last read that must stay empty catches bytes sent after the test message.
        QCOMPARE(pty.readFor(50), QByteArray());
    }
};

// Needs an event loop but no display, which is what the guiless main provides.
QTEST_GUILESS_MAIN(TestPoleDisplay)
#include "tst_pole_display.moc"
