/*
 * Passes one write to the serial writer, refusing a blank port name or empty data beforehand and
 * turning every exception into false.
 */
#include "services/devices/serial_port.h"

#include "platform/serial/serial_writer.h"

namespace tandivo::devices {

bool writeToSerialPort(platform::SerialWriter &writer, const QString &port, const QByteArray &bytes, int baud)
{
    const QString name = port.trimmed();
    if (name.isEmpty() || bytes.isEmpty())
        return false;
    try {
        return writer.write(name, bytes, baud);
    } catch (...) {
        return false;
    }
}

} // namespace tandivo::devices
