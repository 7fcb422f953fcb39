#include "platform/serial/qt_serial_writer.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <QFile>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace tandivo::platform {

namespace {

#ifdef Q_OS_UNIX
// The port's line as it was before the writer's own open, which sets a raw
// line with no flow control. Its descriptor stays open until that open is
// done, so that closing it is not the port's last close (which would drop the
// modem lines of a port set to hang up).
class LineBefore
{
public:
    explicit LineBefore(const QString &name)
    {
        // QtSerialPort's own naming: a bare name is a device under /dev.
        const QString path = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        m_read = m_fd >= 0 && ::tcgetattr(m_fd, &m_line) == 0;
    }
    ~LineBefore()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LineBefore(const LineBefore &) = delete;
    LineBefore &operator=(const LineBefore &) = delete;

    // Puts back on the open port every setting of the line but its speed and
    // frame (8N1): flow control, modem lines, start and stop characters. The
    // output stays raw, so the bytes leave unchanged.
    bool putBack(int fd) const
    {
        if (!m_read)
            return true; // nothing known to put back
        termios line{};
        if (::tcgetattr(fd, &line) != 0)
            return false;
        const speed_t in = ::cfgetispeed(&line);
        const speed_t out = ::cfgetospeed(&line);
        tcflag_t frame = CSIZE | PARENB | PARODD | CSTOPB;
#ifdef CMSPAR
        frame |= CMSPAR;
#endif
        line.c_cflag = (m_line.c_cflag & ~frame) | (line.c_cflag & frame);
        ::cfsetispeed(&line, in);
        ::cfsetospeed(&line, out);
        const tcflag_t flow = IXON | IXOFF | IXANY;
        line.c_iflag = (line.c_iflag & ~flow) | (m_line.c_iflag & flow);
        line.c_cc[VSTART] = m_line.c_cc[VSTART];
        line.c_cc[VSTOP] = m_line.c_cc[VSTOP];
        return ::tcsetattr(fd, TCSANOW, &line) == 0;
    }

private:
    int m_fd = -1;
    termios m_line{};
    bool m_read = false;
};
#else
// Elsewhere the line stays as QtSerialPort sets it.
class LineBefore
{
public:
    explicit LineBefore(const QString &) {}
    bool putBack(qintptr) const { return true; }
};
#endif

// The name without its trailing digits, and those digits as a number (-1 when none).
std::pair<QStringView, qlonglong> splitNumber(QStringView name)
{
    qsizetype i = name.size();
    while (i > 0 && name[i - 1].isDigit())
        --i;
    if (i == name.size())
        return {name, -1};
    bool ok = false;
    const qlonglong n = name.mid(i).toLongLong(&ok);
    return {name.left(i), ok ? n : -1};
}

bool configure(QSerialPort &port, int baud)
{
    return port.setBaudRate(baud) && port.setDataBits(QSerialPort::Data8) &&
           port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop);
}

// Waits for Qt's buffer to reach the device within the deadline.
bool drain(QSerialPort &port, QDeadlineTimer deadline)
{
    while (port.bytesToWrite() > 0) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || !port.waitForBytesWritten(int(left)))
            return false;
    }
    return port.error() == QSerialPort::NoError;
}

} // namespace

QtSerialWriter::QtSerialWriter() = default;

QtSerialWriter::QtSerialWriter(Options options) : m_options(std::move(options)) {}

QStringList QtSerialWriter::ports()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (!names.contains(info.portName()))
            names.push_back(info.portName());
    }
    std::sort(names.begin(), names.end(), portNameLess);
    return names;
}

bool QtSerialWriter::write(const QString &portName, const QByteArray &bytes, int baud)
{
    const QString name = portName.trimmed();
    if (name.isEmpty() || bytes.isEmpty() || baud <= 0)
        return false;
    try {
        QSerialPort port;
        port.setPortName(name);
        const LineBefore before(name);
        if (!configure(port, baud) || !port.open(QIODevice::WriteOnly))
            return false;
        if (!before.putBack(port.handle())) {
            port.close();
            return false;
        }
        if (m_options.lineSet)
            m_options.lineSet(port);
        const QDeadlineTimer deadline(m_options.writeTimeoutMs);
        const bool ok = port.write(bytes) == bytes.size() && drain(port, deadline);
        if (!ok)
            port.clear(QSerialPort::Output);
        port.close();
        return ok;
    } catch (...) {
        return false;
    }
}

bool QtSerialWriter::portNameLess(const QString &a, const QString &b)
{
    const auto [stemA, numberA] = splitNumber(a);
    const auto [stemB, numberB] = splitNumber(b);
    if (const int c = stemA.compare(stemB); c != 0)
        return c < 0;
    if (numberA != numberB)
        return numberA < numberB;
    return a < b;
}

} // namespace tandivo::platform
