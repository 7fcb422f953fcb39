// The serial writer over a real pseudo-terminal pair: the bytes that arrive,
// the line it sets, a device that takes nothing, a port held elsewhere.
#include "device_rig.h"
#include "platform/serial/qt_serial_writer.h"
#include "pty_pair.h"
#include "services/devices/serial_port.h"

#include <QSerialPort>
#include <QTest>

#include <QFile>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace tandivo;
using tandivo::platform::QtSerialWriter;

namespace {

struct Line
{
    speed_t speed = 0;
    tcflag_t cflag = 0;
    tcflag_t iflag = 0;
};

Line lineOf(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return {};
    return {cfgetospeed(&t), t.c_cflag, t.c_iflag};
}

// The terminal opened plainly, without QSerialPort setting a line of its own.
class Terminal
{
public:
    explicit Terminal(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {}
    ~Terminal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    int fd() const { return m_fd; }
    Line line() const { return lineOf(m_fd); }
    // Sets the line as another program might have left it.
    bool set(speed_t speed, tcflag_t setFlags)
    {
        termios t{};
        if (::tcgetattr(m_fd, &t) != 0)
            return false;
        cfsetospeed(&t, speed);
        cfsetispeed(&t, speed);
        t.c_cflag |= setFlags;
        return ::tcsetattr(m_fd, TCSANOW, &t) == 0;
    }

private:
    int m_fd;
};

} // namespace

class TestSerialPort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheBytesUnchanged()
    {
        test::PtyPair pty;
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QtSerialWriter writer;
        QVERIFY(writer.write(pty.devicePath(), all, 9600));
        QCOMPARE(pty.read(all.size()), all);
        // Each write is its own open-write-close cycle.
        QVERIFY(writer.write(pty.devicePath(), "again", 9600));
        QCOMPARE(pty.read(5), QByteArray("again"));
    }

