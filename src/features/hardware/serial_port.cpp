/*
 * Writes bytes to a serial port and lists the ports through the platform's serial writer, turning
 * anything thrown into a plain result: false for a write, an empty list for the names.
 */
#include "features/hardware/serial_port.h"

#include "platform/serial/serial_writer.h"

namespace tandivo::hardware {

bool writeToSerialPort(const QString &port, const QByteArray &bytes, int baud)
{
    const QString name = port.trimmed();
    if (name.isEmpty() || bytes.isEmpty())
        return false;
    try {
        return platform::SerialWriter::current().write(name, bytes, baud);
    } catch (...) {
        return false;
    }
}

QStringList serialPortNames()
{
    try {
        return platform::SerialWriter::current().ports();
    } catch (...) {
        return {};
    }
}

} // namespace tandivo::hardware
