#pragma once

#include <QByteArray>
#include <QString>

namespace tandivo::platform {
class SerialWriter;
}

namespace tandivo::devices {

// One open-configure-write-close cycle on a serial port through `writer`:
// `baud` with 8 data bits, no parity and one stop bit, and a write time-out of
// one second. The port name is trimmed and otherwise used as typed. True when
// every byte was written in time; false, without touching the system, for an
// empty name or no bytes, and false on every failure. Never throws. Blocks
// for the write, at most about a second when the device takes nothing: call
// it on the serial ports' thread (Devices::serial).
bool writeToSerialPort(platform::SerialWriter &writer, const QString &port, const QByteArray &bytes,
                       int baud);

} // namespace tandivo::devices
