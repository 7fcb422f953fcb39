#pragma once

#include "platform/swappable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tandivo::platform {

// The machine's serial ports, as far as a write-only device (the pole display)
// needs them. Each write opens the port, sets the line, writes and closes it
// again: nothing stays open between calls.
class SerialWriter : public Swappable<SerialWriter>
{
public:
    virtual ~SerialWriter() = default;

    // The serial ports of this machine by the names a user knows them by
    // ("COM3" on Windows, "ttyUSB0" here), in natural order.
    virtual QStringList ports() = 0;

    // Opens `port` for writing only and unshared, sets `baud` with 8 data bits,
    // no parity and one stop bit, writes `bytes` within the write time-out and
    // closes it. True only when every byte was written; every failure (a port
    // that does not exist or is held elsewhere, a line that cannot be set, a
    // short or late write) gives false. Never throws.
    virtual bool write(const QString &port, const QByteArray &bytes, int baud) = 0;
};

// The device routines' writer: QtSerialPort unless one was set.
template <> SerialWriter &Swappable<SerialWriter>::system();

} // namespace tandivo::platform
