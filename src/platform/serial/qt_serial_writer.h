#pragma once

#include "platform/serial/serial_writer.h"

#include <functional>

class QSerialPort;

namespace tandivo::platform {

// Serial ports through QtSerialPort, which reaches COM ports on Windows and
// tty devices here. A port name is used as given (after trimming): "COM3",
// "ttyUSB0", or a full device path. While the port is open its output is raw
// and only the speed and the frame (8N1) differ from what the port had: its
// flow control and modem-line settings stay. Closing puts back the port's own
// settings.
//
// The caller waits at most the write time-out for the bytes to leave; bytes
// still pending then are discarded before closing, so that closing does not
// wait for a device that takes nothing.
class QtSerialWriter final : public SerialWriter
{
public:
    struct Options
    {
        int writeTimeoutMs = 1000;
        // Called with the open port once its line is set, before writing;
        // tests read the line settings here.
        std::function<void(QSerialPort &)> lineSet;
    };

    QtSerialWriter();
    explicit QtSerialWriter(Options options);

    QStringList ports() override;
    bool write(const QString &port, const QByteArray &bytes, int baud) override;

    // Natural order of port names: COM2 before COM10.
    static bool portNameLess(const QString &a, const QString &b);

private:
    Options m_options;
};

} // namespace tandivo::platform
