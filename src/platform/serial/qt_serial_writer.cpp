#include "platform/serial/qt_serial_writer.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

namespace tandivo::platform {

namespace {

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
        if (!configure(port, baud) || !port.open(QIODevice::WriteOnly))
            return false;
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
