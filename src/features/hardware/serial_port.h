#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tandivo::hardware {

// One open-configure-write-close cycle on a serial port: `baud` with 8 data
// bits, no parity and one stop bit, and a write time-out of one second. The
// port name is trimmed and otherwise used as typed. True when every byte was
// written in time; false, without touching the system, for an empty name or no
// bytes, and false on every failure. Never throws. Blocks the caller for the
// write, at most about a second when the device takes nothing.
bool writeToSerialPort(const QString &port, const QByteArray &bytes, int baud);

// The machine's serial ports (the settings screen's list); empty when they
// cannot be listed.
QStringList serialPortNames();

} // namespace tandivo::hardware
