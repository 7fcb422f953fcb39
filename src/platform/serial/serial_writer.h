#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tandivo::platform {

// The machine's serial ports, as far as a write-only device (the pole display)
// needs them. Each write opens the port, sets the line, writes and closes it
// again: nothing stays open between calls. A write blocks its caller for up to
// the write time-out, so writes belong on a thread of their own.
class SerialWriter
{
public:
    virtual ~SerialWriter() = default;

    // The serial ports of this machine by the names a user knows them by
    // ("COM3" on Windows, "ttyUSB0" here), in natural order.
    virtual QStringList ports() = 0;

    // Opens `port` for writing only and unshared, sets `baud` with 8 data bits,
    // no parity and one stop bit (every other line setting stays as the port
    // had it), writes `bytes` within the write time-out and closes it. True
    // only when every byte was written; every failure (a port that does not
    // exist or is held elsewhere, a line that cannot be set, a short or late
    // write) gives false. Never throws.
    virtual bool write(const QString &port, const QByteArray &bytes, int baud) = 0;
};

} // namespace tandivo::platform