    void setsSpeedAnd8N1AndPutsTheLineBack_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<uint>("speed");
        QTest::newRow("2400") << 2400 << uint(B2400);
        QTest::newRow("9600") << 9600 << uint(B9600);
        QTest::newRow("19200") << 19200 << uint(B19200);
        QTest::newRow("38400") << 38400 << uint(B38400);
    }
    void setsSpeedAnd8N1AndPutsTheLineBack()
    {
        QFETCH(int, baud);
        QFETCH(uint, speed);
        test::PtyPair pty;
        const speed_t before = baud == 2400 ? B4800 : B2400;
        QVERIFY(Terminal(pty.devicePath()).set(before, CSTOPB | CRTSCTS));
        Line seen;
        QtSerialWriter writer({.lineSet = [&](QSerialPort &p) { seen = lineOf(int(p.handle())); }});
        QVERIFY(writer.write(pty.devicePath(), "x", baud));
        QCOMPARE(uint(seen.speed), speed);
        QCOMPARE(seen.cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(seen.cflag & PARENB, tcflag_t(0));
        QCOMPARE(seen.cflag & CSTOPB, tcflag_t(0));
        QCOMPARE(pty.read(1), QByteArray("x"));

        // Closing puts back what the port had, flow control included.
        const Line restored = Terminal(pty.devicePath()).line();
        QCOMPARE(uint(restored.speed), uint(before));
        QVERIFY(restored.cflag & CSTOPB);
        QVERIFY(restored.cflag & CRTSCTS);
    }

    // Only the speed and the frame are the writer's: flow control stays as the
    // port had it, whatever it was.
    void keepsTheFlowControlThePortHad_data()
    {
        QTest::addColumn<uint>("cflag");
        QTest::addColumn<uint>("iflag");
        QTest::newRow("none") << 0u << 0u;
        QTest::newRow("hardware (RTS/CTS)") << uint(CRTSCTS) << 0u;
        QTest::newRow("software (XON/XOFF)") << 0u << uint(IXON | IXOFF);
        QTest::newRow("both") << uint(CRTSCTS) << uint(IXON | IXOFF | IXANY);
    }
    void keepsTheFlowControlThePortHad()
    {
        QFETCH(uint, cflag);
        QFETCH(uint, iflag);
        test::PtyPair pty;
        {
            // The line as another program left it: 4800 baud, 7E2, and the row's flow control.
            Terminal t(pty.devicePath());
            termios line{};
            QCOMPARE(::tcgetattr(t.fd(), &line), 0);
            cfsetospeed(&line, B4800);
            cfsetispeed(&line, B4800);
            line.c_cflag =
                (line.c_cflag & ~tcflag_t(CRTSCTS | CSIZE)) | CS7 | PARENB | CSTOPB | tcflag_t(cflag);
            line.c_iflag = (line.c_iflag & ~tcflag_t(IXON | IXOFF | IXANY)) | tcflag_t(iflag);
            QCOMPARE(::tcsetattr(t.fd(), TCSANOW, &line), 0);
        }
        Line seen;
        QtSerialWriter writer({.lineSet = [&](QSerialPort &p) { seen = lineOf(int(p.handle())); }});
        QVERIFY(writer.write(pty.devicePath(), "\n\x11\x13", 19200));
        QCOMPARE(uint(seen.speed), uint(B19200));
        QCOMPARE(seen.cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8));
        QCOMPARE(uint(seen.cflag & CRTSCTS), cflag);
        QCOMPARE(uint(seen.iflag & (IXON | IXOFF | IXANY)), iflag);
        // The output stays raw: a line feed is not turned into CR LF.
        QCOMPARE(pty.read(3), QByteArray("\n\x11\x13"));
    }

    void aDeviceThatTakesNothingTimesOut()
    {
        test::PtyPair pty;
        // Output held back, as by a display that never lets the bytes through.
        QtSerialWriter writer(
            {.writeTimeoutMs = 300, .lineSet = [](QSerialPort &p) { ::tcflow(int(p.handle()), TCOOFF); }});
        QVERIFY(!writer.write(pty.devicePath(), "held", 9600));
        // The held bytes were thrown away, not left to leave later.
        QCOMPARE(::tcflow(Terminal(pty.devicePath()).fd(), TCOON), 0);
        QCOMPARE(pty.readFor(200), QByteArray());
    }

    void failsWithoutOpening_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("baud");
        QTest::newRow("no such port") << "/dev/ttyTandivoNone" << QByteArray("x") << 9600;
        QTest::newRow("no such COM port") << "COM77" << QByteArray("x") << 9600;
        QTest::newRow("spaces") << "   " << QByteArray("x") << 9600;
        QTest::newRow("no bytes") << "PTY" << QByteArray() << 9600;
        QTest::newRow("no speed") << "PTY" << QByteArray("x") << 0;
    }
    void failsWithoutOpening()
    {
        QFETCH(QString, port);
        QFETCH(QByteArray, bytes);
        QFETCH(int, baud);
        test::PtyPair pty;
        if (port == QLatin1String("PTY"))
            port = pty.devicePath();
        bool opened = false;
        QtSerialWriter writer({.lineSet = [&](QSerialPort &) { opened = true; }});
        QVERIFY(!writer.write(port, bytes, baud));
        QVERIFY(!opened);
        QCOMPARE(pty.readFor(50), QByteArray());
    }

    void aPortHeldElsewhereFails()
    {
        test::PtyPair pty;
        QSerialPort other(pty.devicePath());
        QVERIFY(other.open(QIODevice::ReadWrite));
        QVERIFY(!QtSerialWriter().write(pty.devicePath(), "x", 9600));
        other.close();
        QVERIFY(QtSerialWriter().write(pty.devicePath(), "x", 9600));
    }

    void theNameIsTrimmedAndKeptAsTyped()
    {
        test::PtyPair pty;
        test::DeviceRig rig;
        test::FakeSerialWriter &fake = rig.serial;
        QVERIFY(devices::writeToSerialPort(fake, QStringLiteral("  ttyUSB0 \t"), "x", 9600));
        QCOMPARE(fake.writes.size(), 1);
        QCOMPARE(fake.writes[0].port, QStringLiteral("ttyUSB0"));
        // Nothing goes out for an empty name or no bytes.
        QVERIFY(!devices::writeToSerialPort(fake, QStringLiteral("  "), "x", 9600));
        QVERIFY(!devices::writeToSerialPort(fake, QStringLiteral("COM3"), QByteArray(), 9600));
        QCOMPARE(fake.writes.size(), 1);
        // A thrown error is a plain failure.
        fake.throws = true;
        QVERIFY(!devices::writeToSerialPort(fake, QStringLiteral("COM3"), "x", 9600));
        QCOMPARE(rig.devices.serialPorts(), QStringList());

        // The real writer reaches a device path given with spaces around it;
        // upper-casing it would have missed the device.
        QVERIFY(QtSerialWriter().write(QStringLiteral("  ") + pty.devicePath() + QStringLiteral(" "), "ok",
                                       9600));
        QCOMPARE(pty.read(2), QByteArray("ok"));
    }

    void portsAreInNaturalOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("COM") << QStringList{"COM10", "COM2", "COM1"} << QStringList{"COM1", "COM2", "COM10"};
        QTest::newRow("tty") << QStringList{"ttyUSB0", "ttyS10", "ttyACM0", "ttyS9"}
                             << QStringList{"ttyACM0", "ttyS9", "ttyS10", "ttyUSB0"};
        QTest::newRow("no number") << QStringList{"serial1", "serial"} << QStringList{"serial", "serial1"};
    }
    void portsAreInNaturalOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        std::sort(names.begin(), names.end(), QtSerialWriter::portNameLess);
        QCOMPARE(names, sorted);
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serial_port.moc"
