/*
 * Scripted serial port: each write is recorded before the hook runs and before any throw, so a
 * failing write leaves its record too.
 */
#include "fake_serial_writer.h"

namespace tandivo::test {

QStringList FakeSerialWriter::ports()
{
    if (throws)
        throw std::runtime_error("ports cannot be listed");
    return portList;
}

bool FakeSerialWriter::write(const QString &port, const QByteArray &bytes, int baud)
{
    writes.push_back({port, bytes, baud, QThread::currentThread()});
    onMainThread(whileWriting);
    if (throws)
        throw std::runtime_error("serial failure");
    return answer;
}

} // namespace tandivo::test
